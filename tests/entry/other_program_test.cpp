// Another program writing master.mdb while the clerk works: a connection of
// its own deletes, replaces, renames or changes the shipment between the
// clerk's lookup and the write. Nothing of the clerk's reaches the file then,
// one message names the shipment, and the next lookup works.
#include "tests/entry/fixture.h"

#include "platform/locale/locale.h"

namespace entry_tests {
namespace {

using testing_support::click;
using testing_support::enter;
using testing_support::keys;
using testing_support::pump;
using testing_support::rowChanges;

class OtherProgram : public EntryWindow {
protected:
    // 2350003 is the last row, so that a row inserted after deleting it
    // would take its rowid too.
    void fresh() {
        restart();
        db.exec("DELETE FROM data; DELETE FROM pp8;");
        db.addShipment("2350001", "2026-01-02", {{1, "a1"}, {5, "a5"}});
        db.addShipment("2350003", "2026-01-02", {{1, "c1"}, {5, "c5"}});
        db.addBag("2350003", "5");
        db.addBag("2350001", "7");
        open();
    }

    // The refusals shown so far that name the shipment.
    int refusals(const QString& number) const {
        int n = 0;
        for (const forms::MsgBoxCall& c : boxes.calls())
            n += c.prompt.contains(number) && c.prompt.contains(QLatin1String("another program"));
        return n;
    }

    // Both tables as another program left them.
    Rows files() const {
        Rows all = db.snapshot("data");
        for (auto& r : db.snapshot("pp8")) all.push_back(r);
        return all;
    }

    // The lookup after the refusal finds what the file holds.
    void nextLookupWorks() {
        boxes.clear();
        lookUp(QStringLiteral("2350001"));
        EXPECT_EQ(boxes.count(), 0u) << boxes.prompts();
        EXPECT_EQ(w->txtNamaPeng->text(), QStringLiteral("a5"));
        EXPECT_TRUE(w->cmdHapus->isEnabled());
    }
};

// "&Hapus" answered with OK after the looked-up row was deleted, replaced
// under its rowid or renamed: before the click, with the grid's cursor moved
// off and back meanwhile, or while the question is open.
TEST_F(OtherProgram, DeleteRemovesNothingOfAChangedShipment) {
    enum When { BeforeTheClick, CursorMovedMeanwhile, WhileTheQuestionIsOpen };
    for (const When when : {BeforeTheClick, CursorMovedMeanwhile, WhileTheQuestionIsOpen}) {
        for (const auto& change : rowChanges(db, "data", "2350003", "Nm_Pengirim", "Other")) {
            if (std::string(change.name) == "the clerk's field changed") continue;  // the delete changes no field
            SCOPED_TRACE(std::string(change.name) + " / when " + std::to_string(when));
            fresh();
            lookUp(QStringLiteral("2350003"));
            ASSERT_TRUE(w->cmdHapus->isEnabled()) << boxes.prompts();
            Rows expected;
            if (when == WhileTheQuestionIsOpen) {
                boxes.onShow = [&](const forms::MsgBoxCall& call) {
                    if (call.title != QStringLiteral("Penghapusan")) return;
                    change.make();
                    expected = files();
                };
            } else {
                change.make();
                expected = files();
                if (when == CursorMovedMeanwhile) {
                    clickLine(w->DataGrid1, 0);
                    clickLine(w->DataGrid1, 1);
                }
            }
            boxes.clear();
            boxes.answerNext(forms::vbOK);
            click(w->cmdHapus);
            boxes.onShow = nullptr;
            EXPECT_EQ(files(), expected);
            EXPECT_EQ(refusals(QStringLiteral("2350003")), 1) << boxes.prompts();
            EXPECT_LE(boxes.count(), 2u) << boxes.prompts();  // the question, the refusal
            nextLookupWorks();
        }
    }
}

// "&Update" with the clerk's edit of the sender's name after the row was
// deleted, replaced, renamed or given another sender's name; the bag number
// pending on the row is dropped with the edit.
TEST_F(OtherProgram, UpdateWritesNothingIntoAChangedShipment) {
    for (const bool cursorMoved : {false, true}) {
        for (const auto& change : rowChanges(db, "data", "2350003", "Nm_Pengirim", "Other")) {
            SCOPED_TRACE(std::string(change.name) + (cursorMoved ? ", cursor moved off and back" : ""));
            fresh();
            lookUp(QStringLiteral("2350003"));
            shipments().SetField(18, dataaccess::text("K9"));  // the bag window's number, pending
            click(w->cmdRubah);
            QTest::keyClick(w->txtNamaPeng, Qt::Key_A, Qt::ControlModifier);
            keys(w->txtNamaPeng, QStringLiteral("Siti"));
            change.make();
            if (cursorMoved) {  // the move off writes the bag number where the row still holds its own
                clickLine(w->DataGrid1, 0);
                clickLine(w->DataGrid1, 1);
            }
            const Rows expected = files();
            boxes.clear();
            click(w->cmdUpdate);
            EXPECT_EQ(files(), expected);
            EXPECT_EQ(refusals(QStringLiteral("2350003")), 1) << boxes.prompts();
            EXPECT_EQ(boxes.count(), 1u) << boxes.prompts();
            EXPECT_TRUE(w->cmdUpdate->isVisible());
            EXPECT_EQ(w->txtNamaPeng->text(), QStringLiteral("Siti"));
            nextLookupWorks();
            EXPECT_EQ(files(), expected);
        }
    }
}

// The window's own "&Update" is no other program: a second change of the
// same field compares with what the first one wrote.
TEST_F(OtherProgram, SecondUpdateOfAFieldIsWritten) {
    fresh();
    lookUp(QStringLiteral("2350003"));
    for (const QString& name : {QStringLiteral("Siti"), QStringLiteral("Sari")}) {
        click(w->cmdRubah);
        QTest::keyClick(w->txtNamaPeng, Qt::Key_A, Qt::ControlModifier);
        keys(w->txtNamaPeng, name);
        click(w->cmdUpdate);
        EXPECT_EQ(boxes.count(), 0u) << boxes.prompts();
        EXPECT_EQ(db.query("SELECT Nm_Pengirim FROM data WHERE rowid=2"), (Rows{{name.toStdString()}}));
    }
}

// The bag window's "Simpan" leaves the bag number pending on the shipment's
// record; another program then changes the record. The move that would
// write it (the next lookup) writes nothing and says so once; every lookup
// after it works, in this window and in a reopened one.
TEST_F(OtherProgram, PendingBagNumberOfAChangedShipmentIsDropped) {
    for (const auto& change : rowChanges(db, "data", "1034001", "Jns_Pembayaran", "K7")) {
        SCOPED_TRACE(change.name);
        restart();
        db.exec("DELETE FROM data; DELETE FROM pp8;");
        db.addShipment("2350001", "2026-01-02", {{1, "a1"}, {5, "a5"}});
        db.addShipment("1034001");
        db.addBag("1034001", "0");
        open();
        lookUp(QStringLiteral("1034001"));
        frmKantung* bag = app->forms().Show<frmKantung>();  // as "No &Kantung" opens it
        ASSERT_TRUE(bag);
        click(bag->Command1);
        keys(bag->txtNo, QStringLiteral("1034001"));
        enter(bag->txtNo);
        click(bag->Command3);
        keys(bag->txtNo_Kantung, QStringLiteral("K1"));
        enter(bag->txtNo_Kantung);
        click(bag->Command2);
        ASSERT_EQ(boxes.count(), 0u) << boxes.prompts();
        ASSERT_EQ(regional::defaultText(shipments().Field(18)), QStringLiteral("K1"));
        change.make();
        const Rows expected = db.snapshot("data");
        w->activateWindow();
        pump();

        boxes.clear();
        lookUp(QStringLiteral("2350001"));
        EXPECT_EQ(refusals(QStringLiteral("1034001")), 1) << boxes.prompts();
        EXPECT_EQ(boxes.count(), 1u) << boxes.prompts();
        nextLookupWorks();
        click(w->cmdKeluar);
        open();
        nextLookupWorks();
        EXPECT_EQ(db.snapshot("data"), expected);
    }
}

// A number that another program stored after the entry window opened, and
// after the lookup reported it absent, is refused as one stored before.
TEST_F(OtherProgram, NumberStoredMeanwhileIsRefused) {
    db.addShipment("2350001");
    open();
    lookUp(QStringLiteral("1034123"));
    ASSERT_EQ(boxes.prompts(), "Data belum ada, silahkan kita lanjutkan ??");
    db.addShipment("1034123", "2026-01-02", {{1, "theirs"}});
    const Rows expected = db.snapshot("data");
    boxes.clear();
    keys(w->txtNoLoket, QStringLiteral("L1"));
    click(w->cmdSimpan);
    ASSERT_EQ(boxes.count(), 1u) << boxes.prompts();
    EXPECT_EQ(boxes.last().prompt, QStringLiteral("Data sudah ada."));
    EXPECT_EQ(db.snapshot("data"), expected);
    EXPECT_EQ(db.count("pp8"), 0u);
    EXPECT_FALSE(bagWindow());
    EXPECT_TRUE(enterBeginsBagRow()) << "the entry is still under way";
}

}  // namespace
}  // namespace entry_tests
