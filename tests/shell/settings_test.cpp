// The settings file: defaults, the stored login, and damaged files that are
// reported and left as they are.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "shell/settings.h"
#include "tests/shell/fixture.h"

namespace {

// Masks with 07777 to keep permission and special bits only; a failed stat gives -1, which matches
// no expected mode such as 0600.
int modeOf(const QString& file) {
    struct stat st{};
    if (::stat(QFile::encodeName(file).constData(), &st) != 0) return -1;
    return st.st_mode & 07777;
}

// A file that cannot be opened reads as an empty array, so the comparisons treat it like an empty
// file.
QByteArray readAll(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Truncate makes the new bytes replace everything the file held; the ASSERT leaves only this
// helper, not the calling test.
void writeAll(const QString& file, const QByteArray& bytes) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Sets an environment variable for one test.
class EnvVar {
public:
    // had_ is needed because qgetenv returns an empty array both for an unset variable and for one
    // set to empty.
    EnvVar(const char* name, const QByteArray& value) : name_(name), had_(qEnvironmentVariableIsSet(name)) {
        old_ = qgetenv(name);
        qputenv(name, value);
    }
    // Puts the earlier value back or removes the variable, so the XDG folders of one test do not
    // reach the next.
    ~EnvVar() {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }

private:
    // Only the pointer is kept; the callers pass string literals, which outlive the object.
    const char* name_;
    bool had_;
    QByteArray old_;
};

class SettingsTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // The path lies inside the test's temporary folder; nothing exists there until a test builds
    // Settings on it or writes it.
    QString file() const { return dir.path() + "/prjTarvo.ini"; }
    // A well-formed file with the delivered login, to be spoilt.
    QByteArray goodText() {
        // Each damaged case below is made from this text by one edit, so the parser fails on that
        // edit alone.
        return readAll(shell_tests::deliveredSettings(dir.path()));
    }
};

TEST_F(SettingsTest, DefaultsLieInTheUsersFolders) {
    EnvVar config("XDG_CONFIG_HOME", QFile::encodeName(dir.path() + "/config"));
    EnvVar data("XDG_DATA_HOME", QFile::encodeName(dir.path() + "/data"));
    // The file comes from XDG_CONFIG_HOME and the database folder from XDG_DATA_HOME, each with a
    // prjTarvo folder below.
    EXPECT_EQ(shell::Settings::defaultFile(), dir.path() + "/config/prjTarvo/prjTarvo.ini");
    EXPECT_EQ(shell::Settings::defaultDatabaseLocation(), dir.path() + "/data/prjTarvo");

    const QString path = shell::Settings::defaultFile();
    // Building Settings on a missing file writes it with the defaults, making its folder 0700 and
    // the file 0600.
    shell::Settings s(path);
    EXPECT_EQ(s.databaseLocation(), dir.path() + "/data/prjTarvo");
    EXPECT_TRUE(s.checkLogin("kp", "pos"));
    EXPECT_EQ(modeOf(path), 0600);
    EXPECT_EQ(modeOf(dir.path() + "/config/prjTarvo"), 0700);
}

// A line of the file cannot hold a line break: such a folder is refused with
// a word, and no file is written.
TEST_F(SettingsTest, DefaultFolderWithALineBreakIsRefused) {
    // The line break ends up in the default DatabaseLocation; the constructor must throw before it
    // writes anything.
    EnvVar data("XDG_DATA_HOME", QFile::encodeName(dir.path() + "/da\nta"));
    try {
        shell::Settings s(file());
        ADD_FAILURE() << "written";
    } catch (const shell::SettingsError& e) {
        EXPECT_NE(std::string(e.what()).find("line break (U+000a)"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(QFile::exists(file()));
}

TEST_F(SettingsTest, MissingFileIsWrittenWithTheDeliveredLoginHashed) {
    shell::Settings s(file());
    ASSERT_TRUE(QFile::exists(file()));
    EXPECT_EQ(modeOf(file()), 0600);
    const QByteArray text = readAll(file());
    EXPECT_TRUE(text.contains("DatabaseLocation=")) << text.constData();
    EXPECT_TRUE(text.contains("UserName=kp")) << text.constData();
    // The password is kept only as a quoted Argon2id hash; the absence of "=pos" shows no clear
    // copy was written.
    EXPECT_TRUE(text.contains("PasswordHash=\"$argon2id$v=19$")) << text.constData();
    EXPECT_FALSE(text.contains("=pos")) << text.constData();

    // Reading a file does not rewrite it: its bytes stay the same.
    shell::Settings again(file());  // what start-up wrote is read back as it is
    EXPECT_EQ(readAll(file()), text);
    EXPECT_TRUE(again.checkLogin("kp", "pos"));
}

TEST_F(SettingsTest, LoginIsComparedWholeAndCaseSensitively) {
    shell::Settings s(file());
    struct Case {
        const char* name;
        const char* password;
        bool accepted;
    } cases[] = {
        {"kp", "pos", true},   {"Kp", "pos", false},  {"KP", "pos", false}, {" kp", "pos", false},
        {"kp ", "pos", false}, {"kp", "Pos", false},  {"kp", "pos ", false}, {"kp", " pos", false},
        {"kp", "", false},     {"", "", false},       {"xx", "pos", false}, {"", "pos", false},
    };
    // Every case but the first changes the delivered login by case, a blank at either end, or an
    // empty part; none may be trimmed or case-folded into a match.
    for (const Case& c : cases)
        EXPECT_EQ(s.checkLogin(c.name, c.password), c.accepted) << "'" << c.name << "' / '" << c.password << "'";
}

TEST_F(SettingsTest, SetLoginRewritesTheFileOwnerOnly) {
    {
        shell::Settings s(file());
        // Others get read access after the file is written, so setLogin must write the file back
        // as 0600 and not keep the mode it finds.
        QFile::setPermissions(file(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
        s.setLogin("ab", "xyz");
        EXPECT_TRUE(s.checkLogin("ab", "xyz"));
        EXPECT_FALSE(s.checkLogin("kp", "pos"));
    }
    EXPECT_EQ(modeOf(file()), 0600);
    // Only the hash of the new password is stored, never the password itself.
    EXPECT_FALSE(readAll(file()).contains("xyz"));
    shell::Settings reread(file());
    EXPECT_TRUE(reread.checkLogin("ab", "xyz"));
    EXPECT_FALSE(reread.checkLogin("kp", "pos"));
}

// Names are kept exactly, whatever INI would make of their characters.
TEST_F(SettingsTest, NamesSurviveTheFileExactly) {
    // Each name holds something INI treats specially: blanks at either end, separators, quotes, a
    // backslash, a comment sign or a section header.
    const QString names[] = {" kp", "kp ", "a,b", "x=y;z", "\"quoted\"", "back\\slash", "#hash", "Süß ü",
                             "[General]"};
    for (const QString& name : names) {
        {
            shell::Settings s(file());
            // The inner scope ends the writer before the reread, so the reread sees only what is
            // in the file.
            s.setLogin(name, "pw, with; odd=chars");
        }
        shell::Settings reread(file());
        EXPECT_TRUE(reread.checkLogin(name, "pw, with; odd=chars")) << name.toStdString();
    }
}

// Values are kept exactly as the administrator wrote them, whatever INI would
// make of their characters; between double quotes (as the program writes a
// value that needs them) a \ or " is preceded by \. A rewrite of the file
// keeps what was read.
TEST_F(SettingsTest, ValuesAreKeptExactlyAsWritten) {
    struct Case {
        const char* key;
        QByteArray written;
        QString value;
    } cases[] = {
        {"DatabaseLocation", "/srv/counter;2", "/srv/counter;2"},
        {"DatabaseLocation", "/srv/back\\slash\\", "/srv/back\\slash\\"},
        {"DatabaseLocation", "/srv/a\"b", "/srv/a\"b"},
        {"DatabaseLocation", "/srv/x=y,z", "/srv/x=y,z"},
        {"DatabaseLocation", " /srv/blanks ", " /srv/blanks "},
        {"DatabaseLocation", "@/srv/#hash", "@/srv/#hash"},
        {"DatabaseLocation", "\"/srv/left", "\"/srv/left"},
        {"DatabaseLocation", "/srv/a\tb", "/srv/a\tb"},
        {"DatabaseLocation", "\"/srv/counter;2\"", "/srv/counter;2"},
        {"DatabaseLocation", " \"\\\"/srv/q\\\"\\\\ \" ", "\"/srv/q\"\\ "},
        {"UserName", "k,p", "k,p"},
        {"UserName", "kp ", "kp "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written.toStdString());
        // A user name is seen by the login it accepts, whole and exact.
        const bool isName = QString(c.key) == shell::Settings::kUserName;
        const QString name = isName ? c.value : QStringLiteral("kp");
        const QString f = shell_tests::settingsWith(dir.path(), c.key, c.written);
        shell::Settings s(f);
        if (!isName) {
            EXPECT_EQ(s.databaseLocation().toStdString(), c.value.toStdString());
        }
        EXPECT_TRUE(s.checkLogin(name, "pos"));
        // setLogin rewrites the whole file, so the reread shows whether the untouched
        // DatabaseLocation survives being written back, e.g. " /srv/blanks " keeps both blanks.
        s.setLogin(name, "xyz");
        shell::Settings reread(f);
        if (!isName) {
            EXPECT_EQ(reread.databaseLocation().toStdString(), c.value.toStdString()) << readAll(f).constData();
        }
        EXPECT_TRUE(reread.checkLogin(name, "xyz")) << readAll(f).constData();
    }
}

// The file holds the password hash: one that other users can read or write
// is refused, as ssh refuses such a key, with the command that mends it.
TEST_F(SettingsTest, FileOthersCanReadOrWriteIsRefusedWithTheMend) {
    // Only modes without group or other read or write bits are accepted; owner execute as in 0700
    // is allowed, while any 04, 02, 040 or 020 bit is refused.
    struct Case {
        int mode;
        bool accepted;
    } cases[] = {{0600, true}, {0400, true}, {0700, true}, {0644, false},
                 {0640, false}, {0620, false}, {0604, false}, {0602, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        const QString f = shell_tests::deliveredSettings(dir.path());
        const QByteArray before = readAll(f);
        ASSERT_EQ(::chmod(QFile::encodeName(f).constData(), static_cast<mode_t>(c.mode)), 0);
        try {
            shell::Settings s(f);
            EXPECT_TRUE(c.accepted);
        } catch (const shell::SettingsError& e) {
            EXPECT_FALSE(c.accepted) << e.what();
            const std::string msg = e.what();
            EXPECT_NE(msg.find("can be read or written by other users"), std::string::npos) << msg;
            EXPECT_NE(msg.find("chmod 600 " + f.toStdString()), std::string::npos) << msg;
        }
        // A refusal leaves the mode and the bytes as found: the message only names the command.
        EXPECT_EQ(modeOf(f), c.mode) << "left as it is";
        EXPECT_EQ(readAll(f), before);
    }
}

TEST_F(SettingsTest, EmptyNameIsRefusedAndNothingWritten) {
    shell::Settings s(file());
    const QByteArray before = readAll(file());
    // The refusal comes before any write, so the file and the old login stay as they were.
    EXPECT_THROW(s.setLogin("", "abc"), shell::SettingsError);
    EXPECT_EQ(readAll(file()), before);
    EXPECT_TRUE(s.checkLogin("kp", "pos"));
}

TEST_F(SettingsTest, DamagedFileIsReportedAndLeftAsItIs) {
    const QByteArray good = goodText();
    // Copies good first, since QByteArray::replace changes the array it is called on.
    auto replaced = [&](const char* from, const char* to) { return QByteArray(good).replace(from, to); };
    // Drops every line that starts with the key, so the setting is absent rather than empty.
    auto without = [&](const char* key) {
        QByteArray out;
        for (const QByteArray& line : good.split('\n'))
            if (!line.startsWith(key)) out += line + '\n';
        return out;
    };
    struct Case {
        const char* what;
        QByteArray text;
        const char* fault;
    } cases[] = {
        {"no section end", "[General\nUserName=kp\n", "line 1 is not a setting"},
        {"a stray line", good + "garbage\n", "line 5 is not a setting"},
        {"binary", QByteArray("\x01\x02\xff\xfe\n", 5), "UTF-8"},
        {"empty file", "", "DatabaseLocation is missing or empty"},
        {"no location", without("DatabaseLocation"), "DatabaseLocation is missing or empty"},
        {"no name", without("UserName"), "UserName is missing or empty"},
        {"no hash", without("PasswordHash"), "PasswordHash is missing or empty"},
        {"empty name", replaced("UserName=kp", "UserName="), "UserName is missing or empty"},
        {"clear password", replaced("PasswordHash=", "PasswordHash=pos\nX="), "not an Argon2id"},
        {"argon2i hash", replaced("$argon2id$", "$argon2i$"), "not an Argon2id"},
        {"cut hash", good.left(good.indexOf("$argon2id$") + 30) + "\"\nUserName=kp\n", "not an Argon2id"},
        {"lone quote inside quotes", replaced("UserName=kp", "UserName=\"k\"p\""), "UserName holds a \" inside"},
        {"unknown escape", replaced("UserName=kp", "UserName=\"k\\p\""), "UserName holds a \\ inside"},
        {"escaped end quote", replaced("UserName=kp", "UserName=\"kp\\\""), "UserName holds a \\ inside"},
    };
    for (const Case& c : cases) {
        writeAll(file(), c.text);
        // Sets owner-only permissions after each write, so the mode check passes and each case
        // fails only because of its text.
        QFile::setPermissions(file(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        try {
            shell::Settings s(file());
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const shell::SettingsError& e) {
            const std::string msg = e.what();
            EXPECT_NE(msg.find(file().toStdString()), std::string::npos) << c.what << ": " << msg;
            EXPECT_NE(msg.find(c.fault), std::string::npos) << c.what << ": " << msg;
        }
        // A refused file is neither repaired nor replaced: its bytes and its 0600 mode stay as
        // written.
        EXPECT_EQ(readAll(file()), c.text) << c.what;
        EXPECT_EQ(modeOf(file()), 0600) << c.what;
    }
}

TEST_F(SettingsTest, UnreadableAndUnwritablePlacesAreReported) {
    // file() becomes a folder, so reading it fails with "cannot be read", and the folder must
    // still be there afterwards.
    ASSERT_TRUE(QDir().mkpath(file()));  // a folder where the file should be
    try {
        shell::Settings s(file());
        ADD_FAILURE() << "a folder was read as settings";
    } catch (const shell::SettingsError& e) {
        EXPECT_NE(std::string(e.what()).find("cannot be read"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(QFileInfo(file()).isDir());

    const QString blocker = dir.path() + "/plain";
    writeAll(blocker, "x");
    try {
        // The parent of this path is a regular file, so its folders cannot be made; this must be
        // reported as "cannot be written" and leave the blocking file's bytes alone.
        shell::Settings s(blocker + "/prjTarvo/prjTarvo.ini");
        ADD_FAILURE() << "settings written below a file";
    } catch (const shell::SettingsError& e) {
        EXPECT_NE(std::string(e.what()).find("cannot be written"), std::string::npos) << e.what();
    }
    EXPECT_EQ(readAll(blocker), "x");
}

}  // namespace
