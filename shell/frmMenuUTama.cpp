#include "shell/frmMenuUTama.h"

#include <QCloseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "platform/forms/build.h"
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

}  // namespace

frmMenuUTama::frmMenuUTama(forms::AppContext& app, QWidget* owner) : forms::Form(app, owner) {
    setObjectName("frmMenuUTama");
    setWindowTitle("Menu Utama");

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    menuBar = forms::control<QMenuBar>(this, "menuBar");
    layout->setMenuBar(menuBar);
    // The client area below the menu bar; the logo keeps its place and size
    // in it whatever the size of the window.
    auto* client = forms::control<QWidget>(this, "client");
    layout->addWidget(client);

    Image1 = forms::image<StretchedImage>(client, "Image1", resources::Logo());
    forms::PlaceTw(Image1, kImageLeft, kImageTop, kImageWidth, kImageHeight);

    mnuLogin = forms::menu(menuBar, "&Login", "mnuLogin");
    mnuPassword = forms::menuItem(mnuLogin, "&Password", "mnuPassword");
    mnuGaris1 = mnuLogin->addSeparator();
    mnuGaris1->setObjectName("mnuGaris1");
    mnuKeluar = forms::menuItem(mnuLogin, "&Keluar", "mnuKeluar");

    mnuInputData = forms::menu(menuBar, "&Input Data", "mnuInputData");
    mnuDataPengiriman = forms::menuItem(mnuInputData, "Data &Pengiriman", "mnuDataPengiriman");
    mnuNoKantung = forms::menuItem(mnuInputData, "No &Kantung", "mnuNoKantung");

    mnuTampilan = forms::menu(menuBar, "&Tampilan", "mnuTampilan");
    mnuP4 = forms::menuItem(mnuTampilan, "Laporan P 4", "mnuP4");
    mnuPp8 = forms::menuItem(mnuTampilan, "&P P - 8", "mnuPp8");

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

void frmMenuUTama::mnuKeluar_Click() { endProgram(); }

void frmMenuUTama::mnuDataPengiriman_Click() { app().forms().Show<frmData>(this); }

// After a save the bag window is already open, owned by the entry window; it
// is then only brought to the front.
void frmMenuUTama::mnuNoKantung_Click() { app().forms().Show<frmKantung>(this); }

void frmMenuUTama::mnuP4_Click() { app().forms().Show<frmP4>(this); }

void frmMenuUTama::mnuPp8_Click() { app().forms().Show<frmPp8>(this); }

void frmMenuUTama::closeEvent(QCloseEvent* e) {
    e->accept();
    endProgram();
}

void frmMenuUTama::endProgram() {
    if (frmData* entry = app().forms().Loaded<frmData>()) entry->Unload();
    app().EndProgram();
}
