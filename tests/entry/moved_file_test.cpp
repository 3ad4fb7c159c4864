// master.mdb replaced, removed or put back while the windows work on it: the
// run follows one file at a time, and no row of one file reaches another.
#include <filesystem>

#include "tests/entry/fixture.h"

namespace entry_tests {
namespace {

namespace fs = std::filesystem;
using testing_support::click;
using testing_support::enter;
using testing_support::keys;
using testing_support::queryFile;

const QString kNumber = QStringLiteral("1034123");
constexpr const char* kReplaced = "was replaced while the program ran";

Rows shipmentsOf(const std::string& path) {
    return queryFile(path, "SELECT No_Pengiriman, No_Loket, Jns_Pembayaran FROM data ORDER BY rowid");
}
Rows bagsOf(const std::string& path) {
    return queryFile(path, "SELECT No_Pengiriman, No_Kantung FROM pp8 ORDER BY rowid");
}

class MovedFile : public EntryWindow {
protected:
    void SetUp() override {
        EntryWindow::SetUp();
        db.addShipment("2350001");
        db.addBag("2350001", "5");
    }

    std::string inFolder(const char* name) const { return db.folder().toStdString() + "/" + name; }

    // How many messages told that the file was replaced.
    int toldReplaced() const {
        int n = 0;
        for (const auto& c : boxes.calls()) n += c.prompt.contains(QString::fromUtf8(kReplaced));
        return n;
    }

    // Another counter's file put in place by rename(); gives its rows.
    std::pair<Rows, Rows> putAnotherFile(const std::string& number = "9000001") {
        TempDb other;
        other.addShipment(number, "2026-01-02", {{1, "Y-1"}});
        other.addBag(number, "8");
        const auto rows = std::make_pair(shipmentsOf(other.path()), bagsOf(other.path()));
        fs::rename(other.path(), db.path());
        return rows;
    }

    void integrityOk(const std::string& path) const {
        EXPECT_EQ(queryFile(path, "PRAGMA integrity_check"), (Rows{{"ok"}})) << path;
    }

    void endProgram() {
        app->setQuit([] {});
        app->EndProgram();
        testing_support::pump();
    }

    // "Edit", the bag number, Enter, "Simpan" in the bag window.
    void bagNumber(const QString& bag) {
        frmKantung* k = bagWindow();
        ASSERT_TRUE(k);
        click(k->Command3);
        keys(k->txtNo_Kantung, bag);
        enter(k->txtNo_Kantung);
        click(k->Command2);
    }
};

// A shipment saved, then the file taken from under the run: the file put in
// place keeps exactly its own rows, and the old file, reached by a hard link
// made before, every row that was confirmed.
TEST_F(MovedFile, FilePutInPlaceKeepsItsRowsAndTheOldFileEveryConfirmedRow) {
    enum class Then { SimpanOnce, SimpanTwice, ProgramEnded };
    struct Case {
        const char* name;
        bool backup;  // else another file put in place by rename()
        Then then;
    };
    const std::vector<Case> cases = {
        {"replaced, Simpan once", false, Then::SimpanOnce},
        {"replaced, Simpan twice", false, Then::SimpanTwice},
        {"replaced, program ended", false, Then::ProgramEnded},
        {"older backup, Simpan once", true, Then::SimpanOnce},
        {"older backup, Simpan twice", true, Then::SimpanTwice},
        {"older backup, program ended", true, Then::ProgramEnded},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        db.exec("DELETE FROM data; DELETE FROM pp8;");
        db.addShipment("2350001");
        db.addBag("2350001", "5");
        const std::string backup = inFolder("backup.mdb"), old = inFolder("old.mdb");
        fs::remove(backup);
        fs::remove(old);
        db.exec("VACUUM INTO '" + backup + "'");

        open();
        lookUp(kNumber);
        boxes.clear();
        click(w->cmdSimpan);
        ASSERT_TRUE(bagWindow()) << boxes.prompts();
        // Confirmed before the file goes: the bag number in its row, pending
        // in the shipment's record until the program ends.
        if (c.then == Then::ProgramEnded) bagNumber(QStringLiteral("17"));
        ASSERT_EQ(boxes.count(), 0u) << boxes.prompts();
        fs::create_hard_link(db.path(), old);

        Rows ownShipments, ownBags;
        if (c.backup) {
            fs::remove(db.path());
            ownShipments = shipmentsOf(backup);
            ownBags = bagsOf(backup);
            fs::copy_file(backup, db.path());
        } else {
            std::tie(ownShipments, ownBags) = putAnotherFile();
        }

        if (c.then != Then::ProgramEnded) {
            bagNumber(QStringLiteral("17"));
            EXPECT_EQ(toldReplaced(), 1) << boxes.prompts();
            EXPECT_TRUE(boxes.last().prompt.contains(QStringLiteral("No_Kantung \"17\""))) << boxes.prompts();
            EXPECT_TRUE(boxes.last().prompt.contains(QString::fromStdString(db.path()))) << boxes.prompts();
        }
        if (c.then == Then::SimpanTwice) click(bagWindow()->Command2);
        endProgram();
        EXPECT_EQ(toldReplaced(), 1) << boxes.prompts();
        if (c.then == Then::ProgramEnded) {
            EXPECT_TRUE(boxes.last().prompt.contains(QStringLiteral("Jns_Pembayaran \"17\""))) << boxes.prompts();
        }

        EXPECT_EQ(shipmentsOf(db.path()), ownShipments);
        EXPECT_EQ(bagsOf(db.path()), ownBags);
        integrityOk(db.path());
        const std::string bag = c.then == Then::ProgramEnded ? "17" : "0";
        EXPECT_EQ(shipmentsOf(old), (Rows{{"2350001", "", "<null>"}, {kNumber.toStdString(), "", "<null>"}}));
        EXPECT_EQ(bagsOf(old), (Rows{{"2350001", "5"}, {kNumber.toStdString(), bag}}));
        integrityOk(old);
    }
}

// After a replacement the windows work on the file put in place: a lookup
// finds its rows, and the save refuses a number stored there.
TEST_F(MovedFile, LookupAndSaveAfterAReplacementAskTheFilePutInPlace) {
    for (const bool saveFirst : {true, false}) {
        SCOPED_TRACE(saveFirst ? "the save notices" : "the lookup notices");
        restart();
        open();
        lookUp(kNumber);
        enter(w->txtNoLoket);
        boxes.clear();
        const auto [ownShipments, ownBags] = putAnotherFile(kNumber.toStdString());

        if (saveFirst) {
            click(w->cmdSimpan);
            ASSERT_EQ(boxes.count(), 1u) << boxes.prompts();
            EXPECT_EQ(toldReplaced(), 1) << boxes.prompts();
            // The bag row begun for the shipment went with the old file.
            EXPECT_TRUE(boxes.last().prompt.contains(QStringLiteral("the new row No_Pengiriman \"1034123\" of table pp8")))
                << boxes.prompts();
            click(w->cmdSimpan);
            ASSERT_EQ(boxes.count(), 2u) << boxes.prompts();
            EXPECT_EQ(boxes.last().prompt, QStringLiteral("Data sudah ada.")) << boxes.prompts();
        } else {
            lookUp(kNumber);
            ASSERT_EQ(boxes.count(), 1u) << boxes.prompts();
            EXPECT_EQ(toldReplaced(), 1) << boxes.prompts();
        }
        lookUp(kNumber);
        EXPECT_EQ(toldReplaced(), 1) << boxes.prompts();
        EXPECT_TRUE(w->cmdRubah->isEnabled()) << "the stored shipment is shown";
        EXPECT_EQ(w->txtNoLoket->text(), QStringLiteral("Y-1"));
        click(w->cmdSimpan);
        closeWindow();
        endProgram();
        EXPECT_EQ(shipmentsOf(db.path()), ownShipments);
        EXPECT_EQ(bagsOf(db.path()), ownBags);
        integrityOk(db.path());
    }
}

// The file removed and put back while a shipment is being entered: its save
// stores both rows, or, where another file came back, neither, saying so; the
// next save then stores both in the file there.
TEST_F(MovedFile, RemovedAndPutBackMidEntrySavesBothRowsOrNeither) {
    for (const bool sameFile : {true, false}) {
        SCOPED_TRACE(sameFile ? "the same file put back" : "a copy put back");
        restart();
        db.exec("DELETE FROM data; DELETE FROM pp8;");
        db.addShipment("2350001");
        db.addBag("2350001", "5");
        open();
        lookUp(kNumber);
        enter(w->txtNoLoket);
        boxes.clear();
        const std::string aside = inFolder("aside.mdb");
        fs::rename(db.path(), aside);
        if (sameFile) {
            fs::rename(aside, db.path());
        } else {
            fs::copy_file(aside, db.path());
            fs::remove(aside);
        }

        click(w->cmdSimpan);
        const Rows both = {{"2350001", "5"}, {kNumber.toStdString(), "0"}};
        if (sameFile) {
            EXPECT_EQ(boxes.count(), 0u) << boxes.prompts();
        } else {
            ASSERT_EQ(boxes.count(), 1u) << boxes.prompts();
            EXPECT_EQ(toldReplaced(), 1) << boxes.prompts();
            EXPECT_EQ(db.count("data"), 1u);
            EXPECT_EQ(bagsOf(db.path()), (Rows{{"2350001", "5"}}));
            EXPECT_TRUE(w->cmdSimpan->isEnabled() && !w->cmdRubah->isEnabled()) << "the entry goes on";
            click(w->cmdSimpan);
            EXPECT_EQ(boxes.count(), 1u) << boxes.prompts();
        }
        EXPECT_EQ(db.count("data"), 2u);
        EXPECT_EQ(bagsOf(db.path()), both);
        EXPECT_TRUE(bagWindow());
        endProgram();
        EXPECT_EQ(bagsOf(db.path()), both);
        integrityOk(db.path());
    }
}

// A shipment stored whose bag row the file refused: the row stays due
// through a lookup, and the next "&Simpan" writes it.
TEST_F(MovedFile, DueBagRowSurvivesALookupAndTheNextSimpanWritesIt) {
    for (const bool foundNumber : {true, false}) {
        SCOPED_TRACE(foundNumber ? "lookup of a stored shipment" : "lookup of a new number");
        restart();
        db.exec("DELETE FROM data; DELETE FROM pp8;");
        db.addShipment("2350001");
        refuse(db, "no_new_bags", "BEFORE INSERT ON pp8");
        open();
        lookUp(kNumber);
        enter(w->txtNoLoket);
        boxes.clear();
        click(w->cmdSimpan);
        ASSERT_EQ(boxes.count(), 1u) << boxes.prompts();
        EXPECT_TRUE(boxes.last().prompt.contains(QStringLiteral("stays due"))) << boxes.prompts();
        ASSERT_EQ(db.count("data"), 2u);

        lookUp(foundNumber ? QStringLiteral("2350001") : QStringLiteral("1034999"));
        db.exec("DROP TRIGGER no_new_bags");
        boxes.clear();
        click(w->cmdSimpan);
        EXPECT_EQ(boxes.count(), 0u) << boxes.prompts();
        EXPECT_EQ(bagsOf(db.path()), (Rows{{kNumber.toStdString(), "0"}}));
        EXPECT_EQ(db.count("data"), 2u) << "this click stores no other shipment";
        EXPECT_EQ(w->cmdRubah->isEnabled(), foundNumber) << "the looked-up shipment stays shown";
        ASSERT_TRUE(bagWindow());
        EXPECT_EQ(bagWindow()->txtNo_Pengiriman->text(), kNumber);
    }
}

// A bag row due when another counter's file is put in place: its shipment is
// not in that file, so "&Simpan" writes no bag row there and says why.
TEST_F(MovedFile, DueBagRowOfAShipmentNotInTheFilePutInPlaceIsNotWrittenThere) {
    refuse(db, "no_new_bags", "BEFORE INSERT ON pp8");
    open();
    lookUp(kNumber);
    enter(w->txtNoLoket);
    click(w->cmdSimpan);
    ASSERT_EQ(db.count("data"), 2u);
    const auto [ownShipments, ownBags] = putAnotherFile();
    boxes.clear();
    click(w->cmdSimpan);
    click(w->cmdSimpan);
    EXPECT_EQ(shipmentsOf(db.path()), ownShipments);
    EXPECT_EQ(bagsOf(db.path()), ownBags) << boxes.prompts();
    int toldNotThere = 0;
    for (const auto& c : boxes.calls())
        toldNotThere += c.prompt.contains(QStringLiteral("is not in the database file"));
    EXPECT_EQ(toldNotThere, 1) << boxes.prompts();
    integrityOk(db.path());
}

}  // namespace
}  // namespace entry_tests
