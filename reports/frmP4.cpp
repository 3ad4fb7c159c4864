#include "reports/frmP4.h"

#include "platform/locale/locale.h"
#include "register/store/store.h"
#include "reports/deAntarPos.h"
#include "reports/layouts.h"

frmP4::frmP4(forms::AppContext& app, QWidget* owner) : forms::Form(app, owner) {
    setWindowTitle(QStringLiteral("Cetak P4"));
    forms::ClientSizeTw(this, 4230, 1800);

    // Created in tab order: the focus starts on "&Cetak".
    cmdCetak = new QPushButton(QStringLiteral("&Cetak"), this);
    Label1 = new QLabel(QStringLiteral("Tanggal Pengirim"), this);
    cmdBatal = new QPushButton(QStringLiteral("&Batal"), this);
    dtTanggal = new forms::DatePicker(this);

    cmdCetak->setObjectName(QStringLiteral("cmdCetak"));
    Label1->setObjectName(QStringLiteral("Label1"));
    cmdBatal->setObjectName(QStringLiteral("cmdBatal"));
    dtTanggal->setObjectName(QStringLiteral("dtTanggal"));

    Label1->setFont(forms::VbFont(QStringLiteral("MS Sans Serif"), 9.75));
    Label1->setFocusPolicy(Qt::NoFocus);
    for (QPushButton* b : {cmdCetak, cmdBatal}) b->setAutoDefault(true);

    forms::PlaceTw(Label1, 240, 360, 1755, 375);
    forms::PlaceTw(dtTanggal, 2115, 360, 1875, 375);
    forms::PlaceTw(cmdCetak, 240, 1080, 1755, 495);
    forms::PlaceTw(cmdBatal, 2235, 1080, 1755, 495);

    setTabOrder(cmdCetak, cmdBatal);
    setTabOrder(cmdBatal, dtTanggal);

    connect(cmdCetak, &QPushButton::clicked, this, [this] { cmdCetak_Click(); });
    connect(cmdBatal, &QPushButton::clicked, this, [this] { cmdBatal_Click(); });
}

void frmP4::Form_Load() { dtTanggal->setToday(); }

void frmP4::cmdCetak_Click() {
    try {
        auto& rs = app().get<reports::DeAntarPos>().rscmdData();
        rs.Filter(store::Criterion("Tgl_Terima", locale::shortDateText(dtTanggal->Value()).toStdString()));
        reports::ShowDrAntarPos(app(), rs);
    } catch (const std::exception& e) {
        forms::ReportError(e);
    }
}

void frmP4::cmdBatal_Click() {
    Unload();
    app().forms().ShowMainWindow();
}
