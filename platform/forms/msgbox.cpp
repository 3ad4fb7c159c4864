#include "platform/forms/msgbox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace forms {

namespace {
MsgBoxResponder& responder() {
    static MsgBoxResponder r;
    return r;
}

QMessageBox::Icon qtIcon(int icon) {
    switch (icon) {
        case vbCritical: return QMessageBox::Critical;
        case vbQuestion: return QMessageBox::Question;
        case vbExclamation: return QMessageBox::Warning;
        case vbInformation: return QMessageBox::Information;
        default: return QMessageBox::NoIcon;
    }
}
}  // namespace

void setMsgBoxResponder(MsgBoxResponder r) { responder() = std::move(r); }

int MsgBox(const QString& prompt, int style, const QString& title) {
    MsgBoxCall call{prompt, style, title.isEmpty() ? QString::fromLatin1(kAppTitle) : title};
    if (responder()) return responder()(call);

    QMessageBox box(qtIcon(call.icon()), call.title, call.prompt, QMessageBox::NoButton,
                    QApplication::activeWindow());
    box.setWindowModality(Qt::ApplicationModal);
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

void ReportError(const std::exception& e) {
    MsgBox(QString::fromUtf8(e.what()), vbOKOnly | vbCritical);
}

}  // namespace forms
