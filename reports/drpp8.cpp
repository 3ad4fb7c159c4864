// The receipt-and-handover report: one line per shipment received on the
// day, each bag row of the shipment adding a thin empty band below it.
#include "reports/layouts.h"
#include "resources/texts.h"

namespace reports {

using banded::FontSpec;
using banded::SectionKind;

// All sizes are in twips. The title label runs from 1605 to 1605 + 6075 = 7680, inside the
// printable width of 8655.
banded::Layout drpp8Layout() {
    banded::Layout l;
    l.width = 8655;
    l.margins = {1440, 1440, 1440, 1440};
    l.font = FontSpec{QStringLiteral("Arial"), 8.25, 400};
    l.previewWidth = 9975;
    l.previewHeight = 5520;

    const FontSpec title{QStringLiteral("Bookman Old Style"), 9.75, 600};
    const FontSpec office{QStringLiteral("Courier"), 9.75, 700};
    const FontSpec heading{QStringLiteral("Arial"), 9, 700};

    l.nameGroup("cmdData", "cmdPp8");
    // Report header, page header, group header, detail (one per bag row),
    // group footer, page footer, report footer.
    l.setHeights({1290, 420, 330, 3, 0, 360, 360});

    l.section(SectionKind::ReportHeader)
        .image("Image1", resources::Logo(), {90, 135, 1260, 990})
        .label("Label7", QStringLiteral("LAPORAN PENERIMAAN DAN PENYERAHAN PAKET POS"),
               {1605, 150, 6075, 300}, title)
        .label("Label8", QString::fromLatin1(resources::kOfficeLine), {3195, 495, 3255, 240}, office);

    l.section(SectionKind::PageHeader)
        .label("Label1", QStringLiteral("Kantor Asal"), {135, 75, 1170, 285}, heading)
        .label("Label2", QStringLiteral("No Pengiriman"), {1335, 75, 1365, 285}, heading)
        .label("Label3", QStringLiteral("Nama Penerima"), {2775, 90, 1455, 285}, heading)
        .label("Label4", QStringLiteral("Alamat Tujuan"), {4290, 90, 1320, 285}, heading)
        .label("Label5", QStringLiteral("Kantor Tujuan"), {5670, 105, 1305, 285}, heading)
        .label("Label6", QStringLiteral("No Kantung"), {7050, 90, 1080, 285}, heading);

    // Shows the receiver and the destination address instead of the fee and weight of the delivery
    // list. Text2 prints the computed kantung column: the first bag number, else the payment kind,
    // else empty text.
    l.section(SectionKind::GroupHeader)
        .textBox("Text1", "Kantor_Asal", {120, 75, 1095, 225})
        .textBox("txtNo_Pengiriman", "No_Pengiriman", {1320, 60, 1365, 240})
        .textBox("txtNm_Penerima", "Nm_Penerima", {2835, 60, 1350, 240})
        .textBox("txtAlm_Tujuan", "Alm_Tujuan", {4230, 45, 1290, 240})
        .textBox("txtKantor_Tujuan", "Kantor_Tujuan", {5655, 60, 1290, 240})
        .textBox("Text2", "kantung", {7020, 60, 1125, 270});
    return l;
}

// Shown modeless over the rows given. The PP-8 dialog hides itself only after showShipmentsOfDate
// returns true.
void ShowDrpp8(forms::AppContext& app, const banded::RowSource& rows) {
    app.get<drpp8>().Show(rows);
}

}  // namespace reports
