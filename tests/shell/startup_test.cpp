// Start-up: the whole run from the settings to the end of the event loop,
// and the program itself started without and with a display.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "register/store/store.h"
#include "tests/shell/fixture.h"

namespace {

using testing_support::pump;

// Counts only a visible instance, so a main window that was closed or hidden at the end of a run
// gives nullptr.
frmMenuUTama* shownMainWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<frmMenuUTama*>(w); m && m->isVisible()) return m;
    return nullptr;
}

TEST(StartUp, RunShowsTheLockedMainWindowAndEndsWithKeluar) {
    QTemporaryDir dir;
    const QString file = shell_tests::deliveredSettings(dir.path());
    testing_support::MsgBoxRecorder boxes;
    bool looked = false;
    // A zero-delay timer only fires once Run is in its event loop, so these checks see the window
    // as Run shows it; triggering mnuKeluar then ends that loop.
    QTimer::singleShot(0, [&] {
        frmMenuUTama* main = shownMainWindow();
        ASSERT_NE(main, nullptr);
        looked = true;
        EXPECT_TRUE(main->isMaximized());
        EXPECT_FALSE(main->mnuInputData->menuAction()->isEnabled());
        EXPECT_FALSE(main->mnuTampilan->menuAction()->isEnabled());
        EXPECT_TRUE(main->mnuLogin->menuAction()->isEnabled());
        int windows = 0;
        // qobject_cast gives null for widgets that are not Forms, so each visible Form adds 1; the
        // main window must be the only one.
        for (QWidget* w : QApplication::topLevelWidgets()) windows += qobject_cast<forms::Form*>(w) && w->isVisible();
        EXPECT_EQ(windows, 1);
        main->mnuKeluar->trigger();
    });
    // The second argument is called with the run's context and main window, which lets the
    // recorder attach to this run so any box it shows is counted.
    EXPECT_EQ(shell::Run(file, [&](forms::AppContext& app, frmMenuUTama*) { boxes.attach(app); }), 0);
    EXPECT_TRUE(looked);
    EXPECT_EQ(boxes.count(), 0u) << boxes.prompts();
    // Windows closed in the loop are deleted later, so events are pumped before checking that no
    // main window is left.
    pump();
    EXPECT_EQ(shownMainWindow(), nullptr);
}

TEST(StartUp, DamagedSettingsAreShownAndEndTheRun) {
    QTemporaryDir dir;
    const QString file = dir.path() + "/prjTarvo.ini";
    // Has a section and a user name but no DatabaseLocation, so the expected message is about that
    // key.
    const QByteArray damaged = "[General]\nUserName=kp\n";
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(damaged);
        // Owner-only, so the mode check passes and the failure comes from the text.
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    // No application object exists yet: the box is a real one.
    testing_support::RealBoxes boxes;
    QString prompt;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    boxes.look = [&](QMessageBox* box) {
        prompt = box->text();
        icon = box->icon();
    };
    // A refused settings file makes Run return 1 without showing a main window.
    EXPECT_EQ(shell::Run(file), 1);
    ASSERT_EQ(boxes.seen, 1);
    EXPECT_NE(prompt.indexOf(file), -1) << prompt.toStdString();
    EXPECT_NE(prompt.indexOf("DatabaseLocation is missing or empty"), -1) << prompt.toStdString();
    EXPECT_EQ(icon, QMessageBox::Critical);
    EXPECT_EQ(shownMainWindow(), nullptr);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), damaged);
}

// A settings file that other users can read is refused at start-up with a
// box that says how to mend it; nothing of it is used or changed.
TEST(StartUp, SettingsOthersCanReadAreRefusedWithTheMend) {
    QTemporaryDir dir;
    const QString file = shell_tests::deliveredSettings(dir.path());
    // This gives mode 0644, which the message must quote along with the chmod command.
    ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                                QFileDevice::ReadOther));
    testing_support::RealBoxes boxes;
    QString prompt;
    boxes.look = [&](QMessageBox* box) { prompt = box->text(); };
    // A run that took the file is ended, not waited for.
    QTimer::singleShot(0, [] {
        if (frmMenuUTama* main = shownMainWindow()) main->mnuKeluar->trigger();
    });
    EXPECT_EQ(shell::Run(file), 1);
    ASSERT_EQ(boxes.seen, 1);
    EXPECT_NE(prompt.indexOf("can be read or written by other users (mode 0644)"), -1) << prompt.toStdString();
    EXPECT_NE(prompt.indexOf("chmod 600 " + file), -1) << prompt.toStdString();
    EXPECT_EQ(shownMainWindow(), nullptr);
    struct stat st{};
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
    // The mode is left as it was found: Run does not change it.
    EXPECT_EQ(st.st_mode & 0777, 0644u);
}

// The database folder of the settings is the one the run opens, character for
// character, never a folder beside it whose name INI would make of it.
TEST(StartUp, TheFolderOfTheSettingsIsOpenedExactly) {
    QTemporaryDir dir;
    struct Case {
        // decoy is a name an INI reader could make of folder, e.g. "counter;2" cut at the ; gives
        // "counter", and "back\\slash" without its escape gives "backslash".
        QString folder, decoy;
    } cases[] = {
        {"counter;2", "counter"}, {"back\\slash", "backslash"}, {"a\"b", "a"},
        {"x=y,z", "x"},           {"blank ", "blank"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder.toStdString());
        const QString folder = dir.path() + "/" + c.folder;
        // Each of the two folders gets a database whose one data row holds its own marker, so the
        // row the run reads shows which folder it opened.
        for (const auto& [where, number] :
             {std::pair{folder, "EXACT01"}, std::pair{dir.path() + "/" + c.decoy, "DECOY01"}}) {
            ASSERT_TRUE(QDir().mkpath(where));
            store::createDatabase(store::databaseFile(where.toStdString()));
            store::DeMasterData de(where.toStdString());
            de.rscmdData().AddNew();
            de.rscmdData().SetField(0, dataaccess::text(number));
            de.rscmdData().Update();
            // Closed before Run opens the same database.
            de.close();
        }
        const QString settings =
            shell_tests::settingsWith(dir.path(), shell::Settings::kDatabaseLocation, QFile::encodeName(folder));
        testing_support::RealBoxes boxes;  // a refusal is seen, not waited for
        QString opened;
        dataaccess::Value shown;
        const int status = shell::Run(settings, [&](forms::AppContext& app, frmMenuUTama* main) {
            opened = app.databaseFolder();
            dataaccess::Recordset& rs = app.get<store::Connections>().deMasterData.rscmdData();
            // Reads the row only if the recordset has exactly one; otherwise shown stays empty and
            // the comparison below fails.
            if (rs.rowCount() == 1) shown = rs.valueAt(0, 0);
            // The quit is queued, so the hook returns first and the loop starts before it ends.
            QTimer::singleShot(0, main->mnuKeluar, &QAction::trigger);
        });
        EXPECT_EQ(status, 0);
        EXPECT_EQ(boxes.seen, 0);
        EXPECT_EQ(opened.toStdString(), folder.toStdString());
        EXPECT_EQ(shown, dataaccess::Value(std::string("EXACT01")));
        // Handles the deferred deletion of this run's windows before the next case starts Run
        // again.
        pump();
    }
}

// The program as installed, in a home of its own.
class Program : public ::testing::Test {
protected:
    QTemporaryDir home;
    QProcessEnvironment environment() const {
        // Starts from an empty environment, so no display variable is inherited; only PATH and the
        // home folders are set.
        QProcessEnvironment env;
        env.insert("PATH", qEnvironmentVariable("PATH"));
        env.insert("HOME", home.path());
        env.insert("XDG_CONFIG_HOME", home.path() + "/config");
        env.insert("XDG_DATA_HOME", home.path() + "/data");
        env.insert("XDG_RUNTIME_DIR", home.path());
        return env;
    }
    int run(const QProcessEnvironment& env, QByteArray* err = nullptr) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(TARVO_APP_BIN, {});
        EXPECT_TRUE(p.waitForFinished(60000));
        if (err) *err = p.readAllStandardError();
        // A crash or a kill gives -1 instead of an exit code, so it cannot pass for 1.
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }
};

TEST_F(Program, WithoutDisplayItSaysSoInOneLine) {
    QByteArray err;
    // With no display variable at all, the program writes one line to stderr and exits 1 without
    // writing the settings.
    EXPECT_EQ(run(environment(), &err), 1);
    EXPECT_EQ(err, "prjTarvo needs a graphical display (none found).\n");

    QProcessEnvironment dead = environment();
    // DISPLAY names :97, a display the test never starts, so connecting fails; the message still
    // has to fit in one line.
    dead.insert("DISPLAY", ":97");
    EXPECT_EQ(run(dead, &err), 1);
    EXPECT_EQ(err.count('\n'), 1) << err.constData();
    EXPECT_TRUE(err.startsWith("prjTarvo needs a graphical display")) << err.constData();
    EXPECT_FALSE(QFile::exists(home.path() + "/config/prjTarvo/prjTarvo.ini"));
}

TEST_F(Program, FirstStartWritesTheSettingsOwnerOnly) {
    QProcessEnvironment env = environment();
    // The offscreen platform lets the program start its windows without a display.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    const QString file = home.path() + "/config/prjTarvo/prjTarvo.ini";
    // The program runs until the clerk ends it: it is stopped once the file
    // is there with the password hash in it (the file is written whole).
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(TARVO_APP_BIN, {});
    ASSERT_TRUE(p.waitForStarted());
    // Polls for up to 60 seconds until the file holds a PasswordHash line.
    const bool written = QTest::qWaitFor(
        [&] {
            QFile f(file);
            return f.open(QIODevice::ReadOnly) && f.readAll().contains("PasswordHash=");
        },
        60000);
    // Still running means start-up succeeded; terminate ends a program that would otherwise wait
    // for the clerk.
    EXPECT_EQ(p.state(), QProcess::Running);
    p.terminate();
    p.waitForFinished(60000);
    ASSERT_TRUE(written);
    struct stat st{};
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    EXPECT_TRUE(text.contains("DatabaseLocation=" + QFile::encodeName(home.path()) + "/data/prjTarvo"))
        << text.constData();
    EXPECT_TRUE(text.contains("PasswordHash=\"$argon2id$")) << text.constData();
    EXPECT_FALSE(text.contains("=pos")) << text.constData();
}

}  // namespace
