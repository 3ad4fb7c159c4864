// A real message box, not a recorded one, answers with the button the clerk
// pressed, whichever way it was pressed.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMessageBox>
#include <QTest>
#include <functional>

#include "platform/forms/msgbox.h"
#include "tests/support/support.h"

namespace {

using Press = std::function<void(QMessageBox*)>;

// Builds a press that looks up the box's standard button and clicks it. If the box lacks that
// button, the ASSERT records a failure and leaves only this lambda, so nothing is clicked and the
// box's own answer is what gets compared.
Press button(QMessageBox::StandardButton which) {
    return [which](QMessageBox* box) {
        QAbstractButton* b = box->button(which);
        ASSERT_TRUE(b) << "no such button";
        b->click();
    };
}

// Escape and the close box are expected to answer Cancel where the box has one, and OK on an
// OK-only box. So every way out of a box yields one of its own buttons.
TEST(RealMessageBox, AnswersWithTheButtonPressed) {
    struct Case {
        const char* name;
        int style;
        Press press;
        int answer;
        int buttons;  // how many the box shows
    };
    const Press escape = [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); };
    const Press closeBox = [](QMessageBox* box) { box->close(); };
    const Case cases[] = {
        {"OK of OK only", forms::vbOKOnly | forms::vbInformation, button(QMessageBox::Ok), forms::vbOK, 1},
        {"Escape on OK only", forms::vbOKOnly, escape, forms::vbOK, 1},
        {"OK of OK/Cancel", forms::vbOKCancel | forms::vbQuestion, button(QMessageBox::Ok), forms::vbOK, 2},
        {"Cancel of OK/Cancel", forms::vbOKCancel | forms::vbQuestion, button(QMessageBox::Cancel), forms::vbCancel,
         2},
        {"Escape on OK/Cancel", forms::vbOKCancel, escape, forms::vbCancel, 2},
        {"close box of OK/Cancel", forms::vbOKCancel, closeBox, forms::vbCancel, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::RealBoxes real;
        int shown = 0;
        // Counts the buttons before pressing, then checks that the press alone closed the box. The
        // test also expects exactly one box per MsgBox call.
        real.look = [&](QMessageBox* box) {
            shown = int(box->buttons().size());
            c.press(box);
            EXPECT_FALSE(box->isVisible()) << "the box stayed open";
        };
        EXPECT_EQ(forms::MsgBox(QStringLiteral("Lanjutkan?"), c.style, QStringLiteral("Penghapusan")), c.answer);
        EXPECT_EQ(real.seen, 1);
        EXPECT_EQ(shown, c.buttons);
    }
}

}  // namespace
