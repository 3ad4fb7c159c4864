// tarvo-admin as an administrator runs it: an empty master.mdb, never over an
// existing one, and a changed login.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "shell/settings.h"

namespace {

// Outcome of one tarvo-admin run; code stays -1 unless the process exited normally, and out and
// err are the raw bytes of its two output streams.
struct Result {
    int code = -1;
    QByteArray out, err;
};

// Each test gets its own temporary home, which admin() passes as HOME, XDG_CONFIG_HOME and
// XDG_DATA_HOME, so the default settings file and the delivered database folder both land under
// it.
class AdminTest : public ::testing::Test {
protected:
    QTemporaryDir home;
    // The settings file tarvo-admin uses when no --config is given, under the fixture's
    // XDG_CONFIG_HOME; the tests compare its digest before and after runs without --config.
    QString config() const { return home.path() + "/config/prjTarvo/prjTarvo.ini"; }

    // The delivered database folder of a settings file replaced by folder, as
    // an administrator types it into the file.
    void relocate(const QString& settings, const QString& folder) {
        // The file must already hold the delivered folder under home/data/prjTarvo, so callers
        // first run db-path on it; when that text is absent the file is written back unchanged. An
        // ASSERT here returns from relocate only, not from the test.
        QFile f(settings);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray text = f.readAll().replace(QFile::encodeName(home.path() + "/data/prjTarvo"),
                                                    QFile::encodeName(folder));
        f.close();
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }

    // The environment starts empty and gets only PATH and the three home variables, so nothing
    // from the machine's own settings reaches the tool.
    Result admin(const QStringList& args, const QByteArray& input = {}) {
        QProcess p;
        QProcessEnvironment env;
        env.insert("PATH", qEnvironmentVariable("PATH"));
        env.insert("HOME", home.path());
        env.insert("XDG_CONFIG_HOME", home.path() + "/config");
        env.insert("XDG_DATA_HOME", home.path() + "/data");
        p.setProcessEnvironment(env);
        p.start(TARVO_ADMIN_BIN, args);
        EXPECT_TRUE(p.waitForStarted());
        // Writing the input and then closing the channel gives the tool end of input after it,
        // which is how the "no input" and "no password" cases reach readLine's nothing.
        p.write(input);
        p.closeWriteChannel();
        EXPECT_TRUE(p.waitForFinished(60000));
        Result r;
        // A crash or signal yields -1, so it can never pass for exit code 0 or for a refusal's
        // code.
        r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.out = p.readAllStandardOutput();
        r.err = p.readAllStandardError();
        return r;
    }
};

// Gives an empty array when the file cannot be opened, so two missing files compare equal.
QByteArray digest(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Rows of a query on a database file, values as text.
std::vector<std::vector<std::string>> query(const QString& file, const char* sql) {
    // Opens read-only; a SQL NULL comes back as "", and any failure adds a non-fatal failure and
    // returns the rows read so far.
    sqlite3* db = nullptr;
    std::vector<std::vector<std::string>> rows;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << "cannot open " << file.toStdString();
        // sqlite3_open_v2 can hand back a handle even when it fails, and closing a null handle
        // does nothing.
        sqlite3_close(db);
        return rows;
    }
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            std::vector<std::string> row;
            for (int i = 0; i < sqlite3_column_count(st); ++i) {
                const unsigned char* t = sqlite3_column_text(st, i);
                row.emplace_back(t ? reinterpret_cast<const char*>(t) : "");
            }
            rows.push_back(std::move(row));
        }
    } else {
        ADD_FAILURE() << sqlite3_errmsg(db);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return rows;
}

// name and declared type of each column
std::vector<std::pair<std::string, std::string>> columns(const QString& file, const char* table) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& row : query(file, (std::string("PRAGMA table_info(") + table + ")").c_str()))
        out.emplace_back(row.at(1), row.at(2));
    return out;
}

TEST_F(AdminTest, InitDbMakesTheEmptySchemaAndNeverOverwrites) {
    const QString folder = home.path() + "/new/place";
    Result r = admin({"init-db", folder});
    ASSERT_EQ(r.code, 0) << r.err.constData();
    const QString file = folder + "/master.mdb";
    ASSERT_TRUE(QFile::exists(file));

    // Compared as an ordered list: column order matters, and Tgl_Terima is the only column not
    // declared TEXT.
    const std::vector<std::pair<std::string, std::string>> data = {
        {"No_Pengiriman", "TEXT"}, {"No_Loket", "TEXT"},     {"Kantor_Asal", "TEXT"}, {"Kantor_Tujuan", "TEXT"},
        {"Tgl_Terima", "DATE"},    {"Nm_Pengirim", "TEXT"},  {"Alm_Asal", "TEXT"},    {"Kode_Pos1", "TEXT"},
        {"Kota_Asal", "TEXT"},     {"Tlp1", "TEXT"},         {"Nm_Penerima", "TEXT"}, {"Alm_Tujuan", "TEXT"},
        {"Kode_pos2", "TEXT"},     {"Kota_Tujuan", "TEXT"},  {"Tlp2", "TEXT"},        {"Jns_Paket", "TEXT"},
        {"Berat", "TEXT"},         {"Biaya", "TEXT"},        {"Jns_Pembayaran", "TEXT"},
    };
    EXPECT_EQ(columns(file, "data"), data);
    const std::vector<std::pair<std::string, std::string>> pp8 = {{"No_Pengiriman", "TEXT"}, {"No_Kantung", ""}};
    EXPECT_EQ(columns(file, "pp8"), pp8);
    EXPECT_EQ(query(file, "SELECT count(*) FROM data").at(0).at(0), "0");
    EXPECT_EQ(query(file, "SELECT count(*) FROM pp8").at(0).at(0), "0");
    const auto indexed = query(file,
                               "SELECT m.tbl_name, i.name FROM sqlite_master m, pragma_index_info(m.name) i "
                               "WHERE m.type = 'index' ORDER BY 1, 2");
    EXPECT_EQ(indexed, (std::vector<std::vector<std::string>>{
                           {"data", "No_Pengiriman"}, {"data", "Tgl_Terima"}, {"pp8", "No_Pengiriman"}}));

    // A second run over a database in use refuses and leaves it as it is.
    {
        // Switching to DELETE journaling before the insert puts the new row into master.mdb
        // itself, so the digest below covers it rather than a -wal file beside it.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(file).constData(), &db), SQLITE_OK);
        sqlite3_exec(db, "PRAGMA journal_mode=DELETE; INSERT INTO pp8 VALUES('1034567', '12')", nullptr, nullptr,
                     nullptr);
        sqlite3_close(db);
    }
    // The refusal must leave the file byte for byte as it was and keep the added row, which a
    // fresh empty schema would have lost.
    const QByteArray before = digest(file);
    r = admin({"init-db", folder});
    EXPECT_NE(r.code, 0);
    EXPECT_TRUE(r.err.contains(QFile::encodeName(file))) << r.err.constData();
    EXPECT_EQ(digest(file), before);
    EXPECT_EQ(query(file, "SELECT count(*) FROM pp8").at(0).at(0), "1");
}

// The file holds the senders' and recipients' personal data: it and the
// folders made for it are its owner's only, and so are the journal files that
// SQLite makes beside it.
TEST_F(AdminTest, InitDbMakesTheFileAndFoldersOwnerOnly) {
    // Keeps the setuid, setgid and sticky bits (07777) so an unexpected one also fails; -1 when
    // the path does not exist.
    const auto modeOf = [](const QString& path) {
        struct stat st{};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
    };
    // Gives the existing home a mode other than owner-only, so the last check shows that only the
    // folders init-db makes get 0700.
    ASSERT_EQ(::chmod(QFile::encodeName(home.path()).constData(), 0755), 0);
    const QString folder = home.path() + "/new/place";
    const Result r = admin({"init-db", folder});
    ASSERT_EQ(r.code, 0) << r.err.constData();
    const QString file = folder + "/master.mdb";
    EXPECT_EQ(modeOf(file), 0600);
    EXPECT_EQ(modeOf(folder), 0700);
    EXPECT_EQ(modeOf(home.path() + "/new"), 0700);
    EXPECT_EQ(modeOf(home.path()), 0755) << "a folder that was there is left as it is";

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(file).constData(), &db), SQLITE_OK);
    // This connection keeps the default journal mode; the -wal and -shm files are checked while it
    // is still open, since SQLite may remove them when the last connection closes.
    EXPECT_EQ(sqlite3_exec(db, "INSERT INTO pp8 VALUES('1034567', '12')", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_EQ(modeOf(file + "-wal"), 0600);
    EXPECT_EQ(modeOf(file + "-shm"), 0600);
    sqlite3_close(db);
}

TEST_F(AdminTest, InitDbWithoutFolderUsesTheSettings) {
    // Without --config, db-path prints the delivered folder under XDG_DATA_HOME followed by one
    // newline.
    Result r = admin({"db-path"});
    ASSERT_EQ(r.code, 0) << r.err.constData();
    EXPECT_EQ(r.out, QFile::encodeName(home.path() + "/data/prjTarvo") + "\n");

    r = admin({"init-db"});
    ASSERT_EQ(r.code, 0) << r.err.constData();
    EXPECT_TRUE(QFile::exists(home.path() + "/data/prjTarvo/master.mdb"));

    // --config names another settings file, with its own location.
    const QString other = home.path() + "/other.ini";
    // This first db-path run makes the delivered settings file at the --config path, which
    // relocate needs before it can rewrite it.
    ASSERT_EQ(admin({"--config", other, "db-path"}).code, 0);
    relocate(other, home.path() + "/elsewhere");
    r = admin({"--config", other, "init-db"});
    ASSERT_EQ(r.code, 0) << r.err.constData();
    EXPECT_TRUE(QFile::exists(home.path() + "/elsewhere/master.mdb"));
}

// db-path prints the folder of the settings byte for byte, and init-db makes
// master.mdb in exactly that folder.
TEST_F(AdminTest, DbPathPrintsTheFolderExactly) {
    // Each name holds a character that settings-file syntax may treat specially: a semicolon,
    // backslash, quote, equals sign or comma, or a trailing blank.
    for (const QString& name : {QString("counter;2"), QString("back\\slash"), QString("a\"b"), QString("x=y,z"),
                                QString("blank ")}) {
        SCOPED_TRACE(name.toStdString());
        // One settings file per name; the hash keeps those characters out of the settings file's
        // own name.
        const QString settings = home.path() + "/" + QString::number(qHash(name)) + ".ini";
        ASSERT_EQ(admin({"--config", settings, "db-path"}).code, 0);  // the delivered settings
        const QString folder = home.path() + "/" + name;
        relocate(settings, folder);
        const Result r = admin({"--config", settings, "db-path"});
        ASSERT_EQ(r.code, 0) << r.err.constData();
        EXPECT_EQ(r.out.toStdString(), (QFile::encodeName(folder) + "\n").toStdString());
        ASSERT_EQ(admin({"--config", settings, "init-db"}).code, 0);
        EXPECT_TRUE(QFile::exists(folder + "/master.mdb"));
    }
}

TEST_F(AdminTest, SetLoginChangesTheAcceptedPair) {
    // Standard input is not a terminal here, so the tool asks no second time and reads just these
    // two lines.
    Result r = admin({"--config", config(), "set-login"}, "ab\nxyz\n");
    ASSERT_EQ(r.code, 0) << r.err.constData();
    shell::Settings s(config());
    EXPECT_TRUE(s.checkLogin("ab", "xyz"));
    EXPECT_FALSE(s.checkLogin("kp", "pos"));
    struct stat st{};
    ASSERT_EQ(::stat(QFile::encodeName(config()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    QFile f(config());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The new password must not appear in the settings file as plain text.
    EXPECT_FALSE(f.readAll().contains("xyz"));

    // A name kept exactly, blanks included.
    r = admin({"--config", config(), "set-login"}, " Kp \npos word\n");
    ASSERT_EQ(r.code, 0) << r.err.constData();
    EXPECT_TRUE(shell::Settings(config()).checkLogin(" Kp ", "pos word"));
}

TEST_F(AdminTest, SetLoginRefusesWhatItCannotUse) {
    // Writes the delivered settings so the digest compares a real file; the delivered pair kp/pos
    // must still be accepted after every refusal.
    ASSERT_EQ(admin({"db-path"}).code, 0);  // the delivered settings
    const QByteArray before = digest(config());
    struct Case {
        const char* what;
        QStringList args;
        QByteArray input;
    } cases[] = {
        {"no input", {"set-login"}, ""},
        {"empty name", {"set-login"}, "\nxyz\n"},
        {"no password", {"set-login"}, "ab\n"},
        {"empty password", {"set-login"}, "ab\n\n"},
        {"password on the command line", {"set-login", "ab", "xyz"}, ""},
        // What the one-line boxes of the login dialog could never hold.
        {"tab in the name", {"set-login"}, "a\tb\nxyz\n"},
        {"control character in the password", {"set-login"}, "ab\nx\x01y\n"},
        {"password not UTF-8", {"set-login"}, "ab\n\xff\xfe\n"},
        {"unknown command", {"drop-db"}, ""},
        {"no command", {}, ""},
    };
    // Each case must fail with a nonzero code and an error message, and must leave the settings
    // file byte for byte unchanged.
    for (const Case& c : cases) {
        const Result r = admin(c.args, c.input);
        EXPECT_NE(r.code, 0) << c.what;
        EXPECT_FALSE(r.err.isEmpty()) << c.what;
        EXPECT_EQ(digest(config()), before) << c.what;
    }
    EXPECT_TRUE(shell::Settings(config()).checkLogin("kp", "pos"));
}

// A settings file holding only UserName must be reported as damaged by every command, init-db
// without a folder included, and left unchanged.
TEST_F(AdminTest, DamagedSettingsAreReportedAndLeftAsTheyAre) {
    QDir().mkpath(QFileInfo(config()).path());
    QFile f(config());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[General]\nUserName=kp\n");
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    f.close();
    const QByteArray before = digest(config());
    for (const QStringList& args : {QStringList{"set-login"}, QStringList{"db-path"}, QStringList{"init-db"}}) {
        const Result r = admin(args, "ab\nxyz\n");
        EXPECT_NE(r.code, 0) << args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains("is damaged")) << r.err.constData();
        EXPECT_EQ(digest(config()), before);
    }
}

}  // namespace
