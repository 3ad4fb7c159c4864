/*
 * Builds the shipment entry window: white panels, captions and controls placed in twips, then
 * entryBoxes_, which ties each shipment field to the box that shows it. Form_Load binds the grid
 * to the shipment recordset and the hidden number box to the bag recordset, then disables the
 * entry boxes. Picking a service fills the number box with its prefix, Enter walks focus from box
 * to box, and Enter in the weight box works out the fee through tariff. isidata copies the current
 * shipment record into the boxes through fillBox, and boxValue turns a box back into a stored
 * value.
 */
#include "register/entry/frmData.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <string>

#include "platform/forms/build.h"
#include "platform/locale/locale.h"
#include "register/entry/tariff.h"
#include "register/store/store.h"
#include "resources/texts.h"

namespace {

// Places, in twips, on a client area of 10275 x 7245.
constexpr int kWidth = 10275;
constexpr int kHeight = 7245;
constexpr int kHeaderBottom = 1740;   // header band: a quarter of the height
constexpr int kAddressBottom = 4080;  // sender and recipient panels
constexpr int kParcelBottom = 5040;   // parcel and button panels; the grid below
constexpr int kSenderWidth = 4995;    // the recipient panel takes the rest, a little wider
constexpr int kBox = 345;             // height of a text box, combo box or picker
constexpr int kCaption = 285;         // height of a caption

// store::dataFields().at throws std::out_of_range for a position past the list's end.
QString fieldName(int pos) { return QString::fromStdString(store::dataFields().at(pos)); }

// A turn of the mouse wheel over the service-type box is no pick: it would
// step through the list and count as one.
class NoWheel : public QObject {
public:
    using QObject::QObject;

protected:
    // Returning true stops every wheel event at the box; all other events pass on. The watched
    // object is not checked, since the filter is installed only on cboJenisPaket.
    bool eventFilter(QObject*, QEvent* e) override { return e->type() == QEvent::Wheel; }
};

}  // namespace

// The order matters: panels first, so later widgets stand in front of them, then captions and
// controls, then placing, then the raises that put cmdUpdate and txtNo above the widgets that
// share their places. entryBoxes_ needs the controls to exist already.
frmData::frmData(forms::AppContext& app, QWidget* owner) : forms::Form(app, owner) {
    setObjectName(QStringLiteral("frmData"));
    setWindowTitle(QStringLiteral("Input Data Pengiriman"));
    forms::ClientSizeTw(this, kWidth, kHeight);

    makePanels();
    makeCaptions();
    makeControls();

    placeHeaderBand();
    placeAddressPanel(0, kSenderWidth, lblDariPengirim,
                      {{lblNamaPeng, txtNamaPeng},
                       {lblAlamatPeng, txtAlamatPeng},
                       {lblKodePosPeng, txtKodePosPeng},
                       {lblKotaPeng, txtKotaPeng},
                       {lblTelpPeng, txtTelpPeng}});
    // The recipient panel starts where the sender panel ends, at 4995, and is 10275 - 4995 = 5280
    // twips wide.
    placeAddressPanel(kSenderWidth, kWidth - kSenderWidth, lblKepadaPenerima,
                      {{lblNamaPen, txtNamaPen},
                       {lblAlamatPen, txtAlamatPen},
                       {lblKodePosPen, txtKodePosPen},
                       {lblKotaPen, txtKotaPen},
                       {lblTelpPen, txtTelpPen}});
    placeParcelPanel();
    placeButtonPanel();
    placeGrid();

    // "&Update" covers "&Simpan", the bound number box covers the fee box.
    cmdUpdate->raise();
    txtNo->raise();

    using namespace shipment;
    // Each entry holds a text box, or a picker in .date, or the service box in .service, with the
    // other pointers left empty. fillBox, boxText and boxValue test date first, then service, and
    // otherwise use text. The order of this list is the order in which isidata reads the record's
    // fields.
    entryBoxes_ = {
        {No_Loket, txtNoLoket},       {Kantor_Asal, txtKantorAsal},   {Kantor_Tujuan, txtKantorTujuan},
        {.field = Tgl_Terima, .date = dtTanggal},
        {Nm_Pengirim, txtNamaPeng},   {Alm_Asal, txtAlamatPeng},      {Kode_Pos1, txtKodePosPeng},
        {Kota_Asal, txtKotaPeng},     {Tlp1, txtTelpPeng},            {Nm_Penerima, txtNamaPen},
        {Alm_Tujuan, txtAlamatPen},   {Kode_pos2, txtKodePosPen},     {Kota_Tujuan, txtKotaPen},
        {Tlp2, txtTelpPen},           {.field = Jns_Paket, .service = cboJenisPaket},
        {Berat, txtBerat},            {Biaya, txtBiaya}};
    // A stored value of any length is shown and kept whole.
    for (const EntryBox& box : entryBoxes_)
        if (box.text) box.text->setMaxLength(std::numeric_limits<int>::max());
    // The service box's own line edit is no text entry of entryBoxes_, so the loop above does not
    // reach it.
    cboJenisPaket->lineEdit()->setMaxLength(std::numeric_limits<int>::max());
    // The filter is a child of the box, so it is deleted together with the box.
    cboJenisPaket->installEventFilter(new NoWheel(cboJenisPaket));

    // Last, so that every widget a handler reaches already exists.
    connectHandlers();
}

// The five white panels and the logo: made first, so that everything placed
// later stands in front of them.
void frmData::makePanels() {
    Label1 = forms::panel(this, "Label1");
    Label3 = forms::panel(this, "Label3");
    Label4 = forms::panel(this, "Label4");
    Label5 = forms::panel(this, "Label5");
    Label6 = forms::panel(this, "Label6");
    // The header band covers y 0 to 1740 at full width. The sender and recipient panels cover 1740
    // to 4080, and the parcel and button panels cover 4080 to 5040, each split at x 4995.
    forms::PlaceTw(Label1, 0, 0, kWidth, kHeaderBottom);
    forms::PlaceTw(Label3, 0, kHeaderBottom, kSenderWidth, kAddressBottom - kHeaderBottom);
    forms::PlaceTw(Label4, kSenderWidth, kHeaderBottom, kWidth - kSenderWidth,
                   kAddressBottom - kHeaderBottom);
    forms::PlaceTw(Label5, 0, kAddressBottom, kSenderWidth, kParcelBottom - kAddressBottom);
    forms::PlaceTw(Label6, kSenderWidth, kAddressBottom, kWidth - kSenderWidth,
                   kParcelBottom - kAddressBottom);

    Image1 = forms::image(this, "Image1", resources::Logo());
    // The logo ends at x 2280 and y 1620, left of the captions at 2400 and inside the 1740 band.
    forms::PlaceTw(Image1, 120, 120, 2160, 1500);
}

// The captions, bold; the headings of the two address panels underlined in
// the larger face. The panel shows through each.
void frmData::makeCaptions() {
    const QFont heading = forms::fontOf(QStringLiteral("MS Sans Serif"), 9.75, true, true);
    const QFont plain = forms::fontOf(QStringLiteral("Microsoft Sans Serif"), 8.25, true);
    const auto caption = [this](const char* name, const char* text, const QFont& font) {
        QLabel* l = forms::label(this, name, QString::fromLatin1(text), font);
        l->setAutoFillBackground(false);
        return l;
    };
    lblNoPengiriman = caption("lblNoPengiriman", "No. Pengiriman", plain);
    lblNoLoket = caption("lblNoLoket", "No. Loket", plain);
    lblKantorAsal = caption("lblKantorAsal", "Kantor Asal", plain);
    lblKantorTujuan = caption("lblKantorTujuan", "Kantor Tujuan", plain);
    lblTanggal = caption("lblTanggal", "Tanggal", plain);
    lblDariPengirim = caption("lblDariPengirim", "Dari (Pengirim) :", heading);
    lblNamaPeng = caption("lblNamaPeng", "Nama", plain);
    lblAlamatPeng = caption("lblAlamatPeng", "Alamat", plain);
    lblKodePosPeng = caption("lblKodePosPeng", "Kode Pos", plain);
    lblKotaPeng = caption("lblKotaPeng", "Kota", plain);
    lblTelpPeng = caption("lblTelpPeng", "Telp/Fax", plain);
    lblKepadaPenerima = caption("lblKepadaPenerima", "Kepada (Penerima) :", heading);
    lblNamaPen = caption("lblNamaPen", "Nama", plain);
    lblAlamatPen = caption("lblAlamatPen", "Alamat", plain);
    lblKodePosPen = caption("lblKodePosPen", "Kode Pos", plain);
    lblKotaPen = caption("lblKotaPen", "Kota", plain);
    lblTelpPen = caption("lblTelpPen", "Telp/Fax", plain);
    lblJenisPaket = caption("lblJenisPaket", "Jenis Paket", plain);
    lblBerat = caption("lblBerat", "Berat", plain);
    lblBiaya = caption("lblBiaya", "Biaya", plain);
    lblKg = caption("lblKg", "Kg", plain);
}

// The controls, made in tab order.
void frmData::makeControls() {
    txtKantorAsal = forms::control<QLineEdit>(this, "txtKantorAsal");
    txtKantorTujuan = forms::control<QLineEdit>(this, "txtKantorTujuan");
    txtNamaPeng = forms::control<QLineEdit>(this, "txtNamaPeng");
    txtAlamatPeng = forms::control<QLineEdit>(this, "txtAlamatPeng");
    txtKodePosPeng = forms::control<QLineEdit>(this, "txtKodePosPeng");
    txtKotaPeng = forms::control<QLineEdit>(this, "txtKotaPeng");
    txtTelpPeng = forms::control<QLineEdit>(this, "txtTelpPeng");
    txtNamaPen = forms::control<QLineEdit>(this, "txtNamaPen");
    txtAlamatPen = forms::control<QLineEdit>(this, "txtAlamatPen");
    txtKodePosPen = forms::control<QLineEdit>(this, "txtKodePosPen");
    txtKotaPen = forms::control<QLineEdit>(this, "txtKotaPen");
    txtTelpPen = forms::control<QLineEdit>(this, "txtTelpPen");
    cboJenisPaket = forms::control<QComboBox>(this, "cboJenisPaket");
    cboJenisPaket->setEditable(true);
    cboJenisPaket->setInsertPolicy(QComboBox::NoInsert);
    // The box keeps what the clerk types, letter for letter: no completion.
    // Typing a listed text and leaving the box is no pick from the list, so
    // the box must not turn finished editing into an activation.
    cboJenisPaket->setCompleter(nullptr);
    QObject::disconnect(cboJenisPaket->lineEdit(), &QLineEdit::editingFinished, cboJenisPaket, nullptr);
    cboJenisPaket->addItems({QStringLiteral("Kilat"), QStringLiteral("Biasa"), QStringLiteral("Optima")});
    // With no item and empty text, the clerk must pick a service from the list, and only that pick
    // fills the number box with its prefix.
    cboJenisPaket->setCurrentIndex(-1);
    cboJenisPaket->setEditText(QString());
    txtBerat = forms::control<QLineEdit>(this, "txtBerat");
    txtBiaya = forms::control<QLineEdit>(this, "txtBiaya");
    cmdSimpan = forms::button(this, "cmdSimpan", "&Simpan");
    cmdRubah = forms::button(this, "cmdRubah", "&Ubah");
    cmdHapus = forms::button(this, "cmdHapus", "&Hapus");
    cmdKeluar = forms::button(this, "cmdKeluar", "&Keluar");
    txtNoPengiriman = forms::control<QLineEdit>(this, "txtNoPengiriman");
    // Seven characters, the length of a shipment number.
    txtNoPengiriman->setMaxLength(7);
    txtNoPengiriman->setEnabled(false);
    txtNoLoket = forms::control<QLineEdit>(this, "txtNoLoket");
    DataGrid1 = forms::control<forms::DataGrid>(this, "DataGrid1");
    DataGrid1->setCaption(QStringLiteral("Data Pengiriman"));
    DataGrid1->view()->setFont(forms::fontOf(QStringLiteral("MS Sans Serif"), 8.25));
    {
        // Equal columns, each wide enough for the longest field name.
        QHeaderView* headings = DataGrid1->view()->horizontalHeader();
        // The width is measured with the heading font made bold, so it holds for bold headings.
        QFont bold = headings->font();
        bold.setBold(true);
        const QFontMetrics fm(bold);
        int widest = 0;
        for (const std::string& name : store::dataFields())
            widest = std::max(widest, fm.horizontalAdvance(QString::fromStdString(name)));
        // 16 pixels are added for the section's padding, and no column is narrower than 1500
        // twips: a widest name of 120 px gives max(Px(1500), 136).
        headings->setDefaultSectionSize(std::max(forms::Px(1500), widest + 16));
    }
    cmdUpdate = forms::button(this, "cmdUpdate", "&Update");
    // Hidden from the start; it lies in cmdSimpan's place, raised above it.
    cmdUpdate->setVisible(false);
    dtTanggal = forms::control<forms::DatePicker>(this, "dtTanggal");
    txtNo = forms::control<forms::BoundTextBox>(this, "txtNo");
    txtNo->setVisible(false);

    forms::tabOrder({txtKantorAsal, txtKantorTujuan, txtNamaPeng,  txtAlamatPeng,   txtKodePosPeng,
                     txtKotaPeng,   txtTelpPeng,     txtNamaPen,   txtAlamatPen,    txtKodePosPen,
                     txtKotaPen,    txtTelpPen,      cboJenisPaket, txtBerat,       txtBiaya,
                     cmdSimpan,     cmdRubah,        cmdHapus,     cmdKeluar,       txtNoPengiriman,
                     txtNoLoket,    DataGrid1,       cmdUpdate,    dtTanggal,       txtNo});
}

// Header band: logo, then three rows of caption and box, the offices further
// right, the date at the right edge.
void frmData::placeHeaderBand() {
    // The rows lie 480 twips apart. Each box is 345 tall, so the last one ends at 1485, inside the
    // 1740 band.
    constexpr int kRow[3] = {180, 660, 1140};
    const auto row = [](QLabel* caption, QWidget* box, int x, int y, int captionWidth, int boxWidth) {
        // The caption is 60 twips shorter than the box, so it sits (345 - 285) / 2 = 30 twips
        // lower to be centred on it.
        forms::PlaceTw(caption, x, y + (kBox - kCaption) / 2, captionWidth, kCaption);
        forms::PlaceTw(box, x + captionWidth, y, boxWidth, kBox);
    };
    // Left column: the caption at 2400, the box from 3960 to 5220. Right column: the caption at
    // 5400, the box from 6840 to 8400. The date then takes 8580 to 10140.
    row(lblJenisPaket, cboJenisPaket, 2400, kRow[0], 1560, 1260);
    row(lblNoPengiriman, txtNoPengiriman, 2400, kRow[1], 1560, 1260);
    row(lblNoLoket, txtNoLoket, 2400, kRow[2], 1560, 1260);
    row(lblKantorAsal, txtKantorAsal, 5400, kRow[0], 1440, 1560);
    row(lblKantorTujuan, txtKantorTujuan, 5400, kRow[1], 1440, 1560);
    // The date's caption stands on the first row and its picker on the second.
    forms::PlaceTw(lblTanggal, 8580, kRow[0] + (kBox - kCaption) / 2, 1560, kCaption);
    forms::PlaceTw(dtTanggal, 8580, kRow[1], 1560, kBox);
}

// Sender or recipient panel: its heading, then five rows of caption and box
// (name, address, postcode, town, telephone); the address box widest, the
// postcode box narrowest.
void frmData::placeAddressPanel(int left, int panelWidth, QLabel* heading,
                                std::initializer_list<std::pair<QLabel*, QLineEdit*>> rows) {
    forms::PlaceTw(heading, left + 120, kHeaderBottom + 90, panelWidth - 240, 300);
    const int boxLeft = left + 1140;
    // full is the room right of the captions, less a 150 margin: 4995 - 1290 = 3705 for the
    // sender, giving widths 3405, 3705, 1200, 2152, 2152, and 5280 - 1290 = 3990 for the
    // recipient.
    const int full = panelWidth - 1140 - 150;
    // widths is indexed by row, so rows must hold at most five pairs.
    const int widths[5] = {full - 300, full, 1200, full / 2 + 300, full / 2 + 300};
    int i = 0;
    for (const auto& [caption, box] : rows) {
        // The rows lie at 2190, 2565, 2940, 3315 and 3690; the last box ends at 4035, above the
        // panels' bottom at 4080.
        const int y = kHeaderBottom + 450 + i * 375;
        forms::PlaceTw(caption, left + 120, y + (kBox - kCaption) / 2, 1000, kCaption);
        forms::PlaceTw(box, boxLeft, y, widths[i], kBox);
        ++i;
    }
}

// Parcel panel: one row "Berat" box "Kg", "Biaya" box; the bound number box
// lies over the fee box.
void frmData::placeParcelPanel() {
    // The row is centred in the 960-twip band: 4080 + (960 - 345) / 2 = 4387, with the captions at
    // 4417.
    const int row = kAddressBottom + (kParcelBottom - kAddressBottom - kBox) / 2;
    const int captionTop = row + (kBox - kCaption) / 2;
    forms::PlaceTw(lblBerat, 120, captionTop, 660, kCaption);
    forms::PlaceTw(txtBerat, 780, row, 1200, kBox);
    forms::PlaceTw(lblKg, 2040, captionTop, 360, kCaption);
    forms::PlaceTw(lblBiaya, 2520, captionTop, 660, kCaption);
    forms::PlaceTw(txtBiaya, 3180, row, 1560, kBox);
    // Same rectangle as txtBiaya; the raise in the constructor puts it in front.
    forms::PlaceTw(txtNo, 3180, row, 1560, kBox);
}

// Button panel: two rows of two; "&Update" in the place of "&Simpan".
void frmData::placeButtonPanel() {
    constexpr int kButtonWidth = 1800, kButtonHeight = 360, kGap = 240;
    // The pair is centred in the 5280-wide right part: left = 4995 + (5280 - 3600 - 240) / 2 =
    // 5715 and right = 7755. The top row is at 4170 and the bottom row at 4590.
    const int left = kSenderWidth + (kWidth - kSenderWidth - 2 * kButtonWidth - kGap) / 2;
    const int right = left + kButtonWidth + kGap;
    const int top = kAddressBottom + 90, bottom = kParcelBottom - 90 - kButtonHeight;
    forms::PlaceTw(cmdSimpan, left, top, kButtonWidth, kButtonHeight);
    forms::PlaceTw(cmdUpdate, left, top, kButtonWidth, kButtonHeight);
    forms::PlaceTw(cmdHapus, right, top, kButtonWidth, kButtonHeight);
    forms::PlaceTw(cmdRubah, left, bottom, kButtonWidth, kButtonHeight);
    forms::PlaceTw(cmdKeluar, right, bottom, kButtonWidth, kButtonHeight);
}

// The grid fills the window below the panels.
void frmData::placeGrid() { forms::PlaceTw(DataGrid1, 0, kParcelBottom, kWidth, kHeight - kParcelBottom); }

// Handlers go in after every control exists. Each box's Enter goes to its own _KeyPress.
void frmData::connectHandlers() {
    forms::OnKeyPress(txtNoPengiriman, this, &frmData::txtNoPengiriman_KeyPress);
    forms::OnKeyPress(txtNoLoket, this, &frmData::txtNoLoket_KeyPress);
    forms::OnKeyPress(txtKantorAsal, this, &frmData::txtKantorAsal_KeyPress);
    forms::OnKeyPress(txtKantorTujuan, this, &frmData::txtKantorTujuan_KeyPress);
    forms::OnKeyPress(txtNamaPeng, this, &frmData::txtNamaPeng_KeyPress);
    forms::OnKeyPress(txtAlamatPeng, this, &frmData::txtAlamatPeng_KeyPress);
    forms::OnKeyPress(txtKodePosPeng, this, &frmData::txtKodePosPeng_KeyPress);
    forms::OnKeyPress(txtKotaPeng, this, &frmData::txtKotaPeng_KeyPress);
    forms::OnKeyPress(txtTelpPeng, this, &frmData::txtTelpPeng_KeyPress);
    forms::OnKeyPress(txtNamaPen, this, &frmData::txtNamaPen_KeyPress);
    forms::OnKeyPress(txtAlamatPen, this, &frmData::txtAlamatPen_KeyPress);
    forms::OnKeyPress(txtKodePosPen, this, &frmData::txtKodePosPen_KeyPress);
    forms::OnKeyPress(txtKotaPen, this, &frmData::txtKotaPen_KeyPress);
    forms::OnKeyPress(txtTelpPen, this, &frmData::txtTelpPen_KeyPress);
    forms::OnKeyPress(txtBerat, this, &frmData::txtBerat_KeyPress);
    forms::OnKeyPress(txtBiaya, this, &frmData::txtBiaya_KeyPress);
    // activated is emitted only when the user chooses an item, not for setCurrentIndex or
    // setEditText, so filling the box from a record sets no prefix.
    connect(cboJenisPaket, &QComboBox::activated, this, &frmData::cboJenisPaket_Click);
    connect(cmdSimpan, &QPushButton::clicked, this, &frmData::cmdSimpan_Click);
    connect(cmdRubah, &QPushButton::clicked, this, &frmData::cmdRubah_Click);
    connect(cmdUpdate, &QPushButton::clicked, this, &frmData::cmdUpdate_Click);
    connect(cmdHapus, &QPushButton::clicked, this, &frmData::cmdHapus_Click);
    connect(cmdKeluar, &QPushButton::clicked, this, &frmData::cmdKeluar_Click);
}

// Opening the connections may fail; the failure then keeps the window closed.
void frmData::Form_Load() {
    // The grid lists the shipment records. txtNo shows the shipment number of the current bag row.
    DataGrid1->bind(rscmdData());
    txtNo->bind(rscmdPp8(), bag::No_Pengiriman);
    // The service box is left enabled, so picking a service is the first step of an entry.
    kolom_mati();
    dtTanggal->setToday();
}

// Disables the entry boxes, the picker and the save, delete and change buttons. It leaves the
// service box, the number box, the grid, cmdUpdate and cmdKeluar as they are.
void frmData::kolom_mati() {
    for (QWidget* w : std::initializer_list<QWidget*>{
             txtNoLoket, txtKantorAsal, txtKantorTujuan, dtTanggal, txtNamaPeng, txtAlamatPeng,
             txtKodePosPeng, txtKotaPeng, txtTelpPeng, txtNamaPen, txtAlamatPen, txtKodePosPen,
             txtKotaPen, txtTelpPen, txtBerat, txtBiaya, cmdSimpan, cmdHapus, cmdRubah})
        w->setEnabled(false);
}

// Enables every entry box, the service box and saving; deleting and changing stay off while a new
// shipment is typed in.
void frmData::kolom_hidup() {
    for (QWidget* w : std::initializer_list<QWidget*>{
             txtNoLoket, txtKantorAsal, txtKantorTujuan, dtTanggal, txtNamaPeng, txtAlamatPeng,
             txtKodePosPeng, txtKotaPeng, txtTelpPeng, txtNamaPen, txtAlamatPen, txtKodePosPen,
             txtKotaPen, txtTelpPen, cboJenisPaket, txtBerat, txtBiaya, cmdSimpan})
        w->setEnabled(true);
    cmdHapus->setEnabled(false);
    cmdRubah->setEnabled(false);
}

// Only entries with a text box are emptied; the picker and the service box keep their contents,
// and txtNoPengiriman is not among the entries.
void frmData::data_kosong() {
    for (const EntryBox& box : entryBoxes_)
        if (box.text) box.text->setText(QString());
}

// Reads the current record in the order of entryBoxes_. fillBox throws on a field it cannot show,
// and the boxes filled before it keep their new values while the rest keep their old ones.
bool frmData::isidata() {
    return attempt([this] {
        dataaccess::Recordset& rs = rscmdData();
        for (const EntryBox& box : entryBoxes_) fillBox(box, rs.Field(box.field));
    });
}

// For the date, a valid Date is shown as it is, and a string is read as a short date in the
// regional format; anything else throws. For the other boxes, a value with no default text throws.
void frmData::fillBox(const EntryBox& box, const dataaccess::Value& v) {
    if (box.date) {
        if (const auto* d = std::get_if<dataaccess::Date>(&v); d && d->valid()) {
            box.date->setValue(regional::toQDate(*d));
            return;
        }
        const auto* s = std::get_if<std::string>(&v);
        const auto d = s ? regional::shortDateFromText(QString::fromStdString(*s)) : std::nullopt;
        if (!d)
            throw dataaccess::Error("Type mismatch: the receipt date (" + fieldName(box.field).toStdString() +
                              ") of this shipment is no date");
        box.date->setValue(*d);
        return;
    }
    const auto t = regional::defaultText(v);
    if (!t)
        throw dataaccess::Error("Invalid use of Null: the field " + fieldName(box.field).toStdString() +
                          " of this shipment has no value");
    // Only the text: no pick, so the number box keeps the looked-up number.
    if (box.service)
        box.service->setEditText(*t);
    else
        box.text->setText(*t);
}

// The date comes back in ISO form; for the editable service box, currentText is the edited text.
QString frmData::boxText(const EntryBox& box) {
    if (box.date) return box.date->Value().toString(Qt::ISODate);
    if (box.service) return box.service->currentText();
    return box.text->text();
}

// Only the date is stored as a Date; the weight and the fee go in as text.
dataaccess::Value frmData::boxValue(const EntryBox& box) {
    if (box.date) return dataaccess::Value{regional::fromQDate(box.date->Value())};
    return dataaccess::text(boxText(box).toStdString());
}

// The service box is then locked, so the service cannot change after the prefix stands in the
// number box.
void frmData::cboJenisPaket_Click() {
    txtNoPengiriman->setText(tariff::servicePrefix(cboJenisPaket->currentText()));
    cboJenisPaket->setEnabled(false);
    txtNoPengiriman->setEnabled(true);
    txtNoPengiriman->setFocus();
}

// The rule follows the service text as it stands. An overflowing weight or fee is reported and the
// fee box is left unchanged. When fee gives no value, the message shown speaks of a 30 kg minimum,
// and both the weight and the fee are cleared before the weight is asked for again.
void frmData::txtBerat_KeyPress(int keyAscii) {
    if (keyAscii != forms::kEnter) return;
    const tariff::Rule rule = tariff::ruleFor(cboJenisPaket->currentText());
    bool overflow = false;
    const double weight = tariff::readWeight(txtBerat->text(), &overflow);
    if (overflow) {
        forms::ReportError(dataaccess::Error("Overflow: the weight lies beyond the range of a number"));
        return;
    }
    const std::optional<double> fee = tariff::fee(rule, weight);
    if (!fee) {
        forms::MsgBox(QStringLiteral("Berat minimal 30 kg."), forms::vbOKOnly | forms::vbInformation,
                      QStringLiteral("Pesan"));
        txtBerat->setText(QString());
        txtBiaya->setText(QString());
        txtBerat->setFocus();
        return;
    }
    if (!std::isfinite(*fee)) {
        forms::ReportError(dataaccess::Error("Overflow: the fee for this weight lies beyond the range of a number"));
        return;
    }
    txtBiaya->setText(tariff::feeText(*fee));
    // Also where "&Update" covers the button.
    cmdSimpan->setFocus();
}

void frmData::txtBiaya_KeyPress(int keyAscii) { forms::focusOnEnter(keyAscii, cmdSimpan); }

// If setting today's date fails, the picker stays enabled and the focus does not move.
void frmData::txtKantorTujuan_KeyPress(int keyAscii) {
    if (keyAscii != forms::kEnter) return;
    // Every shipment walked through the boxes is received today.
    if (!attempt([this] { dtTanggal->setToday(); })) return;
    dtTanggal->setEnabled(false);
    txtNamaPeng->setFocus();
}

// Enter walks the sender's name, address, postcode, town and telephone, then the same boxes of the
// recipient, then the weight.
void frmData::txtNamaPeng_KeyPress(int k) { forms::focusOnEnter(k, txtAlamatPeng); }
void frmData::txtAlamatPeng_KeyPress(int k) { forms::focusOnEnter(k, txtKodePosPeng); }
void frmData::txtKodePosPeng_KeyPress(int k) { forms::focusOnEnter(k, txtKotaPeng); }
void frmData::txtKotaPeng_KeyPress(int k) { forms::focusOnEnter(k, txtTelpPeng); }
void frmData::txtTelpPeng_KeyPress(int k) { forms::focusOnEnter(k, txtNamaPen); }
void frmData::txtNamaPen_KeyPress(int k) { forms::focusOnEnter(k, txtAlamatPen); }
void frmData::txtAlamatPen_KeyPress(int k) { forms::focusOnEnter(k, txtKodePosPen); }
void frmData::txtKodePosPen_KeyPress(int k) { forms::focusOnEnter(k, txtKotaPen); }
void frmData::txtKotaPen_KeyPress(int k) { forms::focusOnEnter(k, txtTelpPen); }
void frmData::txtTelpPen_KeyPress(int k) { forms::focusOnEnter(k, txtBerat); }

// The main window is shown after this one unloads.
void frmData::cmdKeluar_Click() {
    Unload();
    app().forms().ShowMainWindow();
}

// Each call looks up the Connections service again: shipment records come from deMasterData, bag
// records from dePp8.
dataaccess::Recordset& frmData::rscmdData() { return app().get<store::Connections>().deMasterData.rscmdData(); }
dataaccess::Recordset& frmData::rscmdPp8() { return app().get<store::Connections>().dePp8.rscmdPp8(); }
