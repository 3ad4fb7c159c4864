#include "register/entry/frmData.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QPixmap>
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <string>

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

QLabel* panel(QWidget* parent, const char* name) {
    auto* p = new QLabel(parent);
    p->setObjectName(QString::fromLatin1(name));
    p->setFrameStyle(QFrame::Box | QFrame::Plain);
    p->setLineWidth(1);
    p->setAutoFillBackground(true);
    // Filled with the colour of text on a title bar: white in the standard scheme.
    QPalette pal = p->palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Active, QPalette::HighlightedText));
    p->setPalette(pal);
    p->setFocusPolicy(Qt::NoFocus);
    return p;
}

template <class W>
W* control(QWidget* parent, const char* name) {
    auto* w = new W(parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

QPushButton* button(QWidget* parent, const char* name, const char* caption) {
    auto* b = control<QPushButton>(parent, name);
    b->setText(QString::fromLatin1(caption));
    // Enter and Space press the focused button; the window has no default button.
    b->setAutoDefault(true);
    b->setDefault(false);
    return b;
}

QString fieldName(int pos) { return QString::fromStdString(store::dataFields().at(pos)); }

// A turn of the mouse wheel over the service-type box is no pick: it would
// step through the list and count as one.
class NoWheel : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject*, QEvent* e) override { return e->type() == QEvent::Wheel; }
};

}  // namespace

frmData::frmData(forms::AppContext& app, QWidget* owner) : forms::Form(app, owner) {
    setObjectName(QStringLiteral("frmData"));
    setWindowTitle(QStringLiteral("Input Data Pengiriman"));
    forms::ClientSizeTw(this, kWidth, kHeight);

    // Panels first, so that everything placed later stands in front of them.
    Label1 = panel(this, "Label1");
    Label3 = panel(this, "Label3");
    Label4 = panel(this, "Label4");
    Label5 = panel(this, "Label5");
    Label6 = panel(this, "Label6");
    forms::PlaceTw(Label1, 0, 0, kWidth, kHeaderBottom);
    forms::PlaceTw(Label3, 0, kHeaderBottom, kSenderWidth, kAddressBottom - kHeaderBottom);
    forms::PlaceTw(Label4, kSenderWidth, kHeaderBottom, kWidth - kSenderWidth,
                   kAddressBottom - kHeaderBottom);
    forms::PlaceTw(Label5, 0, kAddressBottom, kSenderWidth, kParcelBottom - kAddressBottom);
    forms::PlaceTw(Label6, kSenderWidth, kAddressBottom, kWidth - kSenderWidth,
                   kParcelBottom - kAddressBottom);

    Image1 = control<QLabel>(this, "Image1");
    Image1->setPixmap(QPixmap::fromImage(resources::Logo()));
    Image1->setScaledContents(true);
    Image1->setFocusPolicy(Qt::NoFocus);
    forms::PlaceTw(Image1, 120, 120, 2160, 1500);

    static const char* const captions[21] = {
        "No. Pengiriman", "No. Loket", "Kantor Asal", "Kantor Tujuan", "Tanggal",
        "Dari (Pengirim) :", "Nama", "Alamat", "Kode Pos", "Kota", "Telp/Fax",
        "Kepada (Penerima) :", "Nama", "Alamat", "Kode Pos", "Kota", "Telp/Fax",
        "Jenis Paket", "Berat", "Biaya", "Kg"};
    const QFont heading = forms::VbFont(QStringLiteral("MS Sans Serif"), 9.75, true, true);
    const QFont caption = forms::VbFont(QStringLiteral("Microsoft Sans Serif"), 8.25, true);
    for (int i = 0; i < 21; ++i) {
        auto* l = new QLabel(QString::fromLatin1(captions[i]), this);
        l->setObjectName(QStringLiteral("Label2_%1").arg(i));
        l->setFont(i == 5 || i == 11 ? heading : caption);
        l->setAutoFillBackground(false);  // the panel shows through
        l->setFocusPolicy(Qt::NoFocus);
        Label2[i] = l;
    }

    // Controls in tab order.
    txtKantorAsal = control<QLineEdit>(this, "txtKantorAsal");
    txtKantorTujuan = control<QLineEdit>(this, "txtKantorTujuan");
    txtNamaPeng = control<QLineEdit>(this, "txtNamaPeng");
    txtAlamatPeng = control<QLineEdit>(this, "txtAlamatPeng");
    txtKodePosPeng = control<QLineEdit>(this, "txtKodePosPeng");
    txtKotaPeng = control<QLineEdit>(this, "txtKotaPeng");
    txtTelpPeng = control<QLineEdit>(this, "txtTelpPeng");
    txtNamaPen = control<QLineEdit>(this, "txtNamaPen");
    txtAlamatPen = control<QLineEdit>(this, "txtAlamatPen");
    txtKodePosPen = control<QLineEdit>(this, "txtKodePosPen");
    txtKotaPen = control<QLineEdit>(this, "txtKotaPen");
    txtTelpPen = control<QLineEdit>(this, "txtTelpPen");
    cboJenisPaket = control<QComboBox>(this, "cboJenisPaket");
    cboJenisPaket->setEditable(true);
    cboJenisPaket->setInsertPolicy(QComboBox::NoInsert);
    // The box keeps what the clerk types, letter for letter: no completion.
    // Typing a listed text and leaving the box is no pick from the list, so
    // the box must not turn finished editing into an activation.
    cboJenisPaket->setCompleter(nullptr);
    QObject::disconnect(cboJenisPaket->lineEdit(), SIGNAL(editingFinished()), cboJenisPaket, nullptr);
    cboJenisPaket->addItems({QStringLiteral("Kilat"), QStringLiteral("Biasa"), QStringLiteral("Optima")});
    cboJenisPaket->setCurrentIndex(-1);
    cboJenisPaket->setEditText(QString());
    txtBerat = control<QLineEdit>(this, "txtBerat");
    txtBiaya = control<QLineEdit>(this, "txtBiaya");
    cmdSimpan = button(this, "cmdSimpan", "&Simpan");
    cmdRubah = button(this, "cmdRubah", "&Ubah");
    cmdHapus = button(this, "cmdHapus", "&Hapus");
    cmdKeluar = button(this, "cmdKeluar", "&Keluar");
    txtNoPengiriman = control<QLineEdit>(this, "txtNoPengiriman");
    txtNoPengiriman->setMaxLength(7);
    txtNoPengiriman->setEnabled(false);
    txtNoLoket = control<QLineEdit>(this, "txtNoLoket");
    DataGrid1 = control<forms::DataGrid>(this, "DataGrid1");
    DataGrid1->setCaption(QStringLiteral("Data Pengiriman"));
    DataGrid1->view()->setFont(forms::VbFont(QStringLiteral("MS Sans Serif"), 8.25));
    {
        // Equal columns, each wide enough for the longest field name.
        QHeaderView* headings = DataGrid1->view()->horizontalHeader();
        QFont bold = headings->font();
        bold.setBold(true);
        const QFontMetrics fm(bold);
        int widest = 0;
        for (const std::string& name : store::dataFields())
            widest = std::max(widest, fm.horizontalAdvance(QString::fromStdString(name)));
        headings->setDefaultSectionSize(std::max(forms::Px(1500), widest + 16));
    }
    cmdUpdate = button(this, "cmdUpdate", "&Update");
    cmdUpdate->setVisible(false);
    dtTanggal = control<forms::DatePicker>(this, "dtTanggal");
    txtNo = control<forms::BoundTextBox>(this, "txtNo");
    txtNo->setVisible(false);

    const std::initializer_list<QWidget*> tabOrder = {
        txtKantorAsal, txtKantorTujuan, txtNamaPeng,  txtAlamatPeng,   txtKodePosPeng,
        txtKotaPeng,   txtTelpPeng,     txtNamaPen,   txtAlamatPen,    txtKodePosPen,
        txtKotaPen,    txtTelpPen,      cboJenisPaket, txtBerat,       txtBiaya,
        cmdSimpan,     cmdRubah,        cmdHapus,     cmdKeluar,       txtNoPengiriman,
        txtNoLoket,    DataGrid1,       cmdUpdate,    dtTanggal,       txtNo};
    for (auto it = tabOrder.begin(); std::next(it) != tabOrder.end(); ++it)
        QWidget::setTabOrder(*it, *std::next(it));

    // Header band: logo, then three rows of caption and box, the offices
    // further right, the date at the right edge.
    const int row[3] = {180, 660, 1140};
    auto headerRow = [&](QLabel* l, QWidget* w, int x, int y, int captionWidth, int boxWidth) {
        forms::PlaceTw(l, x, y + (kBox - kCaption) / 2, captionWidth, kCaption);
        forms::PlaceTw(w, x + captionWidth, y, boxWidth, kBox);
    };
    headerRow(Label2[17], cboJenisPaket, 2400, row[0], 1560, 1260);
    headerRow(Label2[0], txtNoPengiriman, 2400, row[1], 1560, 1260);
    headerRow(Label2[1], txtNoLoket, 2400, row[2], 1560, 1260);
    headerRow(Label2[2], txtKantorAsal, 5400, row[0], 1440, 1560);
    headerRow(Label2[3], txtKantorTujuan, 5400, row[1], 1440, 1560);
    forms::PlaceTw(Label2[4], 8580, row[0] + (kBox - kCaption) / 2, 1560, kCaption);
    forms::PlaceTw(dtTanggal, 8580, row[1], 1560, kBox);

    // Sender and recipient panels: heading, then five rows of caption and box;
    // the address boxes widest, the postcode boxes narrowest.
    auto addressPanel = [&](int left, int panelWidth, int headingIndex,
                            std::initializer_list<QLineEdit*> boxes) {
        forms::PlaceTw(Label2[headingIndex], left + 120, kHeaderBottom + 90, panelWidth - 240, 300);
        const int boxLeft = left + 1140;
        const int full = panelWidth - 1140 - 150;
        const int widths[5] = {full - 300, full, 1200, full / 2 + 300, full / 2 + 300};
        int i = 0;
        for (QLineEdit* box : boxes) {
            const int y = kHeaderBottom + 450 + i * 375;
            forms::PlaceTw(Label2[headingIndex + 1 + i], left + 120, y + (kBox - kCaption) / 2, 1000,
                           kCaption);
            forms::PlaceTw(box, boxLeft, y, widths[i], kBox);
            ++i;
        }
    };
    addressPanel(0, kSenderWidth, 5,
                 {txtNamaPeng, txtAlamatPeng, txtKodePosPeng, txtKotaPeng, txtTelpPeng});
    addressPanel(kSenderWidth, kWidth - kSenderWidth, 11,
                 {txtNamaPen, txtAlamatPen, txtKodePosPen, txtKotaPen, txtTelpPen});

    // Parcel panel: one row "Berat" box "Kg", "Biaya" box.
    const int parcelRow = kAddressBottom + (kParcelBottom - kAddressBottom - kBox) / 2;
    const int parcelCaption = parcelRow + (kBox - kCaption) / 2;
    forms::PlaceTw(Label2[18], 120, parcelCaption, 660, kCaption);
    forms::PlaceTw(txtBerat, 780, parcelRow, 1200, kBox);
    forms::PlaceTw(Label2[20], 2040, parcelCaption, 360, kCaption);
    forms::PlaceTw(Label2[19], 2520, parcelCaption, 660, kCaption);
    forms::PlaceTw(txtBiaya, 3180, parcelRow, 1560, kBox);
    forms::PlaceTw(txtNo, 3180, parcelRow, 1560, kBox);

    // Button panel: two rows of two.
    const int buttonWidth = 1800, buttonHeight = 360, gap = 240;
    const int buttonsLeft = kSenderWidth + (kWidth - kSenderWidth - 2 * buttonWidth - gap) / 2;
    const int top = kAddressBottom + 90, bottom = kParcelBottom - 90 - buttonHeight;
    forms::PlaceTw(cmdSimpan, buttonsLeft, top, buttonWidth, buttonHeight);
    forms::PlaceTw(cmdUpdate, buttonsLeft, top, buttonWidth, buttonHeight);
    forms::PlaceTw(cmdHapus, buttonsLeft + buttonWidth + gap, top, buttonWidth, buttonHeight);
    forms::PlaceTw(cmdRubah, buttonsLeft, bottom, buttonWidth, buttonHeight);
    forms::PlaceTw(cmdKeluar, buttonsLeft + buttonWidth + gap, bottom, buttonWidth, buttonHeight);

    forms::PlaceTw(DataGrid1, 0, kParcelBottom, kWidth, kHeight - kParcelBottom);

    // "&Update" covers "&Simpan", the bound number box covers the fee box.
    cmdUpdate->raise();
    txtNo->raise();

    using namespace shipment;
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
    cboJenisPaket->lineEdit()->setMaxLength(std::numeric_limits<int>::max());
    cboJenisPaket->installEventFilter(new NoWheel(cboJenisPaket));

    forms::OnKeyPress(txtNoPengiriman, [this](int k) { txtNoPengiriman_KeyPress(k); });
    forms::OnKeyPress(txtNoLoket, [this](int k) { txtNoLoket_KeyPress(k); });
    forms::OnKeyPress(txtKantorAsal, [this](int k) { txtKantorAsal_KeyPress(k); });
    forms::OnKeyPress(txtKantorTujuan, [this](int k) { txtKantorTujuan_KeyPress(k); });
    forms::OnKeyPress(txtNamaPeng, [this](int k) { txtNamaPeng_KeyPress(k); });
    forms::OnKeyPress(txtAlamatPeng, [this](int k) { txtAlamatPeng_KeyPress(k); });
    forms::OnKeyPress(txtKodePosPeng, [this](int k) { txtKodePosPeng_KeyPress(k); });
    forms::OnKeyPress(txtKotaPeng, [this](int k) { txtKotaPeng_KeyPress(k); });
    forms::OnKeyPress(txtTelpPeng, [this](int k) { txtTelpPeng_KeyPress(k); });
    forms::OnKeyPress(txtNamaPen, [this](int k) { txtNamaPen_KeyPress(k); });
    forms::OnKeyPress(txtAlamatPen, [this](int k) { txtAlamatPen_KeyPress(k); });
    forms::OnKeyPress(txtKodePosPen, [this](int k) { txtKodePosPen_KeyPress(k); });
    forms::OnKeyPress(txtKotaPen, [this](int k) { txtKotaPen_KeyPress(k); });
    forms::OnKeyPress(txtTelpPen, [this](int k) { txtTelpPen_KeyPress(k); });
    forms::OnKeyPress(txtBerat, [this](int k) { txtBerat_KeyPress(k); });
    forms::OnKeyPress(txtBiaya, [this](int k) { txtBiaya_KeyPress(k); });
    connect(cboJenisPaket, &QComboBox::activated, this, [this](int) { cboJenisPaket_Click(); });
    connect(cmdSimpan, &QPushButton::clicked, this, [this] { cmdSimpan_Click(); });
    connect(cmdRubah, &QPushButton::clicked, this, [this] { cmdRubah_Click(); });
    connect(cmdUpdate, &QPushButton::clicked, this, [this] { cmdUpdate_Click(); });
    connect(cmdHapus, &QPushButton::clicked, this, [this] { cmdHapus_Click(); });
    connect(cmdKeluar, &QPushButton::clicked, this, [this] { cmdKeluar_Click(); });
}

// Opening the connections may fail; the failure then keeps the window closed.
void frmData::Form_Load() {
    DataGrid1->bind(rscmdData());
    txtNo->bind(rscmdPp8(), 0);
    kolom_mati();
    dtTanggal->setToday();
}

void frmData::kolom_mati() {
    for (QWidget* w : std::initializer_list<QWidget*>{
             txtNoLoket, txtKantorAsal, txtKantorTujuan, dtTanggal, txtNamaPeng, txtAlamatPeng,
             txtKodePosPeng, txtKotaPeng, txtTelpPeng, txtNamaPen, txtAlamatPen, txtKodePosPen,
             txtKotaPen, txtTelpPen, txtBerat, txtBiaya, cmdSimpan, cmdHapus, cmdRubah})
        w->setEnabled(false);
}

void frmData::kolom_hidup() {
    for (QWidget* w : std::initializer_list<QWidget*>{
             txtNoLoket, txtKantorAsal, txtKantorTujuan, dtTanggal, txtNamaPeng, txtAlamatPeng,
             txtKodePosPeng, txtKotaPeng, txtTelpPeng, txtNamaPen, txtAlamatPen, txtKodePosPen,
             txtKotaPen, txtTelpPen, cboJenisPaket, txtBerat, txtBiaya, cmdSimpan})
        w->setEnabled(true);
    cmdHapus->setEnabled(false);
    cmdRubah->setEnabled(false);
}

void frmData::data_kosong() {
    for (const EntryBox& box : entryBoxes_)
        if (box.text) box.text->setText(QString());
}

bool frmData::isidata() {
    return attempt([this] {
        data::Recordset& rs = rscmdData();
        for (const EntryBox& box : entryBoxes_) fillBox(box, rs.Field(box.field));
    });
}

void frmData::fillBox(const EntryBox& box, const data::Value& v) {
    if (box.date) {
        if (const auto* d = std::get_if<data::Date>(&v); d && d->valid()) {
            box.date->setValue(locale::toQDate(*d));
            return;
        }
        const auto* s = std::get_if<std::string>(&v);
        const auto d = s ? locale::shortDateFromText(QString::fromStdString(*s)) : std::nullopt;
        if (!d)
            throw data::Error("Type mismatch: the receipt date (" + fieldName(box.field).toStdString() +
                              ") of this shipment is no date");
        box.date->setValue(*d);
        return;
    }
    const auto t = locale::defaultText(v);
    if (!t)
        throw data::Error("Invalid use of Null: the field " + fieldName(box.field).toStdString() +
                          " of this shipment has no value");
    // Only the text: no pick, so the number box keeps the looked-up number.
    if (box.service)
        box.service->setEditText(*t);
    else
        box.text->setText(*t);
}

QString frmData::boxText(const EntryBox& box) {
    if (box.date) return box.date->Value().toString(Qt::ISODate);
    if (box.service) return box.service->currentText();
    return box.text->text();
}

data::Value frmData::boxValue(const EntryBox& box) {
    if (box.date) return data::Value{locale::fromQDate(box.date->Value())};
    return data::text(boxText(box).toStdString());
}

void frmData::cboJenisPaket_Click() {
    txtNoPengiriman->setText(tariff::servicePrefix(cboJenisPaket->currentText()));
    cboJenisPaket->setEnabled(false);
    txtNoPengiriman->setEnabled(true);
    txtNoPengiriman->setFocus();
}

void frmData::txtBerat_KeyPress(int keyAscii) {
    if (keyAscii != 13) return;
    const tariff::Rule rule = tariff::ruleFor(cboJenisPaket->currentText());
    bool overflow = false;
    const double weight = tariff::readWeight(txtBerat->text(), &overflow);
    if (overflow) {
        forms::ReportError(data::Error("Overflow: the weight lies beyond the range of a number"));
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
        forms::ReportError(data::Error("Overflow: the fee for this weight lies beyond the range of a number"));
        return;
    }
    txtBiaya->setText(tariff::feeText(*fee));
    // Also where "&Update" covers the button.
    cmdSimpan->setFocus();
}

void frmData::txtBiaya_KeyPress(int keyAscii) {
    if (keyAscii == 13) cmdSimpan->setFocus();
}

void frmData::txtKantorTujuan_KeyPress(int keyAscii) {
    if (keyAscii != 13) return;
    // Every shipment walked through the boxes is received today.
    if (!attempt([this] { dtTanggal->setToday(); })) return;
    dtTanggal->setEnabled(false);
    txtNamaPeng->setFocus();
}

namespace {
void onEnter(int keyAscii, QWidget* next) {
    if (keyAscii == 13) next->setFocus();
}
}  // namespace

void frmData::txtNamaPeng_KeyPress(int k) { onEnter(k, txtAlamatPeng); }
void frmData::txtAlamatPeng_KeyPress(int k) { onEnter(k, txtKodePosPeng); }
void frmData::txtKodePosPeng_KeyPress(int k) { onEnter(k, txtKotaPeng); }
void frmData::txtKotaPeng_KeyPress(int k) { onEnter(k, txtTelpPeng); }
void frmData::txtTelpPeng_KeyPress(int k) { onEnter(k, txtNamaPen); }
void frmData::txtNamaPen_KeyPress(int k) { onEnter(k, txtAlamatPen); }
void frmData::txtAlamatPen_KeyPress(int k) { onEnter(k, txtKodePosPen); }
void frmData::txtKodePosPen_KeyPress(int k) { onEnter(k, txtKotaPen); }
void frmData::txtKotaPen_KeyPress(int k) { onEnter(k, txtTelpPen); }
void frmData::txtTelpPen_KeyPress(int k) { onEnter(k, txtBerat); }

void frmData::cmdKeluar_Click() {
    Unload();
    app().forms().ShowMainWindow();
}

data::Recordset& frmData::rscmdData() { return app().get<store::Connections>().deMasterData.rscmdData(); }
data::Recordset& frmData::rscmdPp8() { return app().get<store::Connections>().dePp8.rscmdPp8(); }
