// A counter program killed at any moment loses no shipment it reported saved
// and leaves a sound file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <random>
#include <set>
#include <thread>

#include "register/store/store.h"
#include "tests/support/support.h"

namespace {

using testing_support::TempDb;

// Appends rows numbered from first on, one by one through the store, and
// reports each number on fd once its save has returned. Never returns.
[[noreturn]] void appendForever(const std::string& folder, int first, int fd) {
    try {
        store::DeMasterData de(folder);
        dataaccess::Recordset& rs = de.rscmdData();
        for (int n = first;; ++n) {
            rs.AddNew();
            rs.SetField(0, dataaccess::text(std::to_string(n)));
            rs.SetField(4, dataaccess::Date{2026, 1, 2});
            rs.SetField(11, dataaccess::text(std::string(static_cast<std::size_t>(n % 3000), 'a')));
            rs.Update();
            const std::int32_t done = n;
            if (write(fd, &done, sizeof done) != sizeof done) _exit(3);
        }
    } catch (...) {
        _exit(2);
    }
}

TEST(StoreDurability, RowsReportedSavedSurviveAKill) {
    TempDb db;
    std::mt19937 random(20260102);
    std::set<int> reported;
    int next = 1;
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            appendForever(db.folder().toStdString(), next, fds[1]);
        }
        close(fds[1]);
        std::this_thread::sleep_for(std::chrono::milliseconds(
            std::uniform_int_distribution<int>(30, 400)(random)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status)) << "the child ended by itself: " << WEXITSTATUS(status);
        std::int32_t n;
        while (read(fds[0], &n, sizeof n) == sizeof n) {
            reported.insert(n);
            next = n + 1;
        }
        close(fds[0]);
        ++next;  // a row begun but not reported may or may not be there

        std::set<int> stored;
        for (const auto& row : db.query("SELECT No_Pengiriman FROM data")) stored.insert(std::stoi(row.at(0)));
        for (int r : reported) ASSERT_TRUE(stored.count(r)) << "row " << r << " was lost";
        EXPECT_LE(stored.size(), reported.size() + round + 1u);
        EXPECT_EQ(db.query("PRAGMA integrity_check"), (std::vector<std::vector<std::string>>{{"ok"}}));
    }
    EXPECT_GT(reported.size(), 6u) << "the child saved too little to tell";

    // The store itself reopens the file and sees every row.
    store::DeMasterData de(db.folder().toStdString());
    EXPECT_GE(de.rscmdData().rowCount(), reported.size());
}

}  // namespace
