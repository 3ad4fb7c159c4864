#include "reports/frmPp8.h"

#include "platform/forms/build.h"
#include "reports/layouts.h"

namespace {
// The caption takes no focus, so the focus starts on "&Cetak".
reports::DateWindowLayout pp8Layout() {
    return {QStringLiteral("Laporan Pp-8"), 3810, 1275,
            forms::fontOf(QStringLiteral("MS Sans Serif"), 8.25, true), "cmdKeluar", QStringLiteral("&Keluar"), true,
            {240, 240, 1695, 375}, {1935, 240, 1635, 375}, {240, 750, 1455, 375}, {2115, 750, 1455, 375}};
}
}  // namespace

frmPp8::frmPp8(forms::AppContext& app, QWidget* owner) : reports::DateWindow(app, owner, pp8Layout()) {
    cmdKeluar = closing_;
    connect(cmdCetak, &QPushButton::clicked, this, &frmPp8::cmdCetak_Click);
    connect(cmdKeluar, &QPushButton::clicked, this, &frmPp8::cmdKeluar_Click);
}

void frmPp8::cmdCetak_Click() {
    // Stays loaded with its date, for the next choice of the menu.
    if (showShipmentsOfDate("Tgl_terima",
                            [this](reports::ReportRecordset& rs) { reports::ShowDrpp8(app(), rs); }))
        hide();
}

void frmPp8::cmdKeluar_Click() { Unload(); }
