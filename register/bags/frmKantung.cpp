#include "register/bags/frmKantung.h"

#include <QHeaderView>
#include <exception>
#include <limits>
#include <string>

#include "platform/forms/build.h"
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

store::Connections& connections(forms::AppContext& app) { return app.get<store::Connections>(); }

// A label of the window's two lines: sized to its caption and centred on the
// height of the box beside it.
QLabel* lineLabel(QWidget* window, const char* name, const QString& caption, int boxTop) {
    QLabel* label = forms::label(window, name, caption, forms::fontOf("MS Sans Serif", 9.75, true));
    label->adjustSize();
    const int boxMiddle = forms::Px(boxTop) + forms::Px(kBoxHeight) / 2;
    label->move(forms::Px(kLabelLeft), boxMiddle - label->height() / 2);
    return label;
}

}  // namespace

frmKantung::frmKantung(forms::AppContext& app, QWidget* owner) : forms::Form(app, owner) {
    setWindowTitle("Input Nomor Kantung");
    setObjectName("frmKantung");
    forms::ClientSizeTw(this, kClientWidth, kClientHeight);

    lblFieldLabel = {lineLabel(this, "lblFieldLabel_0", "No_Pengiriman:", kLine0Top),
                     lineLabel(this, "lblFieldLabel_1", "No_Kantung:", kLine1Top)};
    txtNo_Pengiriman = forms::control<forms::BoundTextBox>(this, "txtNo_Pengiriman");
    txtNo_Kantung = forms::control<forms::BoundTextBox>(this, "txtNo_Kantung");
    DataGrid1 = forms::control<forms::DataGrid>(this, "DataGrid1");
    Frame1 = forms::control<QFrame>(this, "Frame1");
    Command1 = forms::button(Frame1, "Command1", "Cari");
    Command2 = forms::button(Frame1, "Command2", "Simpan");
    Command3 = forms::button(Frame1, "Command3", "Edit");
    Command4 = forms::button(Frame1, "Command4", "Keluar");
    // Made last, so that once shown it lies in front of txtNo_Pengiriman.
    txtNo = forms::control<QLineEdit>(this, "txtNo");

    forms::PlaceTw(txtNo_Pengiriman, kBoxLeft, kLine0Top, kBoxWidth, kBoxHeight);
    txtNo_Pengiriman->setMaxLength(kShipmentNumberLength);
    txtNo_Pengiriman->setEnabled(false);

    forms::PlaceTw(txtNo_Kantung, kBoxLeft, kLine1Top, kBoxWidth, kBoxHeight);
    txtNo_Kantung->setEnabled(false);
    // A bag number of any length is shown and stored whole.
    txtNo_Kantung->setMaxLength(std::numeric_limits<int>::max());

    forms::PlaceTw(DataGrid1, kLabelLeft, kGridTop, kGridWidth, kGridHeight);
    DataGrid1->setCaption("Tabel No Kantung");
    DataGrid1->view()->horizontalHeader()->setDefaultSectionSize(forms::Px(kColumnWidth));

    QPushButton* buttons[] = {Command1, Command2, Command3, Command4};
    forms::PlaceTw(Frame1, kFrameLeft, kFrameTop, kFrameWidth, kFrameHeight);
    Frame1->setFrameShape(QFrame::Box);
    Frame1->setFrameShadow(QFrame::Sunken);
    Frame1->setFocusPolicy(Qt::NoFocus);
    for (int i = 0; i < 4; ++i)
        forms::PlaceTw(buttons[i], kButtonLeft, kButtonTop + i * kButtonStep, kButtonWidth,
                       kButtonHeight);

    txtNo->setGeometry(txtNo_Pengiriman->geometry());
    txtNo->setMaxLength(kShipmentNumberLength);
    txtNo->hide();
    txtNo->raise();

    // Tab order: the boxes, the grid, the search box, the four buttons.
    forms::tabOrder({txtNo_Pengiriman, txtNo_Kantung, DataGrid1, txtNo, Command1, Command2, Command3,
                     Command4});

    connect(Command1, &QPushButton::clicked, this, &frmKantung::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmKantung::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &frmKantung::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &frmKantung::Command4_Click);
    forms::OnKeyPress(txtNo, this, &frmKantung::txtNo_KeyPress);
    forms::OnKeyPress(txtNo_Kantung, this, &frmKantung::txtNo_Kantung_KeyPress);
}

// Opening the connection may fail; the caller that shows the window reports
// it. A failure of the first move is reported here and the window still opens.
void frmKantung::Form_Load() {
    dataaccess::Recordset& rs = connections(app()).dePp8.rscmdPp8();
    txtNo_Pengiriman->bind(rs, bag::No_Pengiriman);
    txtNo_Kantung->bind(rs, bag::No_Kantung);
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
    if (keyAscii != forms::kEnter) return;
    const QString number = txtNo->text();
    if (number.size() != kShipmentNumberLength) {
        forms::MsgBox("No pengiriman harus 7 digit.", forms::vbInformation | forms::vbOKOnly,
                      "pesan");
        txtNo->setText(QString());
        txtNo->setFocus();
        return;
    }
    try {
        dataaccess::Recordset& rs = connections(app()).dePp8.rscmdPp8();
        rs.MoveFirst();
        rs.Find(store::numberCriterion(number.toStdString()));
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

void frmKantung::txtNo_Kantung_KeyPress(int keyAscii) { forms::focusOnEnter(keyAscii, Command2); }

// The bag number goes into the bag row shown and, where the entry connection
// stands on that shipment's record (as right after its save), into the
// record's 19th field, left pending for the entry connection's next write.
// The entry connection is never moved to find the record: a record of
// another shipment must not receive the number.
void frmKantung::Command2_Click() {
    try {
        store::Connections& c = connections(app());
        dataaccess::Recordset& bags = c.dePp8.rscmdPp8();
        dataaccess::Recordset& shipments = c.deMasterData.rscmdData();
        const dataaccess::Value shown = bags.Field(bag::No_Pengiriman);
        const bool record = shipments.position() && !dataaccess::isNull(shown) &&
                            shipments.Field(shipment::No_Pengiriman) == shown;
        const bool recordPending = record && shipments.pending() != dataaccess::Recordset::Pending::None;
        const dataaccess::Value before = record ? shipments.Field(shipment::Jns_Pembayaran) : dataaccess::Value{};
        if (record)
            shipments.SetField(shipment::Jns_Pembayaran, dataaccess::text(txtNo_Kantung->text().toStdString()));
        try {
            bags.Update();
        } catch (const dataaccess::RowChanged&) {
            // Another program changed or removed the bag row: the shipment's
            // record gets no bag number either.
            if (record && !recordPending)
                shipments.CancelEdit();
            else if (record)
                shipments.SetField(shipment::Jns_Pembayaran, before);
            throw;
        }
    } catch (const std::exception& e) {
        forms::ReportError(e);
        return;
    }
    txtNo_Kantung->setEnabled(false);
}

void frmKantung::Command4_Click() { Unload(); }

void frmKantung::dropUnstoredBagNumber() { txtNo_Kantung->dropText(); }
