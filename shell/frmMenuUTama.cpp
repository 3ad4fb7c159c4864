#include "shell/frmMenuUTama.h"

#include <QCloseEvent>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

#include "platform/forms/controls.h"
#include "register/bags/frmKantung.h"
#include "register/entry/frmData.h"
#include "reports/frmP4.h"
#include "reports/frmPp8.h"
#include "resources/texts.h"
#include "shell/frmPass.h"

namespace {

// The logo's fixed rectangle, in twips from the top-left of the client area.
constexpr int kImageLeft = 720;
constexpr int kImageTop = 720;
constexpr int kImageWidth = 13392;
constexpr int kImageHeight = 9360;

// The logo stretched over the label, drawn straight onto the window with
// smoothing, rather than through a scaled copy made at the first paint.
class StretchedImage : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawPixmap(rect(), pixmap());
    }
};

QAction* entry(QMenu* menu, const QString& caption, const char* name) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(QLatin1String(name));
    return a;
}

QMenu* menu(QMenuBar* bar, const QString& caption, const char* name) {
    QMenu* m = bar->addMenu(caption);
    m->setObjectName(QLatin1String(name));
    return m;
}

}  // namespace

frmMenuUTama::frmMenuUTama(forms::AppContext& app, QWidget* owner) : forms::Form(app, owner) {
    setObjectName("frmMenuUTama");
    setWindowTitle("Menu Utama");

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    menuBar = new QMenuBar(this);
    menuBar->setObjectName("menuBar");
    layout->setMenuBar(menuBar);
    // The client area below the menu bar; the logo keeps its place and size
    // in it whatever the size of the window.
    auto* client = new QWidget(this);
    client->setObjectName("client");
    layout->addWidget(client);

    Image1 = new StretchedImage(client);
    Image1->setObjectName("Image1");
    Image1->setPixmap(QPixmap::fromImage(resources::Logo()));
    Image1->setScaledContents(true);
    Image1->setFocusPolicy(Qt::NoFocus);
    forms::PlaceTw(Image1, kImageLeft, kImageTop, kImageWidth, kImageHeight);

    mnuLogin = menu(menuBar, "&Login", "mnuLogin");
    mnuPassword = entry(mnuLogin, "&Password", "mnuPassword");
    mnuGaris1 = mnuLogin->addSeparator();
    mnuGaris1->setObjectName("mnuGaris1");
    mnuKeluar = entry(mnuLogin, "&Keluar", "mnuKeluar");

    mnuInputData = menu(menuBar, "&Input Data", "mnuInputData");
    mnuDataPengiriman = entry(mnuInputData, "Data &Pengiriman", "mnuDataPengiriman");
    mnuNoKantung = entry(mnuInputData, "No &Kantung", "mnuNoKantung");

    mnuTampilan = menu(menuBar, "&Tampilan", "mnuTampilan");
    mnuP4 = entry(mnuTampilan, "Laporan P 4", "mnuP4");
    mnuPp8 = entry(mnuTampilan, "&P P - 8", "mnuPp8");

    connect(mnuPassword, &QAction::triggered, this, &frmMenuUTama::mnuPassword_Click);
    connect(mnuKeluar, &QAction::triggered, this, &frmMenuUTama::mnuKeluar_Click);
    connect(mnuDataPengiriman, &QAction::triggered, this, &frmMenuUTama::mnuDataPengiriman_Click);
    connect(mnuNoKantung, &QAction::triggered, this, &frmMenuUTama::mnuNoKantung_Click);
    connect(mnuP4, &QAction::triggered, this, &frmMenuUTama::mnuP4_Click);
    connect(mnuPp8, &QAction::triggered, this, &frmMenuUTama::mnuPp8_Click);

    // Restored, the window holds the logo with its margins.
    resize(forms::Px(2 * kImageLeft + kImageWidth),
           forms::Px(2 * kImageTop + kImageHeight) + menuBar->sizeHint().height());
}

void frmMenuUTama::Form_Load() {
    mnuInputData->menuAction()->setEnabled(false);
    mnuTampilan->menuAction()->setEnabled(false);
}

void frmMenuUTama::mnuPassword_Click() { app().forms().Show<frmPass>(nullptr); }

void frmMenuUTama::mnuKeluar_Click() { app().EndProgram(); }

void frmMenuUTama::mnuDataPengiriman_Click() { app().forms().Show<frmData>(this); }

// After a save the bag window is already open, owned by the entry window; it
// is then only brought to the front.
void frmMenuUTama::mnuNoKantung_Click() { app().forms().Show<frmKantung>(this); }

void frmMenuUTama::mnuP4_Click() { app().forms().Show<frmP4>(this); }

void frmMenuUTama::mnuPp8_Click() { app().forms().Show<frmPp8>(this); }

void frmMenuUTama::closeEvent(QCloseEvent* e) {
    e->accept();
    app().EndProgram();
}
