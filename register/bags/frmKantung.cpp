#include "register/bags/frmKantung.h"

#include <QHeaderView>
#include <exception>
#include <string>

#include "platform/forms/msgbox.h"
#include "register/store/store.h"

namespace {

// Places of the controls, in twips.
constexpr int kLabelLeft = 240;
constexpr int kBoxLeft = 2280;
constexpr int kBoxWidth = 1560;
constexpr int kBoxHeight = 315;
constexpr int kLine0Top = 240;
constexpr int kLine1Top = 720;
constexpr int kGridTop = 1200;
constexpr int kGridWidth = 4320;
constexpr int kGridHeight = 3120;
// Both columns alike, filling the grid beside a scroll bar.
constexpr int kColumnWidth = 1875;
constexpr int kFrameLeft = 4800;
constexpr int kFrameTop = 120;
constexpr int kFrameWidth = 1695;
constexpr int kFrameHeight = 2820;
constexpr int kButtonLeft = 120;
constexpr int kButtonTop = 240;
constexpr int kButtonWidth = 1455;
constexpr int kButtonHeight = 495;
constexpr int kButtonStep = 615;
constexpr int kClientWidth = 6735;
constexpr int kClientHeight = 4560;

constexpr int kShipmentNumberLength = 7;
constexpr int kBagField = 1;           // No_Kantung in pp8
constexpr int kShipmentBagField = 18;  // Jns_Pembayaran in data

store::Connections& connections(forms::AppContext& app) { return app.get<store::Connections>(); }

std::string numberCriterion(const QString& number) {
    return store::Criterion("No_Pengiriman", number.toStdString());
}

// A label of the window's two lines: sized to its caption and centred on the
// height of the box beside it.
void placeLabel(QLabel* label, const QString& caption, int boxTop) {
    label->setText(caption);
    label->setFont(forms::VbFont("MS Sans Serif", 9.75, true));
    label->adjustSize();
    const int boxMiddle = forms::Px(boxTop) + forms::Px(kBoxHeight) / 2;
    label->move(forms::Px(kLabelLeft), boxMiddle - label->height() / 2);
}

}  // namespace

frmKantung::frmKantung(forms::AppContext& app, QWidget* owner) : forms::Form(app, owner) {
    setWindowTitle("Input Nomor Kantung");
    setObjectName("frmKantung");
    forms::ClientSizeTw(this, kClientWidth, kClientHeight);

    lblFieldLabel = {new QLabel(this), new QLabel(this)};
    txtNo_Pengiriman = new forms::BoundTextBox(this);
    txtNo_Kantung = new forms::BoundTextBox(this);
    DataGrid1 = new forms::DataGrid(this);
    Frame1 = new QFrame(this);
    Command1 = new QPushButton(Frame1);
    Command2 = new QPushButton(Frame1);
    Command3 = new QPushButton(Frame1);
    Command4 = new QPushButton(Frame1);
    // Made last, so that once shown it lies in front of txtNo_Pengiriman.
    txtNo = new QLineEdit(this);

    lblFieldLabel[0]->setObjectName("lblFieldLabel_0");
    lblFieldLabel[1]->setObjectName("lblFieldLabel_1");
    txtNo_Pengiriman->setObjectName("txtNo_Pengiriman");
    txtNo_Kantung->setObjectName("txtNo_Kantung");
    DataGrid1->setObjectName("DataGrid1");
    Frame1->setObjectName("Frame1");
    Command1->setObjectName("Command1");
    Command2->setObjectName("Command2");
    Command3->setObjectName("Command3");
    Command4->setObjectName("Command4");
    txtNo->setObjectName("txtNo");

    placeLabel(lblFieldLabel[0], "No_Pengiriman:", kLine0Top);
    placeLabel(lblFieldLabel[1], "No_Kantung:", kLine1Top);
    for (QLabel* l : lblFieldLabel) l->setFocusPolicy(Qt::NoFocus);

    forms::PlaceTw(txtNo_Pengiriman, kBoxLeft, kLine0Top, kBoxWidth, kBoxHeight);
    txtNo_Pengiriman->setMaxLength(kShipmentNumberLength);
    txtNo_Pengiriman->setEnabled(false);

    forms::PlaceTw(txtNo_Kantung, kBoxLeft, kLine1Top, kBoxWidth, kBoxHeight);
    txtNo_Kantung->setEnabled(false);

    forms::PlaceTw(DataGrid1, kLabelLeft, kGridTop, kGridWidth, kGridHeight);
    DataGrid1->setCaption("Tabel No Kantung");
    DataGrid1->view()->horizontalHeader()->setDefaultSectionSize(forms::Px(kColumnWidth));

    const QString captions[] = {"Cari", "Simpan", "Edit", "Keluar"};
    QPushButton* buttons[] = {Command1, Command2, Command3, Command4};
    forms::PlaceTw(Frame1, kFrameLeft, kFrameTop, kFrameWidth, kFrameHeight);
    Frame1->setFrameShape(QFrame::Box);
    Frame1->setFrameShadow(QFrame::Sunken);
    Frame1->setFocusPolicy(Qt::NoFocus);
    for (int i = 0; i < 4; ++i) {
        buttons[i]->setText(captions[i]);
        buttons[i]->setAutoDefault(true);
        forms::PlaceTw(buttons[i], kButtonLeft, kButtonTop + i * kButtonStep, kButtonWidth,
                       kButtonHeight);
    }

    txtNo->setGeometry(txtNo_Pengiriman->geometry());
    txtNo->setMaxLength(kShipmentNumberLength);
    txtNo->hide();
    txtNo->raise();

    // Tab order: the boxes, the grid, the search box, the four buttons.
    setTabOrder(txtNo_Pengiriman, txtNo_Kantung);
    setTabOrder(txtNo_Kantung, DataGrid1);
    setTabOrder(DataGrid1, txtNo);
    setTabOrder(txtNo, Command1);
    setTabOrder(Command1, Command2);
    setTabOrder(Command2, Command3);
    setTabOrder(Command3, Command4);

    connect(Command1, &QPushButton::clicked, this, &frmKantung::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmKantung::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &frmKantung::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &frmKantung::Command4_Click);
    forms::OnKeyPress(txtNo, [this](int k) { txtNo_KeyPress(k); });
    forms::OnKeyPress(txtNo_Kantung, [this](int k) { txtNo_Kantung_KeyPress(k); });
}

// Opening the connection may fail; the caller that shows the window reports
// it. A failure of the first move is reported here and the window still opens.
void frmKantung::Form_Load() {
    data::Recordset& rs = connections(app()).dePp8.rscmdPp8();
    txtNo_Pengiriman->bind(rs, 0);
    txtNo_Kantung->bind(rs, kBagField);
    DataGrid1->bind(rs);
    try {
        rs.MoveFirst();
    } catch (const std::exception& e) {
        forms::ReportError(e);
    }
}

void frmKantung::Command1_Click() {
    txtNo->show();
    txtNo->setText(QString());
    txtNo->setFocus();
}

void frmKantung::txtNo_KeyPress(int keyAscii) {
    if (keyAscii != 13) return;
    const QString number = txtNo->text();
    if (number.size() != kShipmentNumberLength) {
        forms::MsgBox("No pengiriman harus 7 digit.", forms::vbInformation | forms::vbOKOnly,
                      "pesan");
        txtNo->setText(QString());
        txtNo->setFocus();
        return;
    }
    try {
        data::Recordset& rs = connections(app()).dePp8.rscmdPp8();
        rs.MoveFirst();
        rs.Find(numberCriterion(number));
        if (rs.Eof()) {
            forms::MsgBox("Data tidak ada.", forms::vbInformation | forms::vbOKOnly, "Pesan");
            rs.MoveFirst();
        }
    } catch (const std::exception& e) {
        forms::ReportError(e);
    }
}

void frmKantung::Command3_Click() {
    txtNo_Kantung->setEnabled(true);
    txtNo_Kantung->setText(QString());
    txtNo_Kantung->setFocus();
}

void frmKantung::txtNo_Kantung_KeyPress(int keyAscii) {
    if (keyAscii == 13) Command2->setFocus();
}

// The bag number goes into the bag row shown and, where the entry connection
// stands on that shipment's record (as right after its save), into the
// record's 19th field, left pending for the entry connection's next write.
// The entry connection is never moved to find the record: a record of
// another shipment must not receive the number.
void frmKantung::Command2_Click() {
    try {
        store::Connections& c = connections(app());
        data::Recordset& bags = c.dePp8.rscmdPp8();
        data::Recordset& shipments = c.deMasterData.rscmdData();
        const data::Value shown = bags.Field(0);
        if (shipments.position() && !data::isNull(shown) && shipments.Field(0) == shown)
            shipments.SetField(kShipmentBagField, data::text(txtNo_Kantung->text().toStdString()));
        bags.Update();
    } catch (const std::exception& e) {
        forms::ReportError(e);
        return;
    }
    txtNo_Kantung->setEnabled(false);
}

void frmKantung::Command4_Click() { Unload(); }
