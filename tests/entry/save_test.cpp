// Saving a new shipment: the Enter chain's bag row, the stored rows, and the
// hand-over to the bag window.
#include <QClipboard>
#include <QSignalSpy>
#include <functional>

#include "tests/entry/fixture.h"

#include "platform/locale/locale.h"

namespace entry_tests {
namespace {

using testing_support::altKey;
using testing_support::click;
using testing_support::enter;
using testing_support::keys;
using testing_support::pump;

const QString kNumber = QStringLiteral("1034123");

std::string today() { return regional::today().toString(Qt::ISODate).toStdString(); }

class Save : public EntryWindow {
protected:
    // A bag row of another shipment that no save may touch.
    void SetUp() override {
        EntryWindow::SetUp();
        db.addBag("2350009", "5");
    }

    // A new run over a file holding only the other shipment's bag row.
    void fresh() {
        restart();
        db.exec("DELETE FROM data; DELETE FROM pp8;");
        db.addBag("2350009", "5");
    }

    // A new shipment under kNumber: "Kilat" picked, the number completed, Enter.
    void begin() {
        if (!w) open();
        boxes.clear();
        lookUp(kNumber, QStringLiteral("Kilat"));
        ASSERT_EQ(boxes.prompts(), "Data belum ada, silahkan kita lanjutkan ??");
        boxes.clear();
    }

    // Types into the box that has the focus, after checking it is the one
    // the chain should have reached, and presses Enter.
    void typeAndEnter(QWidget* expected, const QString& text) {
        ASSERT_EQ(QApplication::focusWidget(), expected)
            << "focus in " << testing_support::focusName().toStdString() << ", expected "
            << expected->objectName().toStdString();
        keys(expected, text);
        enter(expected);
    }

    // Clicks into a box and types there, as a clerk using the mouse.
    void typeInto(QLineEdit* box, const QString& text) {
        click(box);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        keys(box, text);
    }

    Rows shipmentRows() const { return db.query("SELECT * FROM data ORDER BY rowid"); }
    static std::vector<std::string> otherBag() { return {"2350009", "5", "text"}; }
};

// The whole chain from the number to "&Simpan", Enter alone.
TEST_F(Save, TheChainStoresTheShipmentAndHandsOverToTheBagWindow) {
    begin();
    typeAndEnter(w->txtNoLoket, QStringLiteral("L-12"));
    EXPECT_EQ(w->txtKantorAsal->text(), QStringLiteral("Wetankarsa"));
    EXPECT_FALSE(w->txtKantorAsal->isEnabled());
    EXPECT_EQ(bags().pending(), dataaccess::Recordset::Pending::NewRow) << "the bag row is begun";
    typeAndEnter(w->txtKantorTujuan, QStringLiteral("Bandung"));
    const std::vector<std::pair<QLineEdit*, QString>> people = {
        {w->txtNamaPeng, "Budi"},  {w->txtAlamatPeng, "Jl. Mawar 1"}, {w->txtKodePosPeng, "45571"},
        {w->txtKotaPeng, "Kuningan"}, {w->txtTelpPeng, "0232-1"},    {w->txtNamaPen, "Sari"},
        {w->txtAlamatPen, "Jl. Melati 2"}, {w->txtKodePosPen, "40111"}, {w->txtKotaPen, "Bandung"},
        {w->txtTelpPen, "022-2"}};
    for (const auto& [box, text] : people) typeAndEnter(box, text);
    typeAndEnter(w->txtBerat, QStringLiteral("2"));
    ASSERT_EQ(w->txtBiaya->text(), QStringLiteral("43900"));
    ASSERT_EQ(QApplication::focusWidget(), w->cmdSimpan);
    enter(w->cmdSimpan);

    EXPECT_EQ(boxes.count(), 0u) << boxes.prompts();
    EXPECT_EQ(shipmentRows(),
              (Rows{{"1034123", "L-12", "Wetankarsa", "Bandung", today(), "Budi", "Jl. Mawar 1", "45571", "Kuningan",
                     "0232-1", "Sari", "Jl. Melati 2", "40111", "Bandung", "022-2", "Kilat", "2", "43900",
                     "<null>"}}));
    EXPECT_EQ(bagRows(), (Rows{otherBag(), {"1034123", "0", "integer"}}));

    // The window after a save.
    EXPECT_EQ(look().fields, Look::Disabled);
    EXPECT_EQ(w->txtNamaPen->text(), QStringLiteral("Sari"));
    EXPECT_FALSE(w->cmdSimpan->isEnabled());
    EXPECT_FALSE(w->cmdHapus->isEnabled());
    EXPECT_TRUE(w->cmdRubah->isEnabled());
    EXPECT_TRUE(w->txtNoPengiriman->isEnabled());
    EXPECT_EQ(w->txtNoPengiriman->text(), kNumber);
    EXPECT_EQ(w->DataGrid1->model()->rowCount(), 1);
    EXPECT_EQ(w->txtNo->text(), kNumber);
    // The entry is over: another save stores nothing more.
    const std::size_t told = boxes.count();
    w->cmdSimpan_Click();
    EXPECT_EQ(boxes.count(), told) << boxes.prompts();
    EXPECT_EQ(db.count("data"), 1u);
    EXPECT_EQ(shipments().position(), std::optional<std::size_t>(0));
    EXPECT_EQ(bags().position(), std::optional<std::size_t>(1));

    frmKantung* bag = bagWindow();
    ASSERT_TRUE(bag);
    EXPECT_EQ(bag->parentWidget(), w);
    EXPECT_TRUE(QTest::qWaitForWindowActive(bag));
    EXPECT_EQ(bag->txtNo_Pengiriman->text(), kNumber);
    EXPECT_EQ(bag->txtNo_Kantung->text(), QStringLiteral("0"));
    EXPECT_TRUE(bag->txtNo->isEnabled());
    EXPECT_FALSE(bag->txtNo->isVisible());
    EXPECT_TRUE(bag->txtNo->text().isEmpty());
}

// What a save stores when the clerk left the chain somewhere.
TEST_F(Save, StoresTheControlsAsTheyStand) {
    struct Case {
        const char* name;
        std::function<void()> clerk;
        std::vector<std::pair<int, std::string>> differs;  // from a row of empty boxes
    };
    const std::vector<Case> cases = {
        {"every box empty", [] {}, {}},
        {"no Enter in the counter number",
         [this] {
             keys(w->txtNoLoket, QStringLiteral("L1"));
             typeInto(w->txtKantorAsal, QStringLiteral("Solo"));
         },
         {{1, "L1"}, {2, "Solo"}}},
        {"no Enter in the destination office",
         [this] {
             enter(w->txtNoLoket);
             keys(w->txtKantorTujuan, QStringLiteral("Bandung"));
             w->dtTanggal->setDate(QDate(2026, 3, 4));
         },
         {{2, "Wetankarsa"}, {3, "Bandung"}, {4, "2026-03-04"}}},
        {"no Enter in the weight",
         [this] {
             typeInto(w->txtBerat, QStringLiteral("2,5 kg"));
             typeInto(w->txtBiaya, QStringLiteral("5000"));
         },
         {{16, "2,5 kg"}, {17, "5000"}}},
        {"service typed after the fee",
         [this] {
             typeInto(w->txtBerat, QStringLiteral("2"));
             enter(w->txtBerat);
             QLineEdit* service = w->cboJenisPaket->lineEdit();
             typeInto(service, QStringLiteral("Paket X"));
         },
         {{15, "Paket X"}, {16, "2"}, {17, "43900"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        begin();
        c.clerk();
        click(w->cmdSimpan);
        EXPECT_EQ(boxes.count(), 0u) << boxes.prompts();
        std::vector<std::string> row(19, "");
        row[0] = "1034123";
        row[4] = today();
        row[15] = "Kilat";
        row[18] = "<null>";
        for (const auto& [pos, text] : c.differs) row[pos] = text;
        EXPECT_EQ(shipmentRows(), (Rows{row}));
        EXPECT_EQ(bagRows(), (Rows{otherBag(), {"1034123", "0", "integer"}}));
        ASSERT_TRUE(bagWindow());
        EXPECT_EQ(bagWindow()->txtNo_Pengiriman->text(), kNumber);
    }
}

TEST_F(Save, EnterTwiceInTheCounterNumberBeginsOneBagRow) {
    begin();
    enter(w->txtNoLoket);
    w->txtNoLoket->setFocus();
    enter(w->txtNoLoket);
    EXPECT_EQ(QApplication::focusWidget(), w->txtKantorTujuan);
    EXPECT_EQ(bags().rowCount(), 2u);
    click(w->cmdSimpan);
    EXPECT_EQ(bagRows(), (Rows{otherBag(), {"1034123", "0", "integer"}}));
}

TEST_F(Save, OneEntryStoresAtMostOneRow) {
    begin();
    // Alt+S stores the entry once; pressed again it reaches no button.
    QSignalSpy simpan(w->cmdSimpan, &QPushButton::clicked);
    altKey(w, 's');
    ASSERT_EQ(simpan.count(), 1);
    ASSERT_EQ(db.count("data"), 1u);
    EXPECT_FALSE(w->cmdSimpan->isEnabled());
    w->activateWindow();
    altKey(w, 's');
    EXPECT_EQ(simpan.count(), 1);
    EXPECT_EQ(db.count("data"), 1u);
    w->cmdSimpan_Click();  // the handler itself knows the entry is over
    EXPECT_EQ(db.count("data"), 1u);
    EXPECT_EQ(db.count("pp8"), 2u);

    // A found shipment is no new one either.
    lookUp(kNumber);
    ASSERT_TRUE(w->cmdHapus->isEnabled());
    w->cmdSimpan_Click();
    EXPECT_EQ(db.count("data"), 1u);
}

TEST_F(Save, BagWindowAlreadyOpenIsBroughtToTheNewBagRow) {
    for (const bool searched : {false, true}) {
        SCOPED_TRACE(searched ? "search box shown" : "search box hidden");
        fresh();
        open();
        frmKantung* bag = app->forms().Show<frmKantung>();  // as "No &Kantung" opens it
        ASSERT_TRUE(bag);
        if (searched) {
            click(bag->Command1);
            keys(bag->txtNo, QStringLiteral("abc"));
        }
        w->activateWindow();
        begin();
        click(w->cmdSimpan);
        EXPECT_EQ(bagWindow(), bag);
        EXPECT_EQ(bag->txtNo->isVisible(), searched);
        EXPECT_TRUE(bag->txtNo->isEnabled());
        EXPECT_TRUE(bag->txtNo->text().isEmpty());
        EXPECT_EQ(bag->txtNo_Pengiriman->text(), kNumber);
        EXPECT_EQ(bag->txtNo_Kantung->text(), QStringLiteral("0"));
        EXPECT_EQ(bags().position(), std::optional<std::size_t>(bags().rowCount() - 1));
    }
}

TEST_F(Save, NumberNotOfSevenCharactersIsRefused) {
    begin();
    enter(w->txtNoLoket);  // the bag row begun under the looked-up number
    QLineEdit* number = w->txtNoPengiriman;
    QTest::keyClick(number, Qt::Key_End);
    QTest::keyClick(number, Qt::Key_Backspace);
    pump();
    click(w->cmdSimpan);
    ASSERT_EQ(boxes.count(), 1u) << boxes.prompts();
    EXPECT_EQ(boxes.last().prompt, QStringLiteral("No pengiriman harus 7 digit. "));
    EXPECT_EQ(boxes.last().icon(), forms::vbInformation);
    EXPECT_EQ(boxes.last().title, QStringLiteral("Pesan"));
    EXPECT_EQ(db.count("data"), 0u);
    EXPECT_EQ(bagRows(), (Rows{otherBag()}));
    EXPECT_EQ(look().fields, Look::Mixed);  // all on but the origin office
    EXPECT_TRUE(w->cmdSimpan->isEnabled());

    // Completed again, under another number: both rows bear the stored one.
    keys(number, QStringLiteral("9"));
    click(w->cmdSimpan);
    EXPECT_EQ(dataRows(), (Rows{{"1034129", "", ""}}));
    EXPECT_EQ(bagRows(), (Rows{otherBag(), {"1034129", "0", "integer"}}));
}

// A save the file refuses stores nothing and keeps the entry for another try.
TEST_F(Save, RefusedShipmentIsKeptForTheNextTry) {
    std::optional<AsClerk> clerk;
    const std::vector<Refusal> causes = {
        {"a table that refuses new rows",
         [this] { refuse(db, "no_new_shipments", "BEFORE INSERT ON data"); },
         [this] { db.exec("DROP TRIGGER no_new_shipments"); }, QStringLiteral("no_new_shipments")},
        readOnlyFile(db, clerk),
    };
    for (const Refusal& c : causes) {
        SCOPED_TRACE(c.name);
        fresh();
        c.make();
        begin();
        typeAndEnter(w->txtNoLoket, QStringLiteral("L1"));
        typeAndEnter(w->txtKantorTujuan, QStringLiteral("Bandung"));
        click(w->cmdSimpan);
        ASSERT_EQ(boxes.count(), 1u);
        EXPECT_EQ(boxes.last().icon(), forms::vbCritical);
        EXPECT_NE(boxes.last().prompt.indexOf(c.says), -1) << boxes.prompts();
        EXPECT_EQ(db.count("data"), 0u);
        EXPECT_EQ(bagRows(), (Rows{otherBag()}));
        EXPECT_EQ(look().fields, Look::Mixed);  // all on but the origin office
        EXPECT_EQ(w->txtKantorTujuan->text(), QStringLiteral("Bandung"));
        EXPECT_TRUE(w->cmdSimpan->isEnabled());
        EXPECT_FALSE(bagWindow());
        // The unstored row is gone: no later move writes it.
        EXPECT_EQ(shipments().pending(), dataaccess::Recordset::Pending::None);
        EXPECT_EQ(shipments().rowCount(), 0u);

        c.remove();
        boxes.clear();
        click(w->cmdSimpan);
        EXPECT_EQ(boxes.count(), 0u) << boxes.prompts();
        EXPECT_EQ(dataRows(), (Rows{{"1034123", "L1", ""}}));
        EXPECT_EQ(bagRows(), (Rows{otherBag(), {"1034123", "0", "integer"}}));
        EXPECT_TRUE(bagWindow());
        EXPECT_FALSE(w->cmdSimpan->isEnabled());
    }
}

// A bag row begun for a shipment that is never stored leaves no trace, still
// pending or written already by the bag window's move.
TEST_F(Save, BagRowOfAnUnsavedEntryIsDropped) {
    struct Case {
        const char* name;
        std::function<void()> end;
    };
    const std::vector<Case> cases = {
        {"another absent number", [this] { lookUp(QStringLiteral("1034124")); }},
        {"a stored number", [this] { lookUp(QStringLiteral("2350001")); }},
        {"the close box", [this] { closeWindow(); }},
        {"Keluar", [this] {
             click(w->cmdKeluar);
             w = nullptr;
         }},
    };
    for (const bool written : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (written ? ", written by the bag window" : ", pending"));
            fresh();
            db.addShipment("2350001");
            begin();
            enter(w->txtNoLoket);
            ASSERT_EQ(bags().pending(), dataaccess::Recordset::Pending::NewRow) << "the bag row is begun";
            if (written) {
                // Opened from the menu beside the entry: its Load moves the cursor.
                ASSERT_TRUE(app->forms().Show<frmKantung>());
                pump();
                ASSERT_EQ(bagRows(), (Rows{otherBag(), {"1034123", "<null>", "null"}}));
                w->activateWindow();
                pump();
            }
            c.end();
            EXPECT_EQ(boxes.prompts().find("Cannot"), std::string::npos) << boxes.prompts();
            EXPECT_EQ(bags().pending(), dataaccess::Recordset::Pending::None);
            EXPECT_EQ(bags().rowCount(), 1u);
            // A later move of the bag cursor writes nothing of it.
            app->forms().Show<frmKantung>();
            pump();
            EXPECT_EQ(bagRows(), (Rows{otherBag()}));
        }
    }
    // The next entry begins a bag row of its own and stores only that, and
    // the bag search lands on it.
    if (!w) open();
    begin();
    enter(w->txtNoLoket);
    click(w->cmdSimpan);
    EXPECT_EQ(bagRows(), (Rows{otherBag(), {"1034123", "0", "integer"}}));
    frmKantung* bag = bagWindow();
    ASSERT_TRUE(bag);
    click(bag->Command1);
    keys(bag->txtNo, kNumber);
    enter(bag->txtNo);
    EXPECT_EQ(boxes.count(), 0u) << boxes.prompts();
    EXPECT_EQ(bags().position(), std::optional<std::size_t>(1));
    EXPECT_EQ(bag->txtNo_Kantung->text(), QStringLiteral("0"));
}

// A number stored already is refused: a second row under it could never be
// looked up. The clerk corrects it and saves.
TEST_F(Save, StoredNumberIsRefused) {
    db.addShipment("2350001");
    begin();
    typeAndEnter(w->txtNoLoket, QStringLiteral("L1"));
    QLineEdit* number = w->txtNoPengiriman;
    QTest::keyClick(number, Qt::Key_A, Qt::ControlModifier);
    keys(number, QStringLiteral("2350001"));
    click(w->cmdSimpan);
    ASSERT_EQ(boxes.count(), 1u) << boxes.prompts();
    EXPECT_EQ(boxes.last().prompt, QStringLiteral("Data sudah ada."));
    EXPECT_EQ(boxes.last().buttons(), forms::vbOKOnly);
    EXPECT_EQ(boxes.last().icon(), forms::vbInformation);
    EXPECT_EQ(boxes.last().title, QStringLiteral("Pesan"));
    EXPECT_EQ(dataRows(), (Rows{{"2350001", "", ""}}));
    EXPECT_EQ(bagRows(), (Rows{otherBag()}));
    EXPECT_TRUE(w->cmdSimpan->isEnabled());
    EXPECT_EQ(w->txtNoLoket->text(), QStringLiteral("L1"));
    EXPECT_FALSE(bagWindow());

    boxes.clear();
    QTest::keyClick(number, Qt::Key_A, Qt::ControlModifier);
    keys(number, QStringLiteral("1034124"));
    click(w->cmdSimpan);
    EXPECT_EQ(boxes.count(), 0u) << boxes.prompts();
    EXPECT_EQ(dataRows(), (Rows{{"2350001", "", ""}, {"1034124", "L1", ""}}));
    EXPECT_EQ(bagRows(), (Rows{otherBag(), {"1034124", "0", "integer"}}));
}

// The shipment row is stored but the file refuses its bag row: the clerk is
// told so, the boxes are locked on what is stored, and a second "&Simpan"
// writes the bag row alone.
TEST_F(Save, RefusedBagRowIsCompletedByASecondSave) {
    for (const bool counterEnter : {true, false}) {
        SCOPED_TRACE(counterEnter ? "bag row begun by the counter number" : "bag row begun by the save");
        fresh();
        refuse(db, "no_new_bags", "BEFORE INSERT ON pp8");
        begin();
        if (counterEnter) enter(w->txtNoLoket);
        typeInto(w->txtNamaPeng, QStringLiteral("Budi"));
        click(w->cmdSimpan);
        ASSERT_EQ(boxes.count(), 1u) << boxes.prompts();
        EXPECT_EQ(boxes.last().icon(), forms::vbCritical);
        EXPECT_NE(boxes.last().prompt.indexOf(QStringLiteral("1034123 is stored, but its bag row is not")), -1)
            << boxes.prompts();
        EXPECT_NE(boxes.last().prompt.indexOf(QStringLiteral("no_new_bags")), -1) << boxes.prompts();
        EXPECT_EQ(db.count("data"), 1u);
        EXPECT_EQ(bagRows(), (Rows{otherBag()}));
        EXPECT_EQ(look().fields, Look::Disabled);
        EXPECT_TRUE(w->cmdSimpan->isEnabled());
        // A correction can no longer be typed: it would be shown as stored.
        typeInto(w->txtNamaPeng, QStringLiteral("Budi Santoso"));
        EXPECT_EQ(w->txtNamaPeng->text(), QStringLiteral("Budi"));

        db.exec("DROP TRIGGER no_new_bags");
        boxes.clear();
        click(w->cmdSimpan);
        EXPECT_EQ(boxes.count(), 0u) << boxes.prompts();
        EXPECT_EQ(dataRows(), (Rows{{"1034123", "", "Budi"}}));
        EXPECT_EQ(bagRows(), (Rows{otherBag(), {"1034123", "0", "integer"}}));
        EXPECT_TRUE(bagWindow());
        EXPECT_FALSE(w->cmdSimpan->isEnabled());
        EXPECT_TRUE(w->cmdRubah->isEnabled());
        // What the window shows is the stored row.
        const Rows stored = db.query(
            "SELECT No_Pengiriman, No_Loket, Kantor_Asal, Kantor_Tujuan, Nm_Pengirim, Alm_Asal, Kode_Pos1, "
            "Kota_Asal, Tlp1, Nm_Penerima, Alm_Tujuan, Kode_pos2, Kota_Tujuan, Tlp2, Berat, Biaya, Jns_Paket, "
            "Tgl_Terima FROM data");
        QStringList shown = look().texts;
        shown.prepend(w->txtNoPengiriman->text());
        std::vector<std::string> texts;
        for (const QString& t : shown) texts.push_back(t.toStdString());
        EXPECT_EQ(Rows{texts}, stored);
    }
}

// A bag number of any length is kept whole: typed (pasted) after "Edit",
// stored by "Simpan", shown again after a lookup and stored once more.
TEST_F(Save, LongBagNumberIsKeptWhole) {
    QString typed;
    for (int i = 0; typed.size() < 40000; ++i) typed += QString::number(i % 10);
    const std::string whole = typed.toStdString();
    auto expectWhole = [&](const std::string& table, const std::string& field) {
        const Rows stored = db.query("SELECT " + field + " FROM " + table + " WHERE No_Pengiriman='1034123'");
        ASSERT_EQ(stored.size(), 1u) << table;
        EXPECT_EQ(stored[0][0].size(), whole.size()) << table;
        EXPECT_TRUE(stored[0][0] == whole) << table;
    };
    begin();
    click(w->cmdSimpan);
    frmKantung* bag = bagWindow();
    ASSERT_TRUE(bag);
    click(bag->Command3);
    QApplication::clipboard()->setText(typed);
    QTest::keyClick(bag->txtNo_Kantung, Qt::Key_V, Qt::ControlModifier);
    enter(bag->txtNo_Kantung);
    enter(bag->Command2);
    expectWhole("pp8", "No_Kantung");

    // The entry window's lookup writes the 19th field that "Simpan" left pending.
    w->activateWindow();
    lookUp(kNumber);
    expectWhole("data", "Jns_Pembayaran");

    // Found again by the bag window's search, it shows whole, and "Simpan"
    // without "Edit" stores it once more as it stands.
    click(bag->Command1);
    keys(bag->txtNo, kNumber);
    enter(bag->txtNo);
    EXPECT_TRUE(bag->txtNo_Kantung->text() == typed) << bag->txtNo_Kantung->text().size();
    click(bag->Command2);
    w->activateWindow();
    lookUp(kNumber);
    EXPECT_EQ(boxes.count(), 0u) << boxes.prompts();
    expectWhole("pp8", "No_Kantung");
    expectWhole("data", "Jns_Pembayaran");
}

TEST_F(Save, BagRowLeftByTheCursorIsStillTheOneCompleted) {
    begin();
    enter(w->txtNoLoket);
    // The bag window opened beside the entry moves to the first row, which
    // writes the begun row as it stands.
    frmKantung* bag = app->forms().Show<frmKantung>();
    ASSERT_TRUE(bag);
    ASSERT_EQ(bagRows(), (Rows{otherBag(), {"1034123", "<null>", "null"}}));
    ASSERT_EQ(bags().position(), std::optional<std::size_t>(0));
    click(w->cmdSimpan);
    EXPECT_EQ(bagRows(), (Rows{otherBag(), {"1034123", "0", "integer"}}));
    EXPECT_EQ(bag->txtNo_Kantung->text(), QStringLiteral("0"));
}

TEST_F(Save, EnterInTheOriginOfficeWritesThePendingBagRow) {
    begin();
    bags().MoveFirst();
    bags().SetField(1, dataaccess::text("44"));
    w->txtKantorAsal->setFocus();
    enter(w->txtKantorAsal);
    EXPECT_EQ(QApplication::focusWidget(), w->txtKantorTujuan);
    EXPECT_EQ(bagRows(), (Rows{{"2350009", "44", "text"}}));

    // Nothing pending: nothing written, only the focus moves.
    w->txtKantorAsal->setFocus();
    enter(w->txtKantorAsal);
    EXPECT_EQ(QApplication::focusWidget(), w->txtKantorTujuan);
    EXPECT_EQ(bagRows(), (Rows{{"2350009", "44", "text"}}));
    EXPECT_EQ(boxes.count(), 0u) << boxes.prompts();
}

TEST_F(Save, RefusedBagWritesLeaveFocusAndOriginOffice) {
    refuse(db, "bags_locked", "BEFORE UPDATE ON pp8");
    begin();
    bags().MoveFirst();
    bags().SetField(1, dataaccess::text("44"));

    // Enter in the origin office cannot write the pending bag row.
    keys(w->txtKantorAsal, QStringLiteral("Solo"));
    w->txtKantorAsal->setFocus();
    enter(w->txtKantorAsal);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().icon(), forms::vbCritical);
    EXPECT_EQ(QApplication::focusWidget(), w->txtKantorAsal);

    // Nor can Enter in the counter number begin a bag row after it.
    w->txtNoLoket->setFocus();
    enter(w->txtNoLoket);
    ASSERT_EQ(boxes.count(), 2u);
    EXPECT_EQ(bags().rowCount(), 1u) << "no bag row begun";
    EXPECT_EQ(bags().pending(), dataaccess::Recordset::Pending::Edit) << "the refused number stays pending";
    EXPECT_EQ(w->txtKantorAsal->text(), QStringLiteral("Solo"));
    EXPECT_TRUE(w->txtKantorAsal->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), w->txtNoLoket);

    // Once the file takes writes again, the same Enter begins the bag row.
    db.exec("DROP TRIGGER bags_locked");
    enter(w->txtNoLoket);
    EXPECT_EQ(boxes.count(), 2u) << boxes.prompts();
    EXPECT_EQ(bags().pending(), dataaccess::Recordset::Pending::NewRow);
    EXPECT_EQ(bagRows(), (Rows{{"2350009", "44", "text"}}));
}

TEST_F(Save, EnterInTheCounterNumberInChangeModeBeginsNoBagRow) {
    db.addShipment("2350001", "2026-01-02", {{2, "Solo"}});
    open();
    lookUp(QStringLiteral("2350001"));
    click(w->cmdRubah);
    const QString carried = w->txtNo->text();
    w->txtNoLoket->setFocus();
    enter(w->txtNoLoket);
    EXPECT_EQ(bags().pending(), dataaccess::Recordset::Pending::None);
    EXPECT_EQ(bags().rowCount(), 1u);
    EXPECT_EQ(w->txtNo->text(), carried);
    EXPECT_EQ(w->txtKantorAsal->text(), QStringLiteral("Wetankarsa"));
    EXPECT_FALSE(w->txtKantorAsal->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), w->txtKantorTujuan);
}

}  // namespace
}  // namespace entry_tests
