// The login dialog: its controls and keys, the login test, and what it keeps
// when hidden or closed.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <limits>
#include <vector>

#include "tests/shell/fixture.h"

namespace {

using testing_support::altKey;
using testing_support::click;
using testing_support::enter;
using testing_support::focusName;
using testing_support::keys;
using testing_support::pump;

class LoginTest : public shell_tests::ShellTest {
protected:
    // The ASSERT ends only this helper, and stops it before last() could read an older box when no
    // new box came.
    void expectRefused(const char* what, std::size_t boxesBefore) {
        ASSERT_EQ(boxes.count(), boxesBefore + 1) << what;
        const forms::MsgBoxCall& box = boxes.last();
        EXPECT_EQ(box.prompt, "salah") << what;
        EXPECT_EQ(box.buttons(), forms::vbOKOnly) << what;
        EXPECT_EQ(box.icon(), 0) << what;
        EXPECT_EQ(box.title, "prjTarvo") << what;
    }
};

TEST_F(LoginTest, DialogAsItOpens) {
    frmPass* dlg = showLogin();
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->windowTitle(), "Password");
    EXPECT_EQ(dlg->txtNama->text(), "");
    EXPECT_EQ(dlg->txtpass->text(), "");
    EXPECT_EQ(focusName(), "txtNama");
    EXPECT_EQ(dlg->cmdOk->text(), "&Ok");
    EXPECT_EQ(dlg->cmdKeluar->text(), "&Keluar");
    EXPECT_EQ(dlg->Label1[0]->text(), "Nama");
    EXPECT_EQ(dlg->Label1[1]->text(), "Password");
    for (QLabel* l : dlg->Label1) {
        EXPECT_EQ(l->font().family(), "MS Sans Serif");
        EXPECT_DOUBLE_EQ(l->font().pointSizeF(), 9.75);
        EXPECT_EQ(l->focusPolicy(), Qt::NoFocus);
    }
    // The name box hides its text too, and its missing length limit is what lets the long pasted
    // login arrive whole.
    for (QLineEdit* box : {dlg->txtNama, dlg->txtpass}) {
        EXPECT_EQ(box->echoMode(), QLineEdit::Password);
        EXPECT_FALSE(box->testAttribute(Qt::WA_InputMethodEnabled));
        EXPECT_TRUE(box->inputMethodHints() & Qt::ImhHiddenText);
        EXPECT_TRUE(box->inputMethodHints() & Qt::ImhSensitiveData);
        EXPECT_EQ(box->maxLength(), std::numeric_limits<int>::max());  // no limit of its own
    }
    // Neither button is default; Enter presses "&Ok" only when it holds the focus, as
    // EnterMovesOnWithoutTesting shows.
    for (QPushButton* b : {dlg->cmdOk, dlg->cmdKeluar}) EXPECT_FALSE(b->isDefault());

    // Centred on the screen.
    const QRect screen = dlg->screen()->availableGeometry();
    // Two pixels of slack allow for rounding between the frame's centre and the screen's.
    EXPECT_LE(std::abs(dlg->frameGeometry().center().x() - screen.center().x()), 2);
    EXPECT_LE(std::abs(dlg->frameGeometry().center().y() - screen.center().y()), 2);

    // Tab goes through the boxes and the buttons only.
    std::vector<QString> order;
    // Four Tabs from txtNama must come back to it, which proves the order wraps and both labels
    // are skipped.
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order.push_back(focusName());
    }
    EXPECT_EQ(order, (std::vector<QString>{"txtpass", "cmdOk", "cmdKeluar", "txtNama"}));
}

TEST_F(LoginTest, BothBoxesShowOnlyStars) {
    frmPass* dlg = showLogin();
    keys(dlg->txtNama, "kp x");
    keys(dlg->txtpass, "pos");
    // One star for each character, the blank included, while text() keeps what was typed.
    EXPECT_EQ(dlg->txtNama->displayText(), "****");
    EXPECT_EQ(dlg->txtpass->displayText(), "***");
    EXPECT_EQ(dlg->txtNama->text(), "kp x");
}

// Only the right pair unlocks; every other case says the same "salah" and
// changes nothing.
TEST_F(LoginTest, LoginCases) {
    // The name and the password are compared exactly: case, blanks on either side and empty boxes
    // are all refused.
    struct Case {
        const char* what;
        const char* name;
        const char* password;
    } refused[] = {
        {"name in capitals", "KP", "pos"},
        {"one letter in the other case", "kP", "pos"},
        {"blank before the name", " kp", "pos"},
        {"blank after the name", "kp ", "pos"},
        {"wrong name, right password", "ab", "pos"},
        {"right name, wrong password", "kp", "sop"},
        {"password in capitals", "kp", "POS"},
        {"blank after the password", "kp", "pos "},
        {"empty boxes", "", ""},
        {"empty password", "kp", ""},
    };
    frmPass* dlg = showLogin();
    // The same dialog serves every case; typeLogin clears both boxes before typing.
    for (const Case& c : refused) {
        const std::size_t before = boxes.count();
        typeLogin(dlg, c.name, c.password);
        expectRefused(c.what, before);
        EXPECT_TRUE(locked()) << c.what;
        EXPECT_TRUE(dlg->isVisible()) << c.what;
        EXPECT_EQ(dlg->txtNama->text(), c.name) << c.what;
        EXPECT_EQ(dlg->txtpass->text(), c.password) << c.what;
        // The focus stays on "&Ok", where the third Enter pressed it.
        EXPECT_EQ(focusName(), "cmdOk") << c.what;  // the test moves no focus
    }

    const std::size_t before = boxes.count();
    typeLogin(dlg, "kp", "pos");
    EXPECT_EQ(boxes.count(), before) << boxes.prompts();
    EXPECT_TRUE(unlocked());
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(app->forms().Loaded<frmPass>(), dlg);  // hidden, not closed
}

// Ten refusals in a row lock nothing further, and the right pair adds no box, so exactly ten are
// counted.
TEST_F(LoginTest, TenWrongTriesThenTheRightOne) {
    frmPass* dlg = showLogin();
    for (int i = 0; i < 10; ++i) {
        const std::size_t before = boxes.count();
        typeLogin(dlg, "kp", QString("pos%1").arg(i));
        expectRefused("wrong try", before);
        ASSERT_TRUE(locked());
    }
    typeLogin(dlg, "kp", "pos");
    EXPECT_TRUE(unlocked());
    EXPECT_EQ(boxes.count(), 10u);
}

TEST_F(LoginTest, EnterMovesOnWithoutTesting) {
    frmPass* dlg = showLogin();
    keys(dlg->txtNama, "kp");
    enter(dlg->txtNama);
    EXPECT_EQ(focusName(), "txtpass");
    keys(QApplication::focusWidget(), "pos");
    enter(QApplication::focusWidget());
    EXPECT_EQ(focusName(), "cmdOk");
    EXPECT_EQ(boxes.count(), 0u);
    EXPECT_TRUE(locked());
    EXPECT_EQ(dlg->txtNama->text(), "kp");  // Enter adds nothing to a box
    EXPECT_EQ(dlg->txtpass->text(), "pos");

    // Escape is no cancel button; Enter on the focused "&Ok" presses it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    pump();
    EXPECT_TRUE(dlg->isVisible());
    enter(QApplication::focusWidget());
    // Enter on "&Ok" unlocks the menus at once, with no second check.
    EXPECT_TRUE(unlocked());
}

TEST_F(LoginTest, AccessKeysPressTheButtons) {
    frmPass* dlg = showLogin();
    keys(dlg->txtNama, "kp");
    keys(dlg->txtpass, "pos");
    // Alt+O presses "&Ok" with the typed pair; Alt+K on the next dialog destroys it, which the
    // QPointer shows as null.
    altKey(dlg, 'O');
    EXPECT_TRUE(unlocked());
    EXPECT_FALSE(dlg->isVisible());

    QPointer<frmPass> again = showLogin();
    altKey(again, 'K');
    pump();
    EXPECT_TRUE(again.isNull());
}

TEST_F(LoginTest, AfterALoginTheDialogComesBackWithItsTexts) {
    frmPass* dlg = showLogin();
    typeLogin(dlg, "kp", "pos");
    ASSERT_TRUE(unlocked());

    EXPECT_EQ(showLogin(), dlg);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(dlg->txtNama->text(), "kp");
    EXPECT_EQ(dlg->txtpass->text(), "pos");
    // Two stars for "kp", three for "pos".
    EXPECT_EQ(dlg->txtNama->displayText(), "**");
    EXPECT_EQ(dlg->txtpass->displayText(), "***");

    click(dlg->cmdOk);  // the same pair again: hidden again
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_TRUE(unlocked());

    showLogin();
    // The password becomes "posx". No box came from the earlier logins, hence the zero, and a
    // refusal after a login does not lock the menus again.
    keys(dlg->txtpass, "x");  // a changed text: refused, but nothing locks again
    click(dlg->cmdOk);
    expectRefused("changed password", 0);
    EXPECT_TRUE(unlocked());
    EXPECT_TRUE(dlg->isVisible());
}

TEST_F(LoginTest, KeluarAndTheCloseBoxDiscardTheTexts) {
    QPointer<frmPass> dlg = showLogin();
    typeLogin(dlg, "kp", "pos");
    showLogin();
    click(dlg->cmdKeluar);
    EXPECT_TRUE(dlg.isNull());
    EXPECT_TRUE(unlocked());  // closing the dialog is no logout

    // A new dialog is made after Keluar, with empty boxes and the focus on the name.
    dlg = showLogin();
    ASSERT_FALSE(dlg.isNull());
    EXPECT_EQ(dlg->txtNama->text(), "");
    EXPECT_EQ(dlg->txtpass->text(), "");
    EXPECT_EQ(focusName(), "txtNama");

    keys(dlg->txtNama, "half");
    dlg->close();  // the close box
    pump();
    EXPECT_TRUE(dlg.isNull());
    EXPECT_EQ(showLogin()->txtNama->text(), "");
}

TEST_F(LoginTest, KeluarBeforeAnyLoginLeavesTheMenusLocked) {
    QPointer<frmPass> dlg = showLogin();
    keys(dlg->txtNama, "kp");
    click(dlg->cmdKeluar);
    EXPECT_TRUE(dlg.isNull());
    EXPECT_TRUE(locked());
    EXPECT_EQ(boxes.count(), 0u);
}

// A changed login is the one accepted from then on.
TEST_F(LoginTest, ChangedLoginIsTheOneAccepted) {
    // The new pair replaces the old one at once, without restarting the application.
    app->find<shell::Settings>()->setLogin("ab", "xyz");
    frmPass* dlg = showLogin();
    typeLogin(dlg, "kp", "pos");
    expectRefused("old pair", 0);
    EXPECT_TRUE(locked());
    typeLogin(dlg, "ab", "xyz");
    EXPECT_TRUE(unlocked());
}

// A long login set by the administration tool is taken whole when pasted into
// the boxes, and one character less is refused.
TEST_F(LoginTest, LongLoginSetByTheToolUnlocksWhenPastedWhole) {
    QString name, password;
    // Names run through a to z and passwords through 0 to 9, 40000 characters each.
    for (int i = 0; i < 40000; ++i) {
        name += QChar(u'a' + i % 26);
        password += QChar(u'0' + i % 10);
    }
    QProcess admin;
    // The tool reads the name and the password as two lines on its standard input and gets up to a
    // minute to finish.
    admin.start(TARVO_ADMIN_BIN, {"--config", settingsFile, "set-login"});
    ASSERT_TRUE(admin.waitForStarted());
    admin.write((name + "\n" + password + "\n").toUtf8());
    admin.closeWriteChannel();
    ASSERT_TRUE(admin.waitForFinished(60000));
    ASSERT_EQ(admin.exitCode(), 0) << admin.readAllStandardError().constData();
    // Settings are read again from the file so the application sees the pair the tool wrote.
    app->put(std::make_unique<shell::Settings>(settingsFile));

    struct Case {
        const char* what;
        QString name, password;
        bool unlocks;
    } cases[] = {
        {"name one character short", name.chopped(1), password, false},
        {"password one character short", name, password.chopped(1), false},
        {"both whole", name, password, true},
    };
    frmPass* dlg = showLogin();
    for (const Case& c : cases) {
        const std::size_t before = boxes.count();
        // Each text is pasted whole with Ctrl+V, and the size check shows that no character was
        // lost on the way into the box.
        for (auto [box, text] : {std::pair{dlg->txtNama, c.name}, std::pair{dlg->txtpass, c.password}}) {
            box->clear();
            box->setFocus();
            QApplication::clipboard()->setText(text);
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
            EXPECT_EQ(box->text().size(), text.size()) << c.what;
        }
        click(dlg->cmdOk);
        if (c.unlocks) {
            EXPECT_EQ(boxes.count(), before) << c.what << ": " << boxes.prompts();
            EXPECT_TRUE(unlocked()) << c.what;
        } else {
            expectRefused(c.what, before);
            EXPECT_TRUE(locked()) << c.what;
        }
    }
}

}  // namespace
