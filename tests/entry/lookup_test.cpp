// Lookup by shipment number, change mode and delete, as the clerk sees them
// and as the file holds them afterwards.
#include "tests/entry/fixture.h"

#include <QHeaderView>
#include <QSignalSpy>
#include <QWheelEvent>
#include <functional>

#include "platform/locale/locale.h"

namespace entry_tests {
namespace {

using testing_support::altKey;
using testing_support::click;
using testing_support::enter;
using testing_support::keys;
using testing_support::pump;

// Lookup adds nothing to EntryWindow; each of its tests stores its own rows and then opens the
// window itself.
class Lookup : public EntryWindow {};

// A stored shipment whose boxes all differ, so that a shown row is told apart.
void addFull(const TempDb& db, const std::string& number, const std::string& tag) {
    // Positions 1 to 17 other than 4 get the tag followed by the position, so tag "a" gives a1,
    // a2, a3, a5 and so on up to a17, and the date goes in as its own argument.
    std::vector<std::pair<int, std::string>> f;
    for (int pos = 1; pos <= 17; ++pos)
        if (pos != 4) f.push_back({pos, tag + std::to_string(pos)});
    db.addShipment(number, "2026-01-02", f);
}

TEST_F(Lookup, ShortNumberIsRefusedAndMovesNothing) {
    db.addShipment("1034567");
    db.addShipment("1034568");
    open();
    // The cursor lands on row 1, the zero-based second row, and the loop checks below that no
    // refused number moves it from there.
    lookUp(QStringLiteral("1034568"));  // the cursor on the second row
    // Field 18 is only set on the recordset and not written; the query after the loop shows that
    // refused lookups never write it out, because Jns_Pembayaran on rowid 2 stays null.
    shipments().SetField(18, dataaccess::text("17"));  // a bag number pending there
    // Four, five and six digits each fall short of the seven that the prompt asks for, and every
    // one of them must take the same refusal path.
    for (const QString& typed : {QStringLiteral("1034"), QStringLiteral("10345"), QStringLiteral("103456")}) {
        SCOPED_TRACE(typed.toStdString());
        boxes.clear();
        w->txtNoPengiriman->setFocus();
        const Look before = look();
        // Ctrl+A selects the number already in the box, so the typed digits replace it rather than
        // add to it.
        QTest::keyClick(w->txtNoPengiriman, Qt::Key_A, Qt::ControlModifier);
        keys(w->txtNoPengiriman, typed);
        // Typing changes nothing that look() records besides the focus, since the number box is
        // not one of its texts; the refusal must leave everything else exactly as it was before.
        Look expected = before;
        expected.focus = w->txtNoPengiriman;
        enter(w->txtNoPengiriman);
        ASSERT_EQ(boxes.count(), 1u) << boxes.prompts();
        EXPECT_EQ(boxes.last().prompt, QStringLiteral("No pengiriman harus 7 digit. "));
        EXPECT_EQ(boxes.last().buttons(), forms::vbOKOnly);
        EXPECT_EQ(boxes.last().icon(), forms::vbInformation);
        EXPECT_EQ(boxes.last().title, QStringLiteral("Pesan"));
        EXPECT_EQ(look(), expected) << describe(look());
        EXPECT_EQ(shipments().position(), std::optional<std::size_t>(1));
    }
    EXPECT_EQ(db.query("SELECT Jns_Pembayaran FROM data WHERE rowid=2"), (Rows{{"<null>"}}));
}

TEST_F(Lookup, AbsentNumberOpensANewShipment) {
    addFull(db, "2350001", "a");
    open();
    lookUp(QStringLiteral("2350001"));  // fills the boxes, which the next lookup empties
    ASSERT_EQ(w->txtNamaPeng->text(), QStringLiteral("a5"));
    boxes.clear();
    const Look before = look();
    // The number is absent, so the answer is a single OK-only box, and then the fields open empty
    // for a new shipment with the focus in the counter-number box.
    lookUp(QStringLiteral("2350009"));
    ASSERT_EQ(boxes.count(), 1u) << boxes.prompts();
    EXPECT_EQ(boxes.last().prompt, QStringLiteral("Data belum ada, silahkan kita lanjutkan ??"));
    EXPECT_EQ(boxes.last().style, forms::vbOKOnly);
    EXPECT_EQ(boxes.last().title, QStringLiteral("prjTarvo"));

    Look expected = before;
    expected.fields = Look::Enabled;
    expected.cbo = expected.simpan = true;
    expected.rubah = expected.hapus = false;
    expected.focus = w->txtNoLoket;
    // Only the fifteen entry boxes are emptied; the last two texts, the service type and the date,
    // keep the values they had.
    for (int i = 0; i < 15; ++i) expected.texts[i].clear();
    EXPECT_EQ(look(), expected) << describe(look());
    EXPECT_EQ(w->txtNoPengiriman->text(), QStringLiteral("2350009"));
    // The cursor stands past the last row, because the new shipment is not a stored row yet.
    EXPECT_TRUE(shipments().Eof());
    // The lookup itself begins no bag row; Enter in the counter-number box is what begins one.
    EXPECT_EQ(bags().pending(), dataaccess::Recordset::Pending::None) << "no bag row begun yet";
    EXPECT_TRUE(enterBeginsBagRow());
}

TEST_F(Lookup, EmptyTableTakesTheAbsentPath) {
    open();
    // With no rows at all, the lookup takes the same absent path as a number missing from a filled
    // table.
    lookUp(QStringLiteral("1034000"));
    EXPECT_EQ(boxes.prompts(), "Data belum ada, silahkan kita lanjutkan ??");
    EXPECT_TRUE(enterBeginsBagRow());
}

TEST_F(Lookup, FoundShipmentIsShownAndOffered) {
    addFull(db, "2350001", "a");
    open();
    pick(QStringLiteral("Biasa"));
    const Look before = look();
    lookUp(QStringLiteral("2350001"));
    EXPECT_EQ(boxes.count(), 0u) << boxes.prompts();
    Look expected = before;
    expected.rubah = expected.hapus = true;
    expected.focus = w->txtNoPengiriman;
    expected.texts.clear();
    // The boxes show positions 1 to 17 in order, leaving out 4, which is never stored, and 15,
    // which the service list shows after them; the date comes last.
    for (int pos = 1; pos <= 17; ++pos)
        if (pos != 4 && pos != 15) expected.texts << QStringLiteral("a%1").arg(pos);
    expected.texts << QStringLiteral("a15") << QStringLiteral("2026-01-02");
    EXPECT_EQ(look(), expected) << describe(look());
    EXPECT_EQ(w->txtNoPengiriman->text(), QStringLiteral("2350001"));
    // A found shipment does not count as a new entry, so Enter in the counter-number box must not
    // begin a bag row.
    EXPECT_FALSE(enterBeginsBagRow()) << "a stored shipment is no new one";
}

// Which row a typed number reaches: the first in recordset order holding
// exactly that text, apostrophes and all.
TEST_F(Lookup, NumberIsMatchedWholeAndFirstRowWins) {
    struct Case {
        std::vector<std::string> stored;
        QString typed;
        int shown;  // index into stored, -1: not found
    };
    // With two equal rows the first one is shown, and with another row stored before them the
    // match is index 1. An apostrophe matches only itself, a quote-laden text finds nothing, and a
    // difference in letter case is a miss.
    const std::vector<Case> cases = {
        {{"1034567", "1034567"}, "1034567", 0},
        {{"1034000", "1034567", "1034567"}, "1034567", 1},
        {{"1034A'7"}, "1034A'7", 0},
        {{"1034AB7"}, "1034A'7", -1},
        {{"1034567"}, "x' OR '", -1},
        {{"ABCDEFG"}, "ABCDEFG", 0},
        {{"abcdefg"}, "ABCDEFG", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // restart closes the window and starts again over the same file, so each case sees only
        // the rows it stores itself.
        restart();
        db.exec("DELETE FROM data");
        for (std::size_t i = 0; i < c.stored.size(); ++i)
            db.addShipment(c.stored[i], "2026-01-02", {{1, "row" + std::to_string(i)}});
        open();
        boxes.clear();
        lookUp(c.typed);
        if (c.shown < 0) {
            EXPECT_EQ(boxes.prompts(), "Data belum ada, silahkan kita lanjutkan ??");
        } else {
            EXPECT_EQ(boxes.count(), 0u) << boxes.prompts();
            EXPECT_EQ(w->txtNoLoket->text().toStdString(), "row" + std::to_string(c.shown));
            EXPECT_EQ(shipments().position(), std::optional<std::size_t>(c.shown));
        }
    }
}

TEST_F(Lookup, LookupWritesWhatWasPendingOnTheRowItLeaves) {
    db.addShipment("2350001");
    db.addShipment("2350002");
    open();
    lookUp(QStringLiteral("2350001"));
    // The value left pending on row 1 is written out only when the next lookup leaves that row;
    // row 2 keeps its null.
    shipments().SetField(18, dataaccess::text("17"));
    lookUp(QStringLiteral("2350002"));
    EXPECT_EQ(db.query("SELECT Jns_Pembayaran FROM data ORDER BY rowid"), (Rows{{"17"}, {"<null>"}}));
}

// A row that isidata cannot show, looked up after a complete one: no
// shipment is looked up, and no box keeps a value of the one before.
TEST_F(Lookup, UnconvertibleRowLeavesNoShipmentLookedUp) {
    addFull(db, "2350001", "a");
    // Each case spoils one column of its own x-tagged copy, either with a null destination office,
    // a null weight or a date text that is no date, and the error prompt must name that column.
    const struct {
        const char* number;
        const char* broken;
        const char* names;
    } cases[] = {{"2350002", "UPDATE data SET Kantor_Tujuan=NULL WHERE No_Pengiriman='2350002'", "Kantor_Tujuan"},
                 {"2350003", "UPDATE data SET Berat=NULL WHERE No_Pengiriman='2350003'", "Berat"},
                 {"2350004", "UPDATE data SET Tgl_Terima='no date' WHERE No_Pengiriman='2350004'", "Tgl_Terima"}};
    for (const auto& c : cases) {
        addFull(db, c.number, "x");
        db.exec(c.broken);
    }
    open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        // Looking up the complete shipment first fills every box with a-values and enables Hapus,
        // so the checks below notice anything it leaves behind.
        lookUp(QStringLiteral("2350001"));
        ASSERT_TRUE(w->cmdHapus->isEnabled());
        boxes.clear();
        lookUp(QString::fromLatin1(c.number));
        ASSERT_EQ(boxes.count(), 1u) << boxes.prompts();
        EXPECT_EQ(boxes.last().icon(), forms::vbCritical);
        EXPECT_NE(boxes.last().prompt.indexOf(QLatin1String(c.names)), -1) << boxes.prompts();
        EXPECT_FALSE(w->cmdRubah->isEnabled());
        EXPECT_FALSE(w->cmdHapus->isEnabled());
        // No text may begin with "a", the complete shipment's tag, and the date picker falls back
        // to today.
        for (const QString& t : look().texts) EXPECT_FALSE(t.startsWith(QLatin1Char('a'))) << t.toStdString();
        EXPECT_EQ(w->dtTanggal->date(), regional::today());
    }
}

// The focus arriving in the grid chooses no row; the wheel over the service
// box is no pick; the headings keep their face whatever line is marked.
TEST_F(Lookup, GridAndServiceBoxMoveNothingByThemselves) {
    addFull(db, "2350001", "a");
    db.addShipment("2350002", "2026-01-02", {{15, "Biasa"}});
    open();
    // The absent number puts the focus in the counter-number box and leaves the cursor at Eof.
    lookUp(QStringLiteral("2350009"));
    ASSERT_EQ(QApplication::focusWidget(), w->txtNoLoket);
    // Tab moves the focus from the counter-number box into the grid; arriving there must not take
    // the cursor off Eof.
    QTest::keyClick(w->txtNoLoket, Qt::Key_Tab);
    pump();
    ASSERT_EQ(QApplication::focusWidget(), w->DataGrid1->view());
    EXPECT_TRUE(shipments().Eof());
    clickLine(w->DataGrid1, 1);
    ASSERT_EQ(shipments().position(), std::optional<std::size_t>(1));
    QHeaderView* headings = w->DataGrid1->view()->horizontalHeader();
    // The headings are grabbed with a line marked and again after the selection is cleared, and
    // the two images must be equal pixel for pixel.
    const QImage marked = headings->grab().toImage();
    w->DataGrid1->view()->selectionModel()->clearSelection();
    EXPECT_EQ(marked, headings->grab().toImage());

    // Shipment 2350002 stores "Biasa" at position 15, the service type, so the list starts on an
    // entry it holds and a wheel turn would have somewhere to go.
    lookUp(QStringLiteral("2350002"));
    click(w->cmdRubah);
    w->txtNoLoket->setFocus();
    const Look before = look();
    const QString number = w->txtNoPengiriman->text();
    QComboBox* service = w->cboJenisPaket;
    // The events are one turn up and then two down; each would step the list by one entry if the
    // wheel picked, yet none of them may change the look or the number.
    for (const int delta : {120, -120, -120}) {
        const QPointF at = QPointF(service->rect().center());
        QWheelEvent turn(at, service->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                         Qt::NoScrollPhase, false);
        QApplication::sendEvent(service, &turn);
        pump();
    }
    EXPECT_EQ(look(), before) << describe(look());
    EXPECT_EQ(w->txtNoPengiriman->text(), number);
}

// Values beyond the toolkit's usual box limit, and bytes that are no UTF-8,
// come back from a lookup, "&Ubah" and "&Update" as they were stored.
TEST_F(Lookup, StoredValuesSurviveAnUpdateWhole) {
    std::string longText;
    while (longText.size() < 100000) longText += "Jl. Mawar " + std::to_string(longText.size()) + "; ";
    // The loop overshoots, so resize trims the text to exactly 100000 characters.
    longText.resize(100000);
    // Position 5 feeds the sender's name box and position 9 the sender's phone box, which the
    // edits below rewrite.
    db.addShipment("2350001", "2026-01-02", {{5, longText}, {9, "0232"}});
    // Two columns get bytes that are no valid UTF-8, stored as text; their hex form is kept so
    // that it can be compared after the update.
    db.exec("UPDATE data SET Alm_Asal=CAST(X'4AFF6C2EC3' AS TEXT), Kota_Tujuan=CAST(X'80' AS TEXT)");
    const Rows stored = db.query("SELECT hex(Alm_Asal), hex(Kota_Tujuan) FROM data");
    open();
    lookUp(QStringLiteral("2350001"));
    EXPECT_EQ(w->txtNamaPeng->text().toStdString(), longText);
    click(w->cmdRubah);
    QTest::keyClick(w->txtNamaPeng, Qt::Key_End);
    keys(w->txtNamaPeng, QStringLiteral("!"));
    QTest::keyClick(w->txtTelpPeng, Qt::Key_A, Qt::ControlModifier);
    keys(w->txtTelpPeng, QStringLiteral("0232-9"));
    click(w->cmdUpdate);
    EXPECT_EQ(boxes.count(), 0u) << boxes.prompts();
    // The SQL comparison gives 1 only if the stored name is the whole long text followed by "!",
    // and the phone reads back as "0232-9".
    EXPECT_EQ(db.query("SELECT Nm_Pengirim = '" + longText + "!', Tlp1 FROM data"), (Rows{{"1", "0232-9"}}));
    // The update rewrote the row, yet the two columns with bytes that are no UTF-8 must keep their
    // exact bytes.
    EXPECT_EQ(db.query("SELECT hex(Alm_Asal), hex(Kota_Tujuan) FROM data"), stored);

    lookUp(QStringLiteral("2350001"));
    // The stored name has 100000 characters plus the "!" typed at the end, which makes 100001.
    EXPECT_EQ(w->txtNamaPeng->text().size(), 100001);
}

// Its SetUp stores an a-shipment and a b-shipment and looks up the first, so every ChangeMode test
// starts on a found shipment with Ubah and Hapus enabled.
class ChangeMode : public EntryWindow {
protected:
    void SetUp() override {
        EntryWindow::SetUp();
        addFull(db, "2350001", "a");
        addFull(db, "2350002", "b");
        open();
        lookUp(QStringLiteral("2350001"));
    }
};

TEST_F(ChangeMode, UbahOpensTheFieldsUnderUpdate) {
    w->txtNoPengiriman->setFocus();
    const Look before = look();
    // press keeps the focus in the number box, so the expected look differs from the earlier one
    // only in the buttons and fields that change mode switches.
    press(w->cmdRubah);
    Look expected = before;
    expected.fields = Look::Enabled;
    expected.cbo = expected.simpan = expected.update = true;
    expected.rubah = expected.hapus = false;
    EXPECT_EQ(look(), expected) << describe(look());
    // A click where "&Simpan" stands reaches "&Update", which lies over it.
    EXPECT_EQ(w->childAt(w->cmdSimpan->geometry().center()), w->cmdUpdate);
}

TEST_F(ChangeMode, UpdateStoresTheEditedBoxesAndEndsIt) {
    click(w->cmdRubah);
    QTest::keyClick(w->txtNamaPeng, Qt::Key_A, Qt::ControlModifier);
    keys(w->txtNamaPeng, QStringLiteral("Siti"));
    QTest::keyClick(w->txtBiaya, Qt::Key_A, Qt::ControlModifier);
    keys(w->txtBiaya, QStringLiteral("9000"));
    // The focus goes back to the number box before the snapshot, so that press leaves it there and
    // only the mode controls differ.
    w->txtNoPengiriman->setFocus();
    const Look before = look();
    press(w->cmdUpdate);

    Look expected = before;
    expected.fields = Look::Disabled;
    expected.simpan = expected.update = false;
    expected.rubah = expected.hapus = true;
    EXPECT_EQ(look(), expected) << describe(look());
    EXPECT_EQ(shipments().position(), std::optional<std::size_t>(0));
    // Only the two edited columns change. The second row still reads b5 and b17, and the Biaya
    // column of that row holds position 17.
    EXPECT_EQ(db.query("SELECT Nm_Pengirim, Biaya, Kantor_Asal, Tgl_Terima, Jns_Paket FROM data ORDER BY rowid"),
              (Rows{{"Siti", "9000", "a2", "2026-01-02", "a15"}, {"b5", "b17", "b2", "2026-01-02", "b15"}}));
    // Grid column 5 shows the new name, which means the grid was refreshed from the written row.
    EXPECT_EQ(w->DataGrid1->model()->index(0, 5).data().toString(), QStringLiteral("Siti"));

    // Another day's session: the change is what the lookup shows.
    closeWindow();
    open();
    lookUp(QStringLiteral("2350001"));
    EXPECT_EQ(w->txtNamaPeng->text(), QStringLiteral("Siti"));
    EXPECT_EQ(w->txtBiaya->text(), QStringLiteral("9000"));
}

TEST_F(ChangeMode, DateStampInChangeModeIsStored) {
    click(w->cmdRubah);
    // Enter in the destination-office box sets today's date in the picker, and Update must store
    // it in place of 2026-01-02.
    enter(w->txtKantorTujuan);
    click(w->cmdUpdate);
    EXPECT_EQ(db.query("SELECT Tgl_Terima FROM data WHERE rowid=1"),
              (Rows{{regional::today().toString(Qt::ISODate).toStdString()}}));
}

TEST_F(ChangeMode, UpdateWritesWhatTheBagWindowLeftPending) {
    click(w->cmdRubah);
    // The value is set the way the bag window would leave it, and Update must write it along with
    // the edited row.
    shipments().SetField(18, dataaccess::text("33"));
    click(w->cmdUpdate);
    EXPECT_EQ(db.query("SELECT Jns_Pembayaran FROM data WHERE rowid=1"), (Rows{{"33"}}));
}

TEST_F(ChangeMode, AccessKeyUChoosesTheShownButton) {
    // Outside change mode the first Alt+U acts as Ubah and opens the fields; inside it the second
    // Alt+U acts as Update and closes them again.
    altKey(w, 'u');
    EXPECT_TRUE(w->cmdUpdate->isVisible()) << "Alt+U outside change mode is \"&Ubah\"";
    EXPECT_TRUE(w->txtNamaPeng->isEnabled());
    altKey(w, 'u');
    EXPECT_FALSE(w->cmdUpdate->isVisible()) << "Alt+U in change mode is \"&Update\"";
    EXPECT_FALSE(w->txtNamaPeng->isEnabled());
    EXPECT_TRUE(w->cmdRubah->isEnabled());
}

TEST_F(ChangeMode, SimpanBehindUpdateStoresNothing) {
    click(w->cmdRubah);
    const Rows stored = db.query("SELECT * FROM data ORDER BY rowid");
    const Look before = look();
    // Alt+S reaches "&Simpan", hidden as it is, and stores nothing.
    QSignalSpy simpan(w->cmdSimpan, &QPushButton::clicked);
    // The clicked signal fires once even though the button is hidden, yet the data, the bag table
    // and the look must all stay as they were.
    altKey(w, 's');
    EXPECT_EQ(simpan.count(), 1);
    EXPECT_EQ(boxes.count(), 0u) << boxes.prompts();
    EXPECT_EQ(db.query("SELECT * FROM data ORDER BY rowid"), stored);
    EXPECT_EQ(db.count("pp8"), 0u);
    EXPECT_EQ(look(), before) << describe(look());
    // A fee computed in change mode puts the focus on "&Simpan" behind "&Update".
    pick(QStringLiteral("Kilat"));
    // Weight 2 with "Kilat" picked, followed by Enter, computes a fee, and that moves the focus
    // onto the hidden Simpan.
    w->txtBerat->setFocus();
    QTest::keyClick(w->txtBerat, Qt::Key_A, Qt::ControlModifier);
    keys(w->txtBerat, QStringLiteral("2"));
    enter(w->txtBerat);
    ASSERT_EQ(QApplication::focusWidget(), w->cmdSimpan);
    // Enter on the hidden Simpan stores no data row and no bag row, opens no bag window, and
    // leaves change mode running.
    enter(w->cmdSimpan);
    EXPECT_EQ(db.count("data"), 2u);
    EXPECT_EQ(db.count("pp8"), 0u);
    EXPECT_FALSE(bagWindow());
    EXPECT_TRUE(w->cmdUpdate->isVisible());
}

// On a file the clerk may only read, "&Update" with nothing changed writes
// nothing, fails nowhere and leaves the connection usable.
TEST_F(Lookup, UnchangedUpdateOnAReadOnlyFileWritesNothing) {
    addFull(db, "2350001", "a");
    addFull(db, "2350002", "b");
    // AsClerk switches identity only when the process runs as root; for any other user the file
    // modes already bind.
    AsClerk clerk(db.folder());
    // The mode is applied to the file and to its -wal and -shm companions.
    setMode(db.path(), 0444);
    open();
    lookUp(QStringLiteral("2350001"));
    click(w->cmdRubah);
    // Nothing was edited, so Update must write nothing, show no box, and end change mode as usual.
    click(w->cmdUpdate);
    EXPECT_EQ(boxes.count(), 0u) << boxes.prompts();
    EXPECT_FALSE(w->cmdUpdate->isVisible());
    EXPECT_EQ(look().fields, Look::Disabled);
    EXPECT_TRUE(w->cmdRubah->isEnabled());
    lookUp(QStringLiteral("2350002"));
    EXPECT_EQ(boxes.count(), 0u) << boxes.prompts();
    EXPECT_EQ(w->txtNamaPeng->text(), QStringLiteral("b5"));
    // The file is made writable again while the clerk guard is still alive.
    setMode(db.path(), 0644);
}

// A refused "&Update" leaves nothing of its edit on the connection: a lookup
// writes none of it, and once the cause is gone a second "&Update" does.
TEST_F(Lookup, RefusedUpdateLeavesNothingPending) {
    // The clerk guard is created the first time the read-only cause is made and then lives through
    // every later case of the loop.
    std::optional<AsClerk> clerk;
    // Each cause gives the text its failure box must contain: the trigger's name, or "read-only".
    const std::vector<Refusal> causes = {
        {"a table that refuses changes", [this] { refuse(db, "no_changes", "BEFORE UPDATE ON data"); },
         [this] { db.exec("DROP TRIGGER IF EXISTS no_changes"); }, QStringLiteral("no_changes")},
        readOnlyFile(db, clerk),
    };
    for (const Refusal& c : causes) {
        for (const bool walkAway : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (walkAway ? ", then a lookup" : ", then a second Update"));
            restart();
            // The cause is taken away before the rows are written, so the setup's own writes
            // succeed; it is made again only after they are in.
            c.remove();
            db.exec("DELETE FROM data");
            addFull(db, "2350001", "a");
            addFull(db, "2350002", "b");
            c.make();
            open();
            lookUp(QStringLiteral("2350001"));
            shipments().SetField(18, dataaccess::text("K9"));  // the bag window's number, pending
            click(w->cmdRubah);
            QTest::keyClick(w->txtNamaPeng, Qt::Key_A, Qt::ControlModifier);
            keys(w->txtNamaPeng, QStringLiteral("Siti"));
            click(w->cmdUpdate);
            // The refusal shows one critical box that names its cause, and change mode stays open
            // with the edited name still in its box.
            ASSERT_EQ(boxes.count(), 1u) << boxes.prompts();
            EXPECT_EQ(boxes.last().icon(), forms::vbCritical);
            EXPECT_NE(boxes.last().prompt.indexOf(c.says), -1) << boxes.prompts();
            EXPECT_TRUE(w->cmdUpdate->isVisible());
            EXPECT_EQ(look().fields, Look::Enabled);
            EXPECT_EQ(w->txtNamaPeng->text(), QStringLiteral("Siti"));
            // As before the click: only the bag number is pending.
            EXPECT_EQ(regional::defaultText(shipments().Field(5)), QStringLiteral("a5"));
            EXPECT_EQ(regional::defaultText(shipments().Field(18)), QStringLiteral("K9"));
            boxes.clear();
            if (walkAway) {
                // Once the cause is gone, leaving the row by a lookup writes only the pending K9;
                // "Siti" never reaches the file.
                c.remove();
                lookUp(QStringLiteral("2350002"));
                EXPECT_EQ(boxes.count(), 0u) << boxes.prompts();
                EXPECT_EQ(w->txtNamaPeng->text(), QStringLiteral("b5"));
                lookUp(QStringLiteral("2350001"));
                EXPECT_EQ(w->txtNamaPeng->text(), QStringLiteral("a5"));
                EXPECT_EQ(db.query("SELECT Nm_Pengirim, Jns_Pembayaran FROM data ORDER BY rowid"),
                          (Rows{{"a5", "K9"}, {"b5", "<null>"}}));
            } else {
                // With the cause gone, a second Update writes both the edited name and the pending
                // bag number.
                c.remove();
                click(w->cmdUpdate);
                EXPECT_EQ(boxes.count(), 0u) << boxes.prompts();
                EXPECT_FALSE(w->cmdUpdate->isVisible());
                EXPECT_EQ(db.query("SELECT Nm_Pengirim, Jns_Pembayaran FROM data ORDER BY rowid"),
                          (Rows{{"Siti", "K9"}, {"b5", "<null>"}}));
            }
        }
    }
}

TEST_F(ChangeMode, LookupEndsItWithoutWriting) {
    click(w->cmdRubah);
    // Without a select-all, the text is added after the stored name; the lookup below must throw
    // it away.
    keys(w->txtNamaPeng, QStringLiteral("-edited"));
    lookUp(QStringLiteral("2350002"));
    EXPECT_FALSE(w->cmdUpdate->isVisible());
    EXPECT_EQ(look().fields, Look::Disabled);
    EXPECT_FALSE(w->cmdSimpan->isEnabled());
    EXPECT_TRUE(w->cmdRubah->isEnabled());
    EXPECT_TRUE(w->cmdHapus->isEnabled());
    EXPECT_EQ(w->txtNamaPeng->text(), QStringLiteral("b5"));
    EXPECT_EQ(db.query("SELECT Nm_Pengirim FROM data ORDER BY rowid"), (Rows{{"a5"}, {"b5"}}));

    // Ubah followed by a lookup of an absent number ends change mode, but the fields open for a
    // new shipment and a bag row can begin.
    click(w->cmdRubah);
    lookUp(QStringLiteral("2350003"));
    EXPECT_FALSE(w->cmdUpdate->isVisible());
    EXPECT_EQ(look().fields, Look::Enabled);
    EXPECT_TRUE(enterBeginsBagRow());
}

class Delete : public EntryWindow {
protected:
    // Looks the number up and answers the question with answer.
    void lookUpAndDelete(const QString& number, int answer = forms::vbOK) {
        lookUp(number);
        ASSERT_TRUE(w->cmdHapus->isEnabled()) << boxes.prompts();
        boxes.clear();
        boxes.answerNext(answer);
        click(w->cmdHapus);
    }
};

TEST_F(Delete, OkDeletesTheShipmentAndItsBagRow) {
    addFull(db, "2350001", "a");
    addFull(db, "2350002", "b");
    // The bag row of 2350002 is added first, so the bag row that goes with the deleted shipment is
    // not the first row of pp8.
    db.addBag("2350002", "7");
    db.addBag("2350001", "5");
    open();
    lookUp(QStringLiteral("2350001"));
    const Look before = look();
    boxes.answerNext(forms::vbOK);
    click(w->cmdHapus);
    ASSERT_EQ(boxes.count(), 1u) << boxes.prompts();
    EXPECT_EQ(boxes.last().prompt, QStringLiteral("Anda yakin Akan menghapus ??"));
    EXPECT_EQ(boxes.last().buttons(), forms::vbOKCancel);
    EXPECT_EQ(boxes.last().icon(), forms::vbQuestion);
    EXPECT_EQ(boxes.last().title, QStringLiteral("Penghapusan"));

    // After the delete, the service list is enabled and holds the focus, the boxes are emptied,
    // and the number box keeps the deleted number.
    Look expected = before;
    expected.cbo = true;
    expected.rubah = expected.hapus = false;
    expected.focus = w->cboJenisPaket;
    for (int i = 0; i < 15; ++i) expected.texts[i].clear();
    EXPECT_EQ(look(), expected) << describe(look());
    EXPECT_EQ(w->txtNoPengiriman->text(), QStringLiteral("2350001"));
    EXPECT_EQ(dataRows(), (Rows{{"2350002", "b1", "b5"}}));
    EXPECT_EQ(db.query("SELECT * FROM pp8"), (Rows{{"2350002", "7"}}));
    // Both cursors stand on the only row left in their tables, which is position 0.
    EXPECT_EQ(shipments().position(), std::optional<std::size_t>(0));
    EXPECT_EQ(bags().position(), std::optional<std::size_t>(0));

    // The deleted number is absent now: a fresh shipment under it.
    boxes.clear();
    // Enter on the number that was kept now finds it absent and starts a new shipment under it.
    enter(w->txtNoPengiriman);
    EXPECT_EQ(boxes.prompts(), "Data belum ada, silahkan kita lanjutkan ??");
    EXPECT_TRUE(enterBeginsBagRow());
}

// Which rows one delete removes.
TEST_F(Delete, RemovesOneShipmentAndItsFirstBagRow) {
    struct Case {
        const char* name;
        std::vector<std::string> shipments, bags;  // numbers; bag rows numbered by place
        Rows dataLeft, bagsLeft;
    };
    // With two equal shipments only the first is removed. With two bag rows for the number only
    // the first, b0, goes and b2 stays. A shipment without a bag row removes no other shipment's
    // bag row.
    const std::vector<Case> cases = {
        {"duplicate shipments", {"2350001", "2350001"}, {"2350001"},
         {{"2350001", "L1", ""}}, {}},
        {"no bag row", {"2350001", "2350002"}, {"2350002"},
         {{"2350002", "L1", ""}}, {{"2350002", "b0"}}},
        {"two bag rows", {"2350001"}, {"2350001", "2350009", "2350001"},
         {}, {{"2350009", "b1"}, {"2350001", "b2"}}},
        {"the only shipment", {"2350001"}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        // Both tables are emptied so that each case holds only the rows it lists.
        db.exec("DELETE FROM data; DELETE FROM pp8;");
        for (std::size_t i = 0; i < c.shipments.size(); ++i)
            db.addShipment(c.shipments[i], "2026-01-02", {{1, "L" + std::to_string(i)}});
        for (std::size_t i = 0; i < c.bags.size(); ++i) db.addBag(c.bags[i], "b" + std::to_string(i));
        open();
        lookUpAndDelete(QStringLiteral("2350001"));
        EXPECT_EQ(dataRows(), c.dataLeft);
        EXPECT_EQ(db.query("SELECT * FROM pp8 ORDER BY rowid"), c.bagsLeft);
        // The cursor is at Eof only when no shipment is left.
        EXPECT_EQ(shipments().Eof(), c.dataLeft.empty());
        EXPECT_FALSE(w->cmdHapus->isEnabled());
    }
    // With nothing left, any number is absent.
    boxes.clear();
    lookUp(QStringLiteral("1034999"));
    EXPECT_EQ(boxes.prompts(), "Data belum ada, silahkan kita lanjutkan ??");
}

TEST_F(Delete, CancelDeletesNothingYetMovesTheBagCursor) {
    db.addShipment("2350001");
    db.addBag("2350009", "1");
    db.addBag("2350001", "2");
    open();
    lookUp(QStringLiteral("2350001"));
    bags().MoveFirst();
    // The first bag row belongs to another shipment, and the 99 placed on it is left pending.
    bags().SetField(1, dataaccess::text("99"));  // pending on the first bag row
    w->txtNoPengiriman->setFocus();
    const Look before = look();
    boxes.answerNext(forms::vbCancel);
    press(w->cmdHapus);
    EXPECT_EQ(look(), before) << describe(look());
    EXPECT_EQ(db.count("data"), 1u);
    // Cancel deletes nothing, yet the pending 99 ends up written onto the first bag row.
    EXPECT_EQ(db.query("SELECT * FROM pp8 ORDER BY rowid"), (Rows{{"2350009", "99"}, {"2350001", "2"}}));
    // The bag cursor has moved to position 1, the row of the looked-up shipment.
    EXPECT_EQ(bags().position(), std::optional<std::size_t>(1));
}

// "&Update" and "&Hapus" reach the looked-up shipment A alone, whatever moved
// a cursor onto shipment B in between; B's rows stay as they were, byte for byte.
TEST_F(Delete, ChangeAndDeleteActOnlyOnTheLookedUpShipment) {
    const QString a = QStringLiteral("2350001"), b = QStringLiteral("2350002");
    enum When { BeforeUbah, InChangeMode };
    auto gridClick = [&] { clickLine(w->DataGrid1, gridLine(b)); };
    // Down or Up is chosen by where B's line lies relative to A's line in the grid.
    auto arrowKeys = [&] {
        QTableView* grid = w->DataGrid1->view();
        grid->setFocus(Qt::TabFocusReason);
        pump();
        QTest::keyClick(grid, gridLine(b) > gridLine(a) ? Qt::Key_Down : Qt::Key_Up);
        pump();
    };
    // Opening the bag window and searching it for B moves only the bag cursor, so the shipment
    // cursor is not checked in that case.
    auto bagSearch = [&] {
        frmKantung* bag = app->forms().Show<frmKantung>();  // as "No &Kantung" opens it
        ASSERT_TRUE(bag);
        click(bag->Command1);
        keys(bag->txtNo, b);
        enter(bag->txtNo);
        ASSERT_EQ(bag->txtNo_Pengiriman->text(), b);
        w->activateWindow();
        pump();
    };
    struct Case {
        const char* name;
        bool saved;  // A stored by "&Simpan" in this run, else looked up
        When when;
        std::function<void()> moveToB;
        bool movesData;  // the move reaches rscmdData, not only rscmdPp8
    };
    const std::vector<Case> cases = {
        {"grid click before Ubah", false, BeforeUbah, gridClick, true},
        {"grid click in change mode", false, InChangeMode, gridClick, true},
        {"arrow keys in the grid", false, InChangeMode, arrowKeys, true},
        {"bag window search moved the cursor", false, InChangeMode, bagSearch, false},
        {"after Simpan and Ubah on the new row", true, InChangeMode, gridClick, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        db.exec("DELETE FROM data; DELETE FROM pp8;");
        // In the saved case A is not stored beforehand; the lookup finds it absent, and Simpan
        // stores it and opens the bag window.
        if (!c.saved) {
            addFull(db, a.toStdString(), "a");
            db.addBag(a.toStdString(), "5");
        }
        addFull(db, b.toStdString(), "b");
        db.addBag(b.toStdString(), "7");
        open();
        lookUp(a);
        if (c.saved) {
            click(w->cmdSimpan);
            ASSERT_TRUE(bagWindow());
            w->activateWindow();
            pump();
        }
        ASSERT_TRUE(w->cmdRubah->isEnabled()) << boxes.prompts();
        // B's rows are kept as types and hex bytes, so that any change to them, even one of type
        // alone, shows up.
        const Rows bBefore = rowBytes(b.toStdString());
        boxes.clear();

        if (c.when == BeforeUbah) c.moveToB();
        click(w->cmdRubah);
        QTest::keyClick(w->txtNamaPeng, Qt::Key_A, Qt::ControlModifier);
        keys(w->txtNamaPeng, QStringLiteral("Siti"));
        if (c.when == InChangeMode) c.moveToB();
        // Only the moves that reach the shipment recordset are checked to have put the cursor on
        // B's line.
        if (c.movesData) {
            ASSERT_EQ(shipments().position(), std::optional<std::size_t>(gridLine(b)));
        }
        click(w->cmdUpdate);
        EXPECT_EQ(boxes.count(), 0u) << boxes.prompts();
        EXPECT_FALSE(w->cmdUpdate->isVisible());
        EXPECT_EQ(db.query("SELECT Nm_Pengirim FROM data WHERE No_Pengiriman='" + a.toStdString() + "'"),
                  (Rows{{"Siti"}}));
        EXPECT_EQ(rowBytes(b.toStdString()), bBefore);
        // After Update the grid's current line is back on A, whatever line the move had reached.
        EXPECT_EQ(w->DataGrid1->view()->currentIndex().row(), gridLine(a));

        // The cursor is moved onto B again before Hapus, so the delete must also find A for
        // itself.
        c.moveToB();
        boxes.answerNext(forms::vbOK);
        click(w->cmdHapus);
        EXPECT_EQ(boxes.prompts(), "Anda yakin Akan menghapus ??");
        EXPECT_EQ(db.query("SELECT No_Pengiriman FROM data"), (Rows{{b.toStdString()}}));
        EXPECT_EQ(rowBytes(b.toStdString()), bBefore);
        EXPECT_EQ(db.query("SELECT * FROM pp8"), (Rows{{b.toStdString(), "7"}}));
        // B is the only row left, so the grid's current line is 0.
        EXPECT_EQ(w->DataGrid1->view()->currentIndex().row(), 0);
    }
}

TEST_F(Delete, BagRowFailureLeavesTheShipmentDeletedAndTheWindowAsItWas) {
    db.addShipment("2350001");
    db.addBag("2350001", "1");
    // The trigger makes every delete from pp8 fail and carries the name "keep_bags" into its error
    // text.
    refuse(db, "keep_bags", "BEFORE DELETE ON pp8");
    open();
    lookUp(QStringLiteral("2350001"));
    w->txtNoPengiriman->setFocus();
    const Look before = look();
    boxes.answerNext(forms::vbOK);
    press(w->cmdHapus);
    // Two boxes appear: the question, then a critical one whose text names the trigger.
    ASSERT_EQ(boxes.count(), 2u) << boxes.prompts();
    EXPECT_EQ(boxes.last().icon(), forms::vbCritical);
    EXPECT_NE(boxes.last().prompt.indexOf(QStringLiteral("keep_bags")), -1) << boxes.prompts();
    EXPECT_EQ(look(), before) << describe(look());
    // The shipment row is gone while its bag row stays, and the look is the same as before the
    // press.
    EXPECT_EQ(db.count("data"), 0u);
    EXPECT_EQ(db.count("pp8"), 1u);
}

}  // namespace
}  // namespace entry_tests
