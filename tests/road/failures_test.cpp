// Failures of the file as the clerk meets them in the windows: one cause
// text wherever the file is met, and what the end of the program could not
// write told before it ends.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QTest>
#include <memory>

#include "register/entry/frmData.h"
#include "register/store/store.h"
#include "reports/deAntarPos.h"
#include "reports/frmP4.h"
#include "shell/app.h"
#include "tests/support/support.h"

using namespace testing_support;

namespace {

// Another program holding the file.
struct OtherProgram {
    sqlite3* db = nullptr;
    OtherProgram(const std::string& path, const char* sql) {
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    }
    ~OtherProgram() { sqlite3_close_v2(db); }
};

std::string causeOf(const std::string& prompt) { return prompt.substr(prompt.rfind(": ") + 2); }

class FileFailures : public ::testing::Test {
protected:
    FileFailures() {
        db.addShipment("1000001");
        app = std::make_unique<forms::AppContext>(db.folder());
        shell::ProvideServices(*app);
        msgs.attach(*app);
        auto connections = std::make_unique<store::Connections>(db.folder().toStdString());
        connections->deMasterData.setTimeouts({200, 200});
        connections->dePp8.setTimeouts({200, 200});
        app->put(std::move(connections));
        auto reports = std::make_unique<reports::DeAntarPos>(db.folder().toStdString());
        reports->setTimeouts({200, 200});
        app->put(std::move(reports));
        app->setQuit([] {});
        main.setWindowTitle("main window");
        app->forms().setMainWindow(&main);
        main.show();
        pump();
    }
    ~FileFailures() override {
        if (app)
            for (forms::Form* f : app->forms().loaded()) f->Unload();
        pump();
    }
    TempDb db;
    MsgBoxRecorder msgs;
    std::unique_ptr<forms::AppContext> app;
    QWidget main;
};

// A file held by another program before the counter reads it: the entry
// window and "&Cetak" give the same cause.
TEST_F(FileFailures, LockedFileGivesOneCauseFromTheEntryWindowAndFromCetak) {
    OtherProgram other(db.path(), "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; DELETE FROM pp8;");
    EXPECT_EQ(app->forms().Show<frmData>(&main), nullptr);
    ASSERT_EQ(msgs.count(), 1u) << msgs.prompts();
    const std::string fromEntry = msgs.last().prompt.toStdString();
    frmP4* p4 = app->forms().Show<frmP4>(&main);
    click(p4->cmdCetak);
    ASSERT_EQ(msgs.count(), 2u) << msgs.prompts();
    const std::string fromCetak = msgs.last().prompt.toStdString();
    EXPECT_NE(fromEntry.find("locked by another program"), std::string::npos) << fromEntry;
    EXPECT_EQ(causeOf(fromEntry), causeOf(fromCetak)) << fromEntry << "\n" << fromCetak;
}

TEST_F(FileFailures, PendingBagNumberNotWrittenAtTheEndIsToldOnce) {
    // What the bag window leaves pending in the shipment's 19th field.
    app->get<store::Connections>().deMasterData.rscmdData().SetField(18, dataaccess::text("B-04"));
    {
        OtherProgram other(db.path(), "BEGIN IMMEDIATE; DELETE FROM pp8;");
        app->EndProgram();
        ASSERT_EQ(msgs.count(), 1u) << msgs.prompts();
        const std::string prompt = msgs.last().prompt.toStdString();
        EXPECT_NE(prompt.find("Jns_Pembayaran \"B-04\""), std::string::npos) << prompt;
        EXPECT_NE(prompt.find("1000001"), std::string::npos) << prompt;
        EXPECT_NE(prompt.find("locked by another program"), std::string::npos) << prompt;
    }
    // Released with the file free again: tried once, nothing written later.
    app.reset();
    EXPECT_EQ(msgs.count(), 1u);
    EXPECT_EQ(db.query("SELECT Jns_Pembayaran FROM data"), (std::vector<std::vector<std::string>>{{"<null>"}}));
}

}  // namespace
