#include "platform/forms/msgbox.h"

#include "platform/forms/form.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QSpacerItem>
#include <QMessageBox>
#include <QPushButton>

namespace forms {

namespace {

QMessageBox::Icon qtIcon(int icon) {
    switch (icon) {
        case vbCritical: return QMessageBox::Critical;
        case vbQuestion: return QMessageBox::Question;
        case vbExclamation: return QMessageBox::Warning;
        case vbInformation: return QMessageBox::Information;
        default: return QMessageBox::NoIcon;
    }
}
// The box sizes itself to its text; a short text would leave the window
// manager's title bar, with its buttons, no room for the title. A row of the
// box's layout is kept as wide as the title in a bold title font with room
// for the title bar's icon and buttons.
void keepTitleVisible(QMessageBox& box) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid) return;
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    const QFontMetrics metrics(font);
    const int room = metrics.horizontalAdvance(box.windowTitle()) + 8 * metrics.height();
    grid->addItem(new QSpacerItem(room, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

int showBox(const MsgBoxCall& call) {
    QMessageBox box(qtIcon(call.icon()), call.title, call.prompt, QMessageBox::NoButton,
                    QApplication::activeWindow());
    box.setWindowModality(Qt::ApplicationModal);
    // A file name, a setting or a stored value is shown as it stands: never
    // taken as markup, so nothing in it is rendered or loaded.
    box.setTextFormat(Qt::PlainText);
    keepTitleVisible(box);
    QPushButton* ok = box.addButton(QMessageBox::Ok);
    QPushButton* cancel = nullptr;
    if (call.buttons() == vbOKCancel) cancel = box.addButton(QMessageBox::Cancel);
    // The first button is the default; Escape and the close button choose
    // Cancel where there is one, else OK.
    box.setDefaultButton(ok);
    box.setEscapeButton(cancel ? cancel : ok);
    box.exec();
    return box.clickedButton() == cancel && cancel ? vbCancel : vbOK;
}

}  // namespace

int MsgBoxService::show(const MsgBoxCall& call) { return responder_ ? responder_(call) : showBox(call); }

int MsgBox(const QString& prompt, int style, const QString& title) {
    const MsgBoxCall call{prompt, style, title.isEmpty() ? QString::fromLatin1(kAppTitle) : title};
    if (AppContext* app = AppContext::current()) return app->msgBoxes().show(call);
    return showBox(call);
}

void ReportError(const std::exception& e) {
    MsgBox(QString::fromUtf8(e.what()), vbOKOnly | vbCritical);
}

}  // namespace forms
