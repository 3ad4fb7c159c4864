/*
 * Gives the Cetak P4 dialog its layout and button handlers. Cetak shows the delivery list for the
 * receipt date, and Batal unloads the dialog and returns to the main window.
 */
#include "reports/frmP4.h"

#include "platform/forms/build.h"
#include "reports/layouts.h"

namespace {
// Made in tab order: the focus starts on "&Cetak".
reports::DateWindowLayout p4Layout() {
    return {QStringLiteral("Cetak P4"), 4230, 1800, forms::fontOf(QStringLiteral("MS Sans Serif"), 9.75),
            "cmdBatal", QStringLiteral("&Batal"), false,
            {240, 360, 1755, 375}, {2115, 360, 1875, 375}, {240, 1080, 1755, 495}, {2235, 1080, 1755, 495}};
}
}  // namespace

frmP4::frmP4(forms::AppContext& app, QWidget* owner) : reports::DateWindow(app, owner, p4Layout()) {
    // The shared closing button is the one this layout names cmdBatal.
    cmdBatal = closing_;
    connect(cmdCetak, &QPushButton::clicked, this, &frmP4::cmdCetak_Click);
    connect(cmdBatal, &QPushButton::clicked, this, &frmP4::cmdBatal_Click);
}

void frmP4::cmdCetak_Click() {
    // The dialog stays open after printing, whether or not the report was shown.
    showShipmentsOfDate("Tgl_Terima",
                        [this](reports::ReportRecordset& rs) { reports::ShowDrAntarPos(app(), rs); });
}

void frmP4::cmdBatal_Click() {
    Unload();
    app().forms().ShowMainWindow();
}
