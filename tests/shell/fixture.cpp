/*
 * Gives each shell test a whole application of its own. A global environment points the XDG
 * folders at a temporary directory before any test runs, and a settings template with the defaults
 * is written once and copied into each test's folder. ShellTest::SetUp then builds the context
 * over the test database, records message boxes, counts quits in ends and waits for the main
 * window to be active. TearDown closes any open menu before the windows and the context go.
 */
#include "tests/shell/fixture.h"

#include <QFile>
#include <QTest>

namespace shell_tests {

using testing_support::enter;
using testing_support::keys;
using testing_support::pump;

namespace {
// No test touches the real user's folders.
class PrivateHome : public ::testing::Environment {
public:
    // Set before the first test, so folders taken from these variables lie under home_.
    void SetUp() override {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home_.path() + "/config"));
        qputenv("XDG_DATA_HOME", QFile::encodeName(home_.path() + "/data"));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(home_.path()));
    }

private:
    // Lives as long as the environment, which gtest deletes at the end of the program; the folder
    // goes with it.
    QTemporaryDir home_;
};
// The registration happens while statics are initialised, before any test starts.
const auto* const privateHome = ::testing::AddGlobalTestEnvironment(new PrivateHome);
}  // namespace

QString deliveredSettings(const QString& folder) {
    static QTemporaryDir templateDir;
    // Both statics are made on the first call only, so the defaults are written once per program
    // and the template folder lives until exit.
    static const QString original = [] {
        const QString file = templateDir.path() + "/prjTarvo.ini";
        shell::Settings made(file);  // written with the defaults
        return file;
    }();
    const QString copy = folder + "/prjTarvo.ini";
    // QFile::copy does not overwrite an existing file, so an earlier copy is removed first.
    QFile::remove(copy);
    if (!QFile::copy(original, copy)) ADD_FAILURE() << "cannot copy the settings file";
    // The copy may carry the template's mode, so owner read and write are set for settingsWith and
    // the application.
    QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return copy;
}

QString settingsWith(const QString& folder, const char* key, const QByteArray& text) {
    const QString file = deliveredSettings(folder);
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) ADD_FAILURE() << "cannot read the settings file";
    QByteArray out;
    // Empty lines are dropped. Only a line beginning with key and '=' is replaced, so key "x"
    // turns "x=0" into "x=" plus text but keeps "xy=0". A key absent from the file is not added.
    for (const QByteArray& line : f.readAll().split('\n'))
        if (!line.isEmpty()) out += (line.startsWith(QByteArray(key) + '=') ? key + ('=' + text) : line) + '\n';
    f.close();
    // A short write counts as a failure as well as a failed open.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(out) != out.size())
        ADD_FAILURE() << "cannot write the settings file";
    return file;
}

void destroyWindows() {
    // Pending events run before the windows go; the second pump lets the deferred deletes run.
    pump();
    forms::DestroyWindows();
    pump();
}

void ShellTest::SetUp() {
    ASSERT_TRUE(dir.isValid());
    settingsFile = deliveredSettings(dir.path());
    app = std::make_unique<forms::AppContext>(db.folder());
    app->put(std::make_unique<shell::Settings>(settingsFile));
    shell::ProvideServices(*app);
    boxes.attach(*app);
    // The program's end only increments ends, so a test can check it and keep running.
    app->setQuit([this] { ++ends; });
    main = shell::OpenMainWindow(*app);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == main; }));
    pump();
}

void ShellTest::TearDown() {
    // A menu left open by a test is closed before the windows are destroyed.
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    destroyWindows();
    app.reset();
}

frmPass* ShellTest::showLogin() {
    main->mnuPassword->trigger();
    pump();
    frmPass* dlg = app->forms().Loaded<frmPass>();
    // On a real display the window manager activates it a little later.
    if (dlg) (void)QTest::qWaitFor([&] { return QApplication::activeWindow() == dlg; }, 500);
    return dlg;
}

void ShellTest::typeLogin(frmPass* dlg, const QString& name, const QString& password) {
    dlg->txtNama->setFocus();
    dlg->txtNama->clear();
    dlg->txtpass->clear();
    // Each key goes where the focus is, as at the counter.
    keys(QApplication::focusWidget(), name);
    enter(QApplication::focusWidget());
    keys(QApplication::focusWidget(), password);
    enter(QApplication::focusWidget());
    // The second Enter leaves the focus on "&Ok", so this third Enter presses it.
    enter(QApplication::focusWidget());
}

bool ShellTest::unlocked() const {
    return main->mnuInputData->menuAction()->isEnabled() && main->mnuTampilan->menuAction()->isEnabled();
}

// Not simply !unlocked(): both menus must be disabled, so a state with only one enabled is neither
// locked nor unlocked.
bool ShellTest::locked() const {
    return !main->mnuInputData->menuAction()->isEnabled() && !main->mnuTampilan->menuAction()->isEnabled();
}

}  // namespace shell_tests
