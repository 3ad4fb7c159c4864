// The window registry as the counter's windows use it: loaded when shown,
// hidden keeps contents, unload destroys, one instance, owner closes owned.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPointer>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/data/value.h"
#include "tests/shell/fixture.h"

namespace {

using testing_support::pump;

// A window that counts its loads and keeps a text.
template <int N>
class Window : public forms::Form {
public:
    // Each value of N makes a separate class, so Plain, Owner and Owned are kept apart by the
    // registry and each keeps its own loads counter; the line edit is a child of the window and
    // goes when the window goes.
    Window(forms::AppContext& app, QWidget* owner) : forms::Form(app, owner), text(new QLineEdit(this)) {}
    void Form_Load() override { ++loads; }
    QLineEdit* text;
    // Shared by every window of one N and outliving each of them, which is why SetUp puts it back
    // to 0 before each test.
    static inline int loads = 0;
};
using Plain = Window<1>;
using Owner = Window<2>;
using Owned = Window<3>;

class FailingWindow : public forms::Form {
public:
    using forms::Form::Form;
    // Throwing from the load step makes Show report the error in a box and return nullptr instead
    // of a window.
    void Form_Load() override { throw dataaccess::Error("The file /nowhere/master.mdb cannot be opened."); }
};

class RegistryTest : public shell_tests::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // The counters are class statics, so without this a test would see loads left by earlier
        // tests, e.g. 2 where it expects 1.
        Plain::loads = Owner::loads = Owned::loads = 0;
    }
};

TEST_F(RegistryTest, ShowLoadsOnceAndBringsBack) {
    Plain* w = app->forms().Show<Plain>(main);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(Plain::loads, 1);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->parentWidget(), main);
    EXPECT_TRUE(w->isWindow());

    w->text->setText("half typed");
    // Hiding is not unloading: the registry keeps the instance, so the next Show returns the same
    // object with its text and calls Form_Load no second time.
    w->hide();
    EXPECT_EQ(app->forms().Show<Plain>(main), w);  // the same window, not a second one
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->text->text(), "half typed");
    EXPECT_EQ(Plain::loads, 1);
    EXPECT_EQ(app->forms().Show<Plain>(main), w);
    EXPECT_EQ(Plain::loads, 1);
}

TEST_F(RegistryTest, UnloadDestroysAndTheNextShowLoadsAfresh) {
    QPointer<Plain> w = app->forms().Show<Plain>(nullptr);
    w->text->setText("gone");
    w->close();  // the close box
    // The window is destroyed later from the event loop, so the QPointer only becomes null after
    // events are pumped.
    pump();
    EXPECT_TRUE(w.isNull());
    EXPECT_EQ(app->forms().Loaded<Plain>(), nullptr);

    Plain* again = app->forms().Show<Plain>(nullptr);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(Plain::loads, 2);
    EXPECT_EQ(again->text->text(), "");
}

TEST_F(RegistryTest, OwnedWindowClosesWithItsOwner) {
    QPointer<Owner> owner = app->forms().Show<Owner>(main);
    QPointer<Owned> owned = app->forms().Show<Owned>(owner);
    ASSERT_TRUE(owned);
    EXPECT_EQ(owned->parentWidget(), owner.data());
    // Owned was shown with owner as its parent widget, so unloading the owner must destroy it too
    // and drop it from the registry, while the main window stays and the run does not end.
    owner->Unload();
    pump();
    EXPECT_TRUE(owner.isNull());
    EXPECT_TRUE(owned.isNull());
    EXPECT_EQ(app->forms().Loaded<Owned>(), nullptr);
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(ends, 0);
}

// A window whose load fails is reported; the main window stays as it was and
// the program goes on.
TEST_F(RegistryTest, FailedLoadLeavesTheMainWindowAsItWas) {
    EXPECT_EQ(app->forms().Show<FailingWindow>(main), nullptr);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().prompt, "The file /nowhere/master.mdb cannot be opened.");
    EXPECT_EQ(boxes.last().icon(), forms::vbCritical);
    EXPECT_EQ(app->forms().Loaded<FailingWindow>(), nullptr);
    EXPECT_TRUE(locked());
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(ends, 0);
}

// A service that could be made from the database folder alone.
struct FolderService {
    explicit FolderService(const std::string& folder) : folder(folder) {}
    std::string folder;
};

TEST(Services, OnlyARegisteredFactoryMakesAService) {
    forms::AppContext app(QStringLiteral("/counter"));
    try {
        // With no factory provided, get throws a logic_error that names the type, while find just
        // returns nullptr.
        app.get<FolderService>();
        ADD_FAILURE() << "made without a factory";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("FolderService"), std::string::npos) << e.what();
    }
    EXPECT_EQ(app.find<FolderService>(), nullptr);

    int made = 0;
    // The factory receives the AppContext, so it can build from databaseFolder(): "/counter"
    // becomes "/counter/made".
    app.provide<FolderService>([&made](forms::AppContext& a) {
        ++made;
        return std::make_unique<FolderService>(a.databaseFolder().toStdString() + "/made");
    });
    EXPECT_EQ(app.get<FolderService>().folder, "/counter/made");
    // The first get builds and keeps the service; later get and find return that same object, so
    // made stays at 1.
    EXPECT_EQ(&app.get<FolderService>(), app.find<FolderService>());
    EXPECT_EQ(made, 1);
}

TEST(Services, TheBoxesOfARunGoToItsOwnApplicationObject) {
    forms::AppContext outer(QStringLiteral("/counter"));
    testing_support::MsgBoxRecorder outerBoxes(outer);
    {
        forms::AppContext inner(QStringLiteral("/counter"));
        // MsgBox takes no context, so it goes to the application object made most recently; once
        // inner is destroyed, boxes go to outer again.
        testing_support::MsgBoxRecorder innerBoxes(inner);
        forms::MsgBox("inner");
        EXPECT_EQ(innerBoxes.prompts(), "inner");
    }
    forms::MsgBox("outer");
    EXPECT_EQ(outerBoxes.prompts(), "outer");
}

}  // namespace
