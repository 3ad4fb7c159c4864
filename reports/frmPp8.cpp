#include "reports/frmPp8.h"

#include "platform/locale/locale.h"
#include "register/store/store.h"
#include "reports/deAntarPos.h"
#include "reports/layouts.h"

frmPp8::frmPp8(forms::AppContext& app, QWidget* owner) : forms::Form(app, owner) {
    setWindowTitle(QStringLiteral("Laporan Pp-8"));
    forms::ClientSizeTw(this, 3810, 1275);

    // Created in tab order: the label takes no focus, so it starts on "&Cetak".
    Label1 = new QLabel(QStringLiteral("Tanggal Pengirim"), this);
    cmdCetak = new QPushButton(QStringLiteral("&Cetak"), this);
    cmdKeluar = new QPushButton(QStringLiteral("&Keluar"), this);
    dtTanggal = new forms::DatePicker(this);

    Label1->setObjectName(QStringLiteral("Label1"));
    cmdCetak->setObjectName(QStringLiteral("cmdCetak"));
    cmdKeluar->setObjectName(QStringLiteral("cmdKeluar"));
    dtTanggal->setObjectName(QStringLiteral("dtTanggal"));

    Label1->setFont(forms::VbFont(QStringLiteral("MS Sans Serif"), 8.25, true));
    Label1->setFocusPolicy(Qt::NoFocus);
    for (QPushButton* b : {cmdCetak, cmdKeluar}) b->setAutoDefault(true);

    forms::PlaceTw(Label1, 240, 240, 1695, 375);
    forms::PlaceTw(dtTanggal, 1935, 240, 1635, 375);
    forms::PlaceTw(cmdCetak, 240, 750, 1455, 375);
    forms::PlaceTw(cmdKeluar, 2115, 750, 1455, 375);

    setTabOrder(cmdCetak, cmdKeluar);
    setTabOrder(cmdKeluar, dtTanggal);

    connect(cmdCetak, &QPushButton::clicked, this, [this] { cmdCetak_Click(); });
    connect(cmdKeluar, &QPushButton::clicked, this, [this] { cmdKeluar_Click(); });
}

void frmPp8::Form_Load() { dtTanggal->setToday(); }

void frmPp8::cmdCetak_Click() {
    const QDate date = dtTanggal->Value();
    try {
        auto& rs = app().get<reports::DeAntarPos>().rscmdData();
        rs.Filter(store::Criterion("Tgl_terima", locale::shortDateText(date).toStdString()));
        reports::ShowDrpp8(app(), rs);
    } catch (const std::exception& e) {
        forms::ReportError(e);
        return;
    }
    // Stays loaded with its date, for the next choice of the menu.
    hide();
}

void frmPp8::cmdKeluar_Click() { Unload(); }
