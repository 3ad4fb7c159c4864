// The entry window as the clerk meets it: start state, tab order, the field
// procedures, the service pick, the fee, the Enter chain and the exit.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QHeaderView>
#include <QTest>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/locale/locale.h"
#include "register/bags/frmKantung.h"
#include "register/connections_service.h"
#include "register/entry/frmData.h"
#include "register/store/store.h"
#include "tests/entry/fixture.h"
#include "tests/support/support.h"

// Readable failures for Qt texts.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace entry_tests {

using testing_support::enter;
using testing_support::focusName;
using testing_support::keys;
using testing_support::pump;

namespace {

// Every control that the procedures may switch, by name.
std::vector<QWidget*> switchable(frmData* w) {
    // The entry boxes plus ten named controls. states reports on each of these.
    std::vector<QWidget*> all;
    for (QLineEdit* b : entryBoxes(w)) all.push_back(b);
    for (QWidget* c : std::initializer_list<QWidget*>{
             w->dtTanggal, w->cboJenisPaket, w->txtNoPengiriman, w->cmdSimpan, w->cmdRubah,
             w->cmdHapus, w->cmdKeluar, w->cmdUpdate, w->DataGrid1, w->txtNo})
        all.push_back(c);
    return all;
}

// Name -> "enabled/visible" of every switchable control.
std::map<std::string, std::string> states(frmData* w) {
    // "on" or "off", with ",hidden" added when the control is not visible relative to w: a hidden
    // but enabled cmdUpdate reads "on,hidden". isVisibleTo makes the answer independent of whether
    // the window itself is shown.
    std::map<std::string, std::string> out;
    for (QWidget* c : switchable(w))
        out[c->objectName().toStdString()] = std::string(c->isEnabled() ? "on" : "off") +
                                              (c->isVisibleTo(w) ? "" : ",hidden");
    return out;
}

// Adds three shipments: one with most fields, one with only a service, one bare. It also adds a
// main form registered as the application's main window, so the exit has a window to return to.
class Window : public EntryWindow {
protected:
    void SetUp() override {
        EntryWindow::SetUp();
        db.addShipment("1034001", "2024-03-05",
                       {{1, "L1"}, {2, "Wetankarsa"}, {3, "Bandung"}, {15, "Kilat"}, {16, "2"}, {17, "43900"}});
        db.addShipment("2350002", "2025-11-30", {{15, "Biasa"}});
        db.addShipment("2350003");
        // Built against the same application object the entry window uses.
        main = std::make_unique<forms::Form>(*app, nullptr);
        main->setObjectName("main");
        app->forms().setMainWindow(main.get());
    }
    // The main window outlives the windows it owns and goes before the
    // application object.
    void TearDown() override {
        // Unloads every form still loaded and runs pending events, so their deletions finish
        // before the main window goes.
        for (forms::Form* f : app->forms().loaded()) f->Unload();
        pump();
        main.reset();
        EntryWindow::TearDown();
    }

    // Rewinds before searching, so a target earlier in the recordset is still found. Eof after
    // Find means the number is absent and fails the test.
    void moveTo(const std::string& number) {
        shipments().MoveFirst();
        shipments().Find("No_Pengiriman='" + number + "'");
        ASSERT_FALSE(shipments().Eof()) << number;
    }
    // Enter goes to whatever has the focus, as at the counter.
    void enterFocused() { enter(QApplication::focusWidget()); }
    // A box stands enabled for typing, as after a lookup that found nothing.
    void openFields(frmData* w) {
        // Enabled and empty, in that order, as after a lookup that found nothing.
        w->kolom_hidup();
        w->data_kosong();
    }

    std::unique_ptr<forms::Form> main;
};

// ---- start state, layout, tab order

TEST_F(Window, OpensInTheLoadState) {
    frmData* w = open();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), "Input Data Pengiriman");
    // The fixed client size of the window.
    EXPECT_EQ(w->size(), QSize(685, 483));
    EXPECT_EQ(focusName(), "cboJenisPaket");
    for (QLineEdit* b : entryBoxes(w)) {
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
        EXPECT_TRUE(b->text().isEmpty()) << b->objectName().toStdString();
    }
    EXPECT_FALSE(w->dtTanggal->isEnabled());
    // The picker starts on today, disabled, showing the regional short date.
    EXPECT_EQ(w->dtTanggal->Value(), regional::today());
    EXPECT_EQ(w->dtTanggal->text(), regional::shortDateText(regional::today()));
    EXPECT_TRUE(w->cboJenisPaket->isEnabled());
    EXPECT_TRUE(w->cboJenisPaket->currentText().isEmpty());
    EXPECT_FALSE(w->txtNoPengiriman->isEnabled());
    EXPECT_TRUE(w->txtNoPengiriman->text().isEmpty());
    EXPECT_FALSE(w->cmdSimpan->isEnabled());
    EXPECT_FALSE(w->cmdRubah->isEnabled());
    EXPECT_FALSE(w->cmdHapus->isEnabled());
    EXPECT_TRUE(w->cmdKeluar->isEnabled());
    EXPECT_FALSE(w->cmdUpdate->isVisible());
    EXPECT_FALSE(w->txtNo->isVisible());
    // Opening asks nothing.
    EXPECT_EQ(boxes.count(), 0u) << boxes.prompts();

    // The grid: every row, the 19 fields by name, equal widths, read-only.
    EXPECT_EQ(testing_support::gridCaption(w->DataGrid1), "Data Pengiriman");
    QAbstractItemModel* m = w->DataGrid1->view()->model();
    // The three shipments from SetUp.
    EXPECT_EQ(m->rowCount(), 3);
    ASSERT_EQ(m->columnCount(), 19);
    QHeaderView* h = w->DataGrid1->view()->horizontalHeader();
    for (int c = 0; c < 19; ++c) {
        // Headings follow store::dataFields order, and all columns share the first column's width.
        EXPECT_EQ(m->headerData(c, Qt::Horizontal).toString().toStdString(), store::dataFields()[c]);
        EXPECT_EQ(h->sectionSize(c), h->sectionSize(0));
    }
    EXPECT_EQ(m->headerData(12, Qt::Horizontal).toString(), "Kode_pos2");
    // Row 0 is 1034001. Its date, 2024-03-05, shows day first as 05/03/2024.
    EXPECT_EQ(m->data(m->index(0, 4)).toString(), "05/03/2024");
    EXPECT_EQ(w->DataGrid1->view()->editTriggers(), QAbstractItemView::NoEditTriggers);
}

TEST_F(Window, ControlsAsDeclared) {
    frmData* w = open();
    ASSERT_TRUE(w);
    QStringList items;
    for (int i = 0; i < w->cboJenisPaket->count(); ++i) items << w->cboJenisPaket->itemText(i);
    EXPECT_EQ(items, QStringList({"Kilat", "Biasa", "Optima"}));
    EXPECT_TRUE(w->cboJenisPaket->isEditable());
    EXPECT_EQ(w->cboJenisPaket->insertPolicy(), QComboBox::NoInsert);
    // Seven characters, the length of a shipment number such as 1034001.
    EXPECT_EQ(w->txtNoPengiriman->maxLength(), 7);
    // The entry boxes hold a stored value of any length.
    for (QLineEdit* b : entryBoxes(w))
        EXPECT_EQ(b->maxLength(), std::numeric_limits<int>::max()) << b->objectName().toStdString();
    EXPECT_EQ(w->cboJenisPaket->lineEdit()->maxLength(), std::numeric_limits<int>::max());

    const std::pair<QPushButton*, const char*> buttons[] = {
        {w->cmdSimpan, "&Simpan"}, {w->cmdRubah, "&Ubah"},    {w->cmdHapus, "&Hapus"},
        {w->cmdKeluar, "&Keluar"}, {w->cmdUpdate, "&Update"}};
    for (const auto& [b, caption] : buttons) {
        EXPECT_EQ(b->text(), caption);
        // Each button takes Enter when focused, but none is the window's default, so Enter
        // elsewhere does not press one.
        EXPECT_TRUE(b->autoDefault()) << caption;
        EXPECT_FALSE(b->isDefault()) << caption;
    }

    // "&Update" and txtNo lie exactly over "&Simpan" and the fee box, in front.
    EXPECT_EQ(w->cmdUpdate->geometry(), w->cmdSimpan->geometry());
    EXPECT_EQ(w->txtNo->geometry(), w->txtBiaya->geometry());
    w->cmdUpdate->show();
    // Once shown, the widget under Simpan's centre is Update, so Update lies in front.
    EXPECT_EQ(w->childAt(w->cmdSimpan->geometry().center()), w->cmdUpdate);

    // Captions: headings underlined in the larger face, the rest bold.
    EXPECT_EQ(w->lblDariPengirim->text(), "Dari (Pengirim) :");
    EXPECT_EQ(w->lblKepadaPenerima->text(), "Kepada (Penerima) :");
    const auto all = captions(w);
    // The 21 captions also listed with their places in the layout test.
    EXPECT_EQ(all.size(), 21u);
    for (const auto& [l, name] : all) {
        const QFont f = l->font();
        const bool heading = l == w->lblDariPengirim || l == w->lblKepadaPenerima;
        const std::string n = name.toStdString();
        EXPECT_EQ(l->objectName(), name);
        EXPECT_EQ(f.family(), heading ? "MS Sans Serif" : "Microsoft Sans Serif") << n;
        // Headings at 9.75 points, all other captions at 8.25.
        EXPECT_DOUBLE_EQ(f.pointSizeF(), heading ? 9.75 : 8.25) << n;
        EXPECT_TRUE(f.bold()) << n;
        EXPECT_EQ(f.underline(), heading) << n;
        EXPECT_FALSE(l->autoFillBackground()) << n;
    }
    for (QLabel* p : {w->Label1, w->Label3, w->Label4, w->Label5, w->Label6}) {
        EXPECT_TRUE(p->text().isEmpty());
        EXPECT_TRUE(p->autoFillBackground());
        EXPECT_EQ(p->palette().color(QPalette::Window), QColor(Qt::white)) << p->objectName().toStdString();
        EXPECT_EQ(p->frameShape(), QFrame::Box);
    }
    EXPECT_FALSE(w->Image1->pixmap().isNull());
    EXPECT_TRUE(w->Image1->hasScaledContents());
}

// At start only the service box, Keluar and the grid take focus, and the fourth Tab wraps back to
// the service box.
TEST_F(Window, TabReachesOnlyTheServiceBoxExitAndGridAtStart) {
    frmData* w = open();
    ASSERT_TRUE(w);
    ASSERT_EQ(focusName(), "cboJenisPaket");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(focusName(), "cmdKeluar");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), w->DataGrid1->view());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(focusName(), "cboJenisPaket");
}

TEST_F(Window, TabOrderWithEverythingOn) {
    frmData* w = open();
    ASSERT_TRUE(w);
    w->kolom_hidup();
    // Enables everything kolom_hidup leaves alone, so the walk shows the full order.
    for (QWidget* c : std::initializer_list<QWidget*>{w->txtNoPengiriman, w->cmdRubah, w->cmdHapus})
        c->setEnabled(true);
    w->cmdUpdate->show();
    w->txtKantorAsal->setFocus();
    pump();
    QStringList walked{focusName()};
    // At most 30 presses, stopping at 25 distinct steps. Repeats of the same name are collapsed,
    // so the picker's sections count once.
    for (int i = 0; i < 30 && walked.size() < 25; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* f = QApplication::focusWidget();
        const QString name = f == w->DataGrid1->view() ? QString("DataGrid1") : focusName();
        // Tab walks the picker's day, month and year before it leaves.
        if (name != walked.last()) walked << name;
    }
    EXPECT_EQ(walked, QStringList({"txtKantorAsal", "txtKantorTujuan", "txtNamaPeng", "txtAlamatPeng",
                                   "txtKodePosPeng", "txtKotaPeng", "txtTelpPeng", "txtNamaPen",
                                   "txtAlamatPen", "txtKodePosPen", "txtKotaPen", "txtTelpPen",
                                   "cboJenisPaket", "txtBerat", "txtBiaya", "cmdSimpan", "cmdRubah",
                                   "cmdHapus", "cmdKeluar", "txtNoPengiriman", "txtNoLoket", "DataGrid1",
                                   "cmdUpdate", "dtTanggal", "txtKantorAsal"}));
}

TEST_F(Window, StoreThatCannotBeOpenedKeepsTheWindowClosed) {
    // A folder that does not exist, so the store cannot open.
    forms::AppContext noStore(db.folder() + "/nowhere");
    store::ProvideConnections(noStore);
    boxes.attach(noStore);
    // The show fails and leaves nothing loaded. Exactly one critical box explains why.
    EXPECT_EQ(noStore.forms().Show<frmData>(nullptr), nullptr);
    EXPECT_EQ(noStore.forms().Loaded<frmData>(), nullptr);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().icon(), forms::vbCritical);
    EXPECT_FALSE(boxes.last().prompt.isEmpty());
}

// ---- the field procedures

TEST_F(Window, ProcedureStates) {
    frmData* w = open();
    ASSERT_TRUE(w);
    w->cmdRubah->setEnabled(true);
    w->cmdHapus->setEnabled(true);
    w->txtNoPengiriman->setEnabled(true);

    // Checks one snapshot against the expected entry, service-box and Simpan states, with Ubah and
    // Hapus always off.
    auto expectAll = [&](const std::map<std::string, std::string>& got, const std::string& entry,
                         const std::string& cbo, const std::string& simpan, const char* when) {
        SCOPED_TRACE(when);
        for (QLineEdit* b : entryBoxes(w)) EXPECT_EQ(got.at(b->objectName().toStdString()), entry);
        EXPECT_EQ(got.at("dtTanggal"), entry);
        EXPECT_EQ(got.at("cboJenisPaket"), cbo);
        EXPECT_EQ(got.at("cmdSimpan"), simpan);
        EXPECT_EQ(got.at("cmdRubah"), "off");
        EXPECT_EQ(got.at("cmdHapus"), "off");
        // Never touched by the four procedures.
        EXPECT_EQ(got.at("txtNoPengiriman"), "on");
        EXPECT_EQ(got.at("cmdKeluar"), "on");
        EXPECT_EQ(got.at("cmdUpdate"), "on,hidden");
        EXPECT_EQ(got.at("DataGrid1"), "on");
        EXPECT_EQ(got.at("txtNo"), "on,hidden");
    };

    // Disabling the service box first shows that kolom_mati does not touch it: it stays off here,
    // is turned on by kolom_hidup, and stays on through the later kolom_mati.
    w->cboJenisPaket->setEnabled(false);
    w->kolom_mati();
    const auto mati = states(w);
    expectAll(mati, "off", "off", "off", "kolom_mati leaves the service box");
    w->kolom_mati();
    // A second call changes nothing.
    EXPECT_EQ(states(w), mati);

    w->kolom_hidup();
    const auto hidup = states(w);
    expectAll(hidup, "on", "on", "on", "kolom_hidup");
    w->kolom_hidup();
    EXPECT_EQ(states(w), hidup);

    w->kolom_mati();
    expectAll(states(w), "off", "on", "off", "kolom_mati after kolom_hidup");
}

TEST_F(Window, DataKosongEmptiesOnlyTheEntryBoxes) {
    frmData* w = open();
    ASSERT_TRUE(w);
    w->kolom_hidup();
    for (QLineEdit* b : entryBoxes(w)) b->setText("x");
    w->txtNoPengiriman->setText("1034567");
    w->cboJenisPaket->setEditText("Biasa");
    w->dtTanggal->setValue(QDate(2020, 2, 29));
    // Kept so the test can show the bag-number box is not cleared.
    const QString bagNumber = w->txtNo->text();
    const auto before = states(w);

    w->data_kosong();
    for (QLineEdit* b : entryBoxes(w)) EXPECT_TRUE(b->text().isEmpty()) << b->objectName().toStdString();
    EXPECT_EQ(w->txtNoPengiriman->text(), "1034567");
    EXPECT_EQ(w->cboJenisPaket->currentText(), "Biasa");
    EXPECT_EQ(w->dtTanggal->Value(), QDate(2020, 2, 29));
    EXPECT_EQ(w->txtNo->text(), bagNumber);
    EXPECT_EQ(states(w), before);
}

TEST_F(Window, IsidataFillsTheBoxesFromTheCurrentRow) {
    std::vector<std::pair<int, std::string>> fields;
    // Every position from 1 to 17 except 4 gets the text "f" plus its position. Position 4 is the
    // date, passed separately.
    for (int pos = 1; pos <= 17; ++pos)
        if (pos != 4) fields.push_back({pos, "f" + std::to_string(pos)});
    // A later entry for position 15. The combo is expected to show "Ekspres", not "f15".
    fields.push_back({15, "Ekspres"});  // a service type outside the list
    db.addShipment("1034777", "2023-07-14", fields);
    // The bag number is stored on the row. The test checks it reaches only column 18 of the fourth
    // grid row.
    db.exec("UPDATE data SET Jns_Pembayaran='K-17' WHERE No_Pengiriman='1034777'");
    frmData* w = open();
    ASSERT_TRUE(w);
    w->txtNoPengiriman->setEnabled(true);
    w->txtNoPengiriman->setText("1034777");
    ASSERT_NO_FATAL_FAILURE(moveTo("1034777"));
    const auto before = states(w);

    // A successful fill asks nothing and leaves every control's state as it was.
    ASSERT_TRUE(w->isidata()) << boxes.prompts();
    EXPECT_EQ(boxes.count(), 0u);
    const std::vector<QLineEdit*> b = entryBoxes(w);
    // Record positions 1-3, 5-14, 16, 17 in box order.
    const int positions[15] = {1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16, 17};
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(b[i]->text().toStdString(), "f" + std::to_string(positions[i]))
            << b[i]->objectName().toStdString();
    EXPECT_EQ(w->dtTanggal->Value(), QDate(2023, 7, 14));
    EXPECT_EQ(w->cboJenisPaket->currentText(), "Ekspres");
    EXPECT_EQ(w->txtNoPengiriman->text(), "1034777");
    EXPECT_EQ(states(w), before);
    // The bag number shows in the grid alone.
    for (QLineEdit* box : w->findChildren<QLineEdit*>()) EXPECT_NE(box->text(), "K-17");
    QAbstractItemModel* m = w->DataGrid1->view()->model();
    EXPECT_EQ(m->data(m->index(3, 18)).toString(), "K-17");
}

TEST_F(Window, IsidataOnAListedServiceIsNoPick) {
    frmData* w = open();
    ASSERT_TRUE(w);
    w->txtNoPengiriman->setEnabled(true);
    w->txtNoPengiriman->setText("1034001");
    ASSERT_NO_FATAL_FAILURE(moveTo("1034001"));
    const auto before = states(w);
    ASSERT_TRUE(w->isidata());
    EXPECT_EQ(w->cboJenisPaket->currentText(), "Kilat");
    EXPECT_EQ(w->txtNoPengiriman->text(), "1034001");
    EXPECT_EQ(w->txtKantorTujuan->text(), "Bandung");
    EXPECT_EQ(states(w), before);
}

TEST_F(Window, IsidataStopsAtAFieldThatCannotBeConverted) {
    // Position 9 (Tlp1) is set NULL on the first shipment. The other two break position 4, the
    // date, once with text that is not a date and once with NULL.
    db.addShipment("2350010", "2022-01-01", {{1, "L9"}, {2, "Asal"}, {3, "Tujuan"}, {5, "Ani"}, {8, "Kota"}});
    db.exec("UPDATE data SET Tlp1=NULL WHERE No_Pengiriman='2350010'");
    db.addShipment("2350011", "2022-01-01", {{1, "L7"}, {3, "Tujuan"}});
    db.exec("UPDATE data SET Tgl_Terima='no date' WHERE No_Pengiriman='2350011'");
    db.addShipment("2350012", "2022-01-01", {{1, "L8"}});
    db.exec("UPDATE data SET Tgl_Terima=NULL WHERE No_Pengiriman='2350012'");
    frmData* w = open();
    ASSERT_TRUE(w);

    const struct {
        const char* number;
        int failing;         // record position that cannot be converted
        const char* names;   // the prompt names the field
    } cases[] = {{"2350010", 9, "Tlp1"}, {"2350011", 4, "Tgl_Terima"}, {"2350012", 4, "Tgl_Terima"}};
    const int positions[15] = {1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16, 17};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        for (QLineEdit* b : entryBoxes(w)) b->setText("old");
        w->cboJenisPaket->setEditText("old");
        w->dtTanggal->setValue(QDate(2000, 1, 1));
        // Cleared so the single box counted belongs to this case.
        boxes.clear();
        ASSERT_NO_FATAL_FAILURE(moveTo(c.number));

        EXPECT_FALSE(w->isidata());
        ASSERT_EQ(boxes.count(), 1u);
        EXPECT_EQ(boxes.last().icon(), forms::vbCritical);
        EXPECT_TRUE(boxes.last().prompt.contains(c.names)) << boxes.prompts();
        const std::vector<QLineEdit*> b = entryBoxes(w);
        for (int i = 0; i < 15; ++i)
            EXPECT_EQ(b[i]->text() == "old", positions[i] >= c.failing) << b[i]->objectName().toStdString();
        // The date at position 4 is written only when the failure comes later. The service at
        // position 15 is never reached in these cases.
        EXPECT_EQ(w->dtTanggal->Value(), c.failing > 4 ? QDate(2022, 1, 1) : QDate(2000, 1, 1));
        EXPECT_EQ(w->cboJenisPaket->currentText(), "old");
    }
}

// ---- service pick

TEST_F(Window, PickWritesThePrefixAndHandsOverToTheNumberBox) {
    frmData* w = open();
    ASSERT_TRUE(w);
    QComboBox* cbo = w->cboJenisPaket;

    // By keyboard: the arrow key picks the next entry.
    QTest::keyClick(cbo, Qt::Key_Down);
    pump();
    EXPECT_EQ(cbo->currentText(), "Kilat");
    EXPECT_EQ(w->txtNoPengiriman->text(), "1034");
    EXPECT_FALSE(cbo->isEnabled());
    EXPECT_TRUE(w->txtNoPengiriman->isEnabled());
    EXPECT_EQ(focusName(), "txtNoPengiriman");

    // A number typed after the prefix is replaced by the next pick.
    keys(w->txtNoPengiriman, "567");
    EXPECT_EQ(w->txtNoPengiriman->text(), "1034567");
    // Turns the fields on so the picks can be shown not to change them.
    w->kolom_hidup();
    const struct {
        int row;
        const char* prefix;
    } picks[] = {{1, "2350"}, {2, "2350"}, {0, "1034"}};
    for (const auto& p : picks) {
        // The previous pick disabled the combo, so it is turned on again before each round.
        cbo->setEnabled(true);
        cbo->setFocus();
        // From the list, by the mouse.
        cbo->showPopup();
        pump();
        QAbstractItemView* list = cbo->view();
        ASSERT_TRUE(list->isVisible());
        const QRect r = list->visualRect(list->model()->index(p.row, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
        pump(50);
        EXPECT_EQ(w->txtNoPengiriman->text(), p.prefix) << p.row;
        EXPECT_FALSE(cbo->isEnabled());
        EXPECT_EQ(focusName(), "txtNoPengiriman");
    }
    // Nothing else changed: the entry fields stay as kolom_hidup left them.
    EXPECT_TRUE(w->txtBerat->isEnabled());
    EXPECT_TRUE(w->txtBiaya->text().isEmpty());
}

TEST_F(Window, TextSetByCodeOrTypedIsNoPick) {
    frmData* w = open();
    ASSERT_TRUE(w);
    QComboBox* cbo = w->cboJenisPaket;
    // Text and index set by code do not count as a pick: the number stays 1034001 and the combo
    // stays enabled.
    w->txtNoPengiriman->setText("1034001");
    cbo->setEditText("Kilat");
    cbo->setCurrentIndex(1);
    cbo->setCurrentText("Optima");
    cbo->setEditText("Kilat");
    pump();
    // Leaving the box after a text set by code, or after typing a listed text.
    QTest::keyClick(cbo, Qt::Key_Tab);
    EXPECT_EQ(focusName(), "cmdKeluar");
    cbo->setFocus();
    cbo->lineEdit()->clear();
    // A listed name typed and confirmed with Enter is not a pick either.
    keys(cbo, "Biasa");
    enter(cbo);
    QTest::keyClick(cbo, Qt::Key_Tab);
    pump();
    EXPECT_EQ(cbo->currentText(), "Biasa");
    EXPECT_EQ(w->txtNoPengiriman->text(), "1034001");
    EXPECT_TRUE(cbo->isEnabled());
    EXPECT_FALSE(w->txtNoPengiriman->isEnabled());
    EXPECT_EQ(focusName(), "cmdKeluar");
}

// ---- the fee

TEST_F(Window, EnterInTheWeightBoxWritesTheFee) {
    frmData* w = open();
    ASSERT_TRUE(w);
    openFields(w);
    // "." is the decimal point whatever the regional settings; the fee text
    // takes their separator.
    const bool comma = QLocale::system().decimalPoint() == QLatin1String(",");
    const struct {
        const char* service;
        const char* weight;
        const char* fee;
        bool updateShown;
    } cases[] = {{"Kilat", "2", "43900", false},   {"Biasa", "4,5", "15600", false},
                 {"Optima", "35 kg", "64000", true}, {"Ekspres", "100", "376000", false},
                 {"Kilat", "", "3700", true},       {"Kilat", "-1", "-16400", false},
                 {"Kilat", "2.5", "53950", false},  {"Biasa", "4.5", "17350", true},
                 {"Optima", "45.5", "114400", false},
                 {"Kilat", "1.001", comma ? "23820,1" : "23820.1", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.service) + " " + c.weight);
        w->cmdUpdate->setVisible(c.updateShown);
        w->cboJenisPaket->setEditText(c.service);
        w->txtBiaya->setText("old");
        w->txtBerat->setText(c.weight);
        w->txtBerat->setFocus();
        // The weight text is left exactly as typed.
        enter(w->txtBerat);
        EXPECT_EQ(w->txtBiaya->text(), c.fee);
        EXPECT_EQ(w->txtBerat->text(), c.weight);
        // Enter moves to Simpan whether or not Update is shown in front.
        EXPECT_EQ(focusName(), "cmdSimpan");  // also behind "&Update"
    }
    EXPECT_EQ(boxes.count(), 0u) << boxes.prompts();
}

TEST_F(Window, WeightBelowTheMinimumIsRefused) {
    frmData* w = open();
    ASSERT_TRUE(w);
    openFields(w);
    w->cboJenisPaket->setEditText("Optima");
    w->txtBiaya->setText("40000");
    w->txtBerat->setFocus();
    // 29.9 is under the 30 kg minimum for Optima.
    keys(w->txtBerat, "29.9");
    enter(w->txtBerat);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().prompt, "Berat minimal 30 kg.");
    EXPECT_EQ(boxes.last().style, forms::vbOKOnly | forms::vbInformation);
    EXPECT_EQ(boxes.last().title, "Pesan");
    // The refusal clears both weight and fee and keeps focus in the weight box.
    EXPECT_TRUE(w->txtBerat->text().isEmpty());
    EXPECT_TRUE(w->txtBiaya->text().isEmpty());
    EXPECT_EQ(focusName(), "txtBerat");

    // The emptied box reads as 0: the same message again.
    enter(w->txtBerat);
    EXPECT_EQ(boxes.count(), 2u);
    EXPECT_EQ(focusName(), "txtBerat");
}

TEST_F(Window, WeightOrFeeBeyondRangeIsAFailedConversion) {
    frmData* w = open();
    ASSERT_TRUE(w);
    openFields(w);
    const struct {
        const char* service;
        QString weight;
    } cases[] = {{"Biasa", QString("1") + QString(400, '0')}, {"Kilat", QString("1") + QString(305, '0')}};
    for (const auto& c : cases) {
        boxes.clear();
        w->cboJenisPaket->setEditText(c.service);
        w->txtBiaya->setText("12100");
        w->txtBerat->setText(c.weight);
        w->txtBerat->setFocus();
        enter(w->txtBerat);
        ASSERT_EQ(boxes.count(), 1u) << c.service;
        EXPECT_EQ(boxes.last().icon(), forms::vbCritical);
        EXPECT_TRUE(boxes.last().prompt.startsWith("Overflow")) << boxes.prompts();
        // After the failure both boxes keep their text and focus stays in the weight box.
        EXPECT_EQ(w->txtBiaya->text(), "12100");
        EXPECT_EQ(w->txtBerat->text(), c.weight);
        EXPECT_EQ(focusName(), "txtBerat");
    }
}

TEST_F(Window, FeeStaysUntilTheNextEnter) {
    frmData* w = open();
    ASSERT_TRUE(w);
    openFields(w);
    w->cboJenisPaket->setEditText("Kilat");
    w->txtBerat->setFocus();
    // Enter with "2" for Kilat writes 43900.
    keys(w->txtBerat, "2");
    enter(w->txtBerat);
    ASSERT_EQ(w->txtBiaya->text(), "43900");

    w->txtBerat->setFocus();
    // The typed 5 follows the 2, making "25". Neither that nor the service change recomputes the
    // fee.
    keys(w->txtBerat, "5");
    w->cboJenisPaket->setEditText("Biasa");
    pump();
    EXPECT_EQ(w->txtBerat->text(), "25");
    EXPECT_EQ(w->txtBiaya->text(), "43900");

    // Enter in the fee box only moves on; the clerk's own fee stays.
    w->txtBiaya->setFocus();
    // Appending 0 turns 43900 into 439000, and Enter keeps it.
    keys(w->txtBiaya, "0");
    enter(w->txtBiaya);
    EXPECT_EQ(w->txtBiaya->text(), "439000");
    EXPECT_EQ(focusName(), "cmdSimpan");
}

// ---- the Enter chain

TEST_F(Window, EnterWalksANewShipmentToSimpan) {
    frmData* w = open();
    ASSERT_TRUE(w);
    // Kilat gives prefix 1034. With "123" typed, the number is 1034123, which is not stored.
    QTest::keyClick(w->cboJenisPaket, Qt::Key_Down);  // "Kilat"
    pump();
    ASSERT_EQ(focusName(), "txtNoPengiriman");
    keys(w->txtNoPengiriman, "123");

    QStringList walked;
    // The lookup asks the one question counted at the end and moves on to txtNoLoket.
    enterFocused();  // the lookup: not stored
    walked << focusName();
    // At most 20 steps. A weight of 2 is typed on reaching txtBerat, so Enter there writes the
    // Kilat fee 43900.
    for (int step = 0; step < 20 && focusName() != "cmdSimpan"; ++step) {
        if (focusName() == "txtBerat") keys(w->txtBerat, "2");
        enterFocused();
        walked << focusName();
    }
    EXPECT_EQ(walked, QStringList({"txtNoLoket", "txtKantorTujuan", "txtNamaPeng", "txtAlamatPeng",
                                   "txtKodePosPeng", "txtKotaPeng", "txtTelpPeng", "txtNamaPen",
                                   "txtAlamatPen", "txtKodePosPen", "txtKotaPen", "txtTelpPen",
                                   "txtBerat", "cmdSimpan"}));
    EXPECT_EQ(w->txtBiaya->text(), "43900");
    // The origin office is filled without being typed.
    EXPECT_EQ(w->txtKantorAsal->text(), "Wetankarsa");
    EXPECT_EQ(w->dtTanggal->Value(), regional::today());
    EXPECT_FALSE(w->dtTanggal->isEnabled());
    ASSERT_EQ(boxes.count(), 1u) << boxes.prompts();
    EXPECT_EQ(boxes.last().prompt, "Data belum ada, silahkan kita lanjutkan ??");
}

TEST_F(Window, OtherKeysAreTypedAndTheFocusStays) {
    frmData* w = open();
    ASSERT_TRUE(w);
    openFields(w);
    w->cboJenisPaket->setEditText("Kilat");
    for (QLineEdit* b : entryBoxes(w)) {
        b->setFocus();
        // Letters, a space, a digit, a point, a minus and a comma: none of them moves focus or
        // raises a box.
        keys(b, "a 1.-,x");
        EXPECT_EQ(focusName(), b->objectName());
        EXPECT_EQ(b->text(), "a 1.-,x");
    }
    EXPECT_EQ(boxes.count(), 0u) << boxes.prompts();
    EXPECT_TRUE(w->dtTanggal->isEnabled());
}

TEST_F(Window, EnterInTheDestinationBoxStampsToday) {
    frmData* w = open();
    ASSERT_TRUE(w);
    // A date the clerk picked in a new entry; an older shipment in change mode.
    openFields(w);
    w->dtTanggal->setFocus();
    // One step earlier, so the stamp to today is visible.
    QTest::keyClick(w->dtTanggal, Qt::Key_Down);  // the picker one step earlier
    pump();
    ASSERT_NE(w->dtTanggal->Value(), regional::today());
    w->txtKantorTujuan->setFocus();
    keys(w->txtKantorTujuan, "Bandung");
    enter(w->txtKantorTujuan);
    EXPECT_EQ(w->dtTanggal->Value(), regional::today());
    EXPECT_FALSE(w->dtTanggal->isEnabled());
    EXPECT_EQ(focusName(), "txtNamaPeng");
    EXPECT_EQ(w->txtKantorTujuan->text(), "Bandung");

    // In the second phase an older shipment is loaded in change mode. Its date 2024-03-05 is
    // replaced as well.
    ASSERT_NO_FATAL_FAILURE(moveTo("1034001"));
    ASSERT_TRUE(w->isidata());
    w->kolom_hidup();
    w->cmdUpdate->show();
    ASSERT_EQ(w->dtTanggal->Value(), QDate(2024, 3, 5));
    w->txtKantorTujuan->setFocus();
    enter(w->txtKantorTujuan);
    EXPECT_EQ(w->dtTanggal->Value(), regional::today());
    EXPECT_FALSE(w->dtTanggal->isEnabled());
    EXPECT_EQ(focusName(), "txtNamaPeng");
    EXPECT_EQ(boxes.count(), 0u) << boxes.prompts();
}

// ---- the exit

TEST_F(Window, KeluarClosesWithTheBagWindowAndReturnsToTheMainWindow) {
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
    frmData* w = open(main.get());
    ASSERT_TRUE(w);
    // The clerk leaves the grid on the second row and a half-typed entry.
    QTableView* grid = w->DataGrid1->view();
    // The second row becomes current, at recordset position 1.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(1, 0)).center());
    pump();
    ASSERT_EQ(shipments().position(), std::optional<std::size_t>(1));
    // A half-typed entry: the Kilat prefix plus "999".
    QTest::keyClick(w->cboJenisPaket, Qt::Key_Down);
    keys(w->txtNoPengiriman, "999");
    // The bag window is shown with the entry window as its owner.
    frmKantung* bag = app->forms().Show<frmKantung>(w);
    ASSERT_TRUE(bag);
    pump();
    // Snapshots to prove that leaving writes nothing.
    const auto dataRows = db.query("SELECT * FROM data");
    const auto bagRows = db.query("SELECT * FROM pp8");

    w->cmdKeluar->setFocus();
    testing_support::click(w->cmdKeluar);
    pump(50);
    EXPECT_EQ(app->forms().Loaded<frmData>(), nullptr);
    EXPECT_EQ(app->forms().Loaded<frmKantung>(), nullptr);
    EXPECT_TRUE(QTest::qWaitForWindowActive(main.get()));
    EXPECT_EQ(QApplication::activeWindow(), main.get());
    EXPECT_EQ(db.query("SELECT * FROM data"), dataRows);
    EXPECT_EQ(db.query("SELECT * FROM pp8"), bagRows);
    // Leaving keeps the recordset where the clerk left it.
    EXPECT_EQ(shipments().position(), std::optional<std::size_t>(1));

    // A fresh opening: the load state, the grid where the recordset was left.
    w = open(main.get());
    ASSERT_TRUE(w);
    EXPECT_EQ(focusName(), "cboJenisPaket");
    EXPECT_TRUE(w->txtNoPengiriman->text().isEmpty());
    EXPECT_FALSE(w->txtNoPengiriman->isEnabled());
    EXPECT_TRUE(w->cboJenisPaket->isEnabled());
    EXPECT_TRUE(w->cboJenisPaket->currentText().isEmpty());
    EXPECT_FALSE(w->txtBerat->isEnabled());
    // The new window's grid starts on that same row, 1.
    EXPECT_EQ(w->DataGrid1->view()->currentIndex().row(), 1);
    EXPECT_EQ(boxes.count(), 0u) << boxes.prompts();
}

TEST_F(Window, CloseBoxUnloadsWithoutShowingTheMainWindow) {
    frmData* w = open();
    ASSERT_TRUE(w);
    ASSERT_FALSE(main->isVisible());
    // The close box unloads the window but leaves the hidden main window hidden. Keluar, below,
    // shows it.
    w->close();
    pump();
    EXPECT_EQ(app->forms().Loaded<frmData>(), nullptr);
    EXPECT_FALSE(main->isVisible());

    w = open();
    ASSERT_TRUE(w);
    testing_support::click(w->cmdKeluar);
    pump();
    EXPECT_EQ(app->forms().Loaded<frmData>(), nullptr);
    EXPECT_TRUE(main->isVisible());
}

}  // namespace
}  // namespace entry_tests
