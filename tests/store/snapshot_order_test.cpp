// Shipments entered out of the order of their numbers and dates: the file
// hands their rowids over in index order, and the recordset still walks them
// in the order they were entered, every one of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "register/store/store.h"
#include "tests/support/support.h"

namespace {

TEST(SnapshotOrder, HundredsOfUnsortedRowidsAreWalkedInEntryOrder) {
    struct Case {
        const char* name;
        int rows;
        const char* removed;  // rows deleted before opening
    };
    const Case cases[] = {
        {"dense", 300, "0"},
        {"every seventh deleted", 450, "rowid % 7 = 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempDb db;
        // Numbers and dates falling as the rows are entered: every index
        // holds the rowids backwards.
        const std::string n = std::to_string(c.rows);
        db.exec("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < " + n +
                ") INSERT INTO data (No_Pengiriman, Tgl_Terima) SELECT printf('%d', 2000000 - i), "
                "date('2026-01-01', '+' || (" + n + " - i) || ' days') FROM k ORDER BY i");
        db.exec(std::string("DELETE FROM data WHERE ") + c.removed);
        std::vector<std::string> entered;
        for (const auto& row : db.query("SELECT No_Pengiriman FROM data ORDER BY rowid")) entered.push_back(row[0]);
        std::vector<long long> handedOver;
        for (const auto& row : db.query("SELECT rowid FROM data")) handedOver.push_back(std::stoll(row[0]));
        ASSERT_FALSE(std::is_sorted(handedOver.begin(), handedOver.end())) << "nothing to sort";
        ASSERT_GT(entered.size(), 64u * 4);

        store::DeMasterData de(db.folder().toStdString());
        dataaccess::Recordset& r = de.rscmdData();
        std::vector<std::string> walked;
        for (std::size_t i = 0; i < r.rowCount(); ++i) walked.push_back(std::get<std::string>(r.valueAt(i, 0)));
        EXPECT_EQ(walked, entered);
    }
}

}  // namespace
