// The delivery list: one line per shipment received on the day.
#include "reports/layouts.h"
#include "resources/texts.h"

namespace reports {

using banded::FontSpec;
using banded::SectionKind;

// Widths, margins, preview size and places are all in twips. The printable width of 9315 holds the
// last box, which ends at 8025 + 1050 = 9075.
banded::Layout drAntarPosLayout() {
    banded::Layout l;
    l.width = 9315;
    l.margins = {1000, 1440, 1440, 1440};
    l.font = FontSpec{QStringLiteral("Arial"), 8.25, 400};
    l.previewWidth = 10755;
    l.previewHeight = 4890;

    const FontSpec title{QStringLiteral("Bookman Old Style"), 12, 600};
    const FontSpec office{QStringLiteral("Courier"), 12, 700};
    const FontSpec heading{QStringLiteral("Arial"), 9, 700};

    // Names cmdData as the group's parent command and cmdPp8 as its child command.
    l.nameGroup("cmdData", "cmdPp8");
    // Report header, page header, group header, detail, group footer, page
    // footer, report footer.
    l.setHeights({1410, 957, 375, 0, 0, 0, 360});

    l.section(SectionKind::ReportHeader)
        .image("Image1", resources::Logo(), {300, 90, 1470, 1185})
        .label("Label7", QStringLiteral("DAFTAR ANTARAN KIRIMAN PAKET"), {2595, 210, 4695, 315}, title)
        .label("Label10", QString::fromLatin1(resources::kOfficeLine), {2730, 630, 4440, 240}, office);

    l.section(SectionKind::PageHeader)
        .label("Label3", QStringLiteral("Kantor Asal"), {75, 75, 1110, 315}, heading)
        .label("Label1", QStringLiteral("No Paket"), {1395, 75, 1110, 315}, heading)
        .label("Label2", QStringLiteral("Kantor Tujuan"), {2775, 75, 1275, 315}, heading)
        .label("Label6", QStringLiteral("Tgl Terima"), {4170, 75, 1110, 315}, heading)
        .label("Label5", QStringLiteral("Biaya"), {5700, 75, 960, 315}, heading)
        .label("Label4", QStringLiteral("Berat Paket"), {6855, 75, 1110, 315}, heading)
        .label("Label8", QStringLiteral("No kantung"), {8040, 75, 1110, 315}, heading);

    // Each box is bound by field name, which the recordset resolves without regard to case.
    // "kantung" is the computed bag column, not a field of data.
    l.section(SectionKind::GroupHeader)
        .textBox("txtKantor_Asal", "Kantor_Asal", {90, 60, 1125, 240})
        .textBox("txtNo_Pengiriman", "No_Pengiriman", {1290, 60, 1275, 240})
        .textBox("txtKantor_Tujuan", "Kantor_Tujuan", {2685, 60, 1245, 240})
        .textBox("txtTgl_Terima", "Tgl_Terima", {4170, 90, 915, 240})
        // The fee box reaches 30 twips into the weight box, as laid out.
        .textBox("txtBiaya", "Biaya", {5460, 75, 1440, 240})
        .textBox("txtBerat", "Berat", {6870, 90, 1110, 240})
        .textBox("Text1", "kantung", {8025, 78, 1050, 270});
    return l;
}

// The report object is made on its first get through the registered service and kept for the run,
// so each Show reuses the one layout.
void ShowDrAntarPos(forms::AppContext& app, const banded::RowSource& rows) {
    app.get<drAntarPos>().Show(rows);
}

}  // namespace reports
