#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleOptionComboBox>
#include <QTest>

#include "platform/forms/datepicker.h"
#include "platform/locale/locale.h"
#include "tests/support/support.h"

using testing_support::focusName;
using testing_support::pump;

namespace {

// A picker between two buttons in a window of its own, with the focus
// brought in by Tab as a clerk brings it.
struct PickerWindow {
    explicit PickerWindow(const QLocale& loc = QLocale::system(), QDate start = QDate(2026, 3, 15)) {
        before = new QPushButton("a", &w);
        picker = new forms::DatePicker(&w, loc);
        after = new QPushButton("b", &w);
        before->setObjectName("before");
        picker->setObjectName("picker");
        after->setObjectName("after");
        picker->move(0, 40);
        after->move(0, 80);
        QWidget::setTabOrder(before, picker);
        QWidget::setTabOrder(picker, after);
        picker->setValue(start);
        w.show();
        QApplication::setActiveWindow(&w);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        before->setFocus();
        pump();
        press(Qt::Key_Tab);
        EXPECT_EQ(focusName(), "picker");
    }
    void press(Qt::Key key, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), key, m);
        pump();
    }
    // Types key by key into whatever has the focus; false as soon as the
    // focus is anywhere but in the picker.
    bool type(const QString& keys) {
        for (QChar k : keys) {
            QTest::keyClicks(QApplication::focusWidget(), QString(k));
            pump();
            if (QApplication::focusWidget() != picker) {
                ADD_FAILURE() << "the focus left the picker at '" << QString(k).toStdString() << "' of "
                              << keys.toStdString();
                return false;
            }
        }
        return true;
    }
    QString shown() const { return picker->findChild<QLineEdit*>()->text(); }

    QWidget w;
    QPushButton* before;
    forms::DatePicker* picker;
    QPushButton* after;
};

const QLocale kIndonesian(QLocale::Indonesian, QLocale::Indonesia);
const QLocale kUs(QLocale::English, QLocale::UnitedStates);
const QLocale kGerman(QLocale::German, QLocale::Germany);

}  // namespace

// One Tab leaves the picker for the next control, forward and back.
TEST(DatePicker, TabLeavesAtOnce) {
    PickerWindow p;
    p.press(Qt::Key_Tab);
    EXPECT_EQ(focusName(), "after");
    p.picker->setFocus();
    pump();
    p.press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(focusName(), "before");
}

TEST(DatePicker, TakesItsValueAsShortDateText) {
    forms::DatePicker p;
    const QDate d(2031, 7, 4);
    p.setValue(regional::shortDateText(d));
    EXPECT_EQ(p.Value(), d);
    EXPECT_THROW(p.setValue(QStringLiteral("no date")), dataaccess::Error);
    EXPECT_EQ(p.Value(), d);
}

// A whole date typed in the form of each setting, from a start date whose
// month has fewer days than the typed day: the date typed, the focus kept.
TEST(DatePicker, TypedWholeDateInEachForm) {
    const struct {
        QLocale loc;
        const char* keys;
        QDate date;
    } cases[] = {
        {kIndonesian, "03/02/2026", QDate(2026, 2, 3)}, {kIndonesian, "3/2/2026", QDate(2026, 2, 3)},
        {kIndonesian, "31/01/2026", QDate(2026, 1, 31)}, {kIndonesian, "30/04/2026", QDate(2026, 4, 30)},
        {kIndonesian, "03022026", QDate(2026, 2, 3)},   {kUs, "2/3/2026", QDate(2026, 2, 3)},
        {kUs, "12/31/2026", QDate(2026, 12, 31)},       {kGerman, "3.2.2026", QDate(2026, 2, 3)},
        {kGerman, "03.02.2026", QDate(2026, 2, 3)},     {QLocale::c(), "3 Feb 2026", QDate(2026, 2, 3)},
        {QLocale::c(), "30 apr 2026", QDate(2026, 4, 30)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.loc.name().toStdString() + " " + c.keys);
        PickerWindow p(c.loc, QDate(2026, 2, 15));
        ASSERT_TRUE(p.type(c.keys));
        EXPECT_EQ(p.picker->Value(), c.date);
        EXPECT_EQ(p.shown(), regional::shortDateText(c.date, c.loc));
        p.press(Qt::Key_Tab);
        EXPECT_EQ(focusName(), "after") << "one Tab";
        EXPECT_EQ(p.picker->Value(), c.date);
    }
}

TEST(DatePicker, ADateThatDoesNotComeTogetherLeavesTheDateAsItWas) {
    const QDate start(2026, 3, 15);
    for (const char* keys : {"3/2", "3/2/202", "29/02/2026", "3.2.2026"}) {
        SCOPED_TRACE(keys);
        PickerWindow p(kIndonesian, start);
        ASSERT_TRUE(p.type(keys));
        EXPECT_EQ(p.picker->Value(), start);
        p.press(Qt::Key_Tab);
        EXPECT_EQ(focusName(), "after");
        EXPECT_EQ(p.picker->Value(), start);
        EXPECT_EQ(p.shown(), "15/03/2026");
    }
}

TEST(DatePicker, BackspaceTakesBackWhatWasTyped) {
    PickerWindow p(kIndonesian);
    ASSERT_TRUE(p.type("04/"));
    EXPECT_EQ(p.shown(), "04/");
    p.press(Qt::Key_Backspace);
    EXPECT_EQ(p.shown(), "0") << "the 4 with the separator it brought";
    ASSERT_TRUE(p.type("3/02/2026"));
    EXPECT_EQ(p.picker->Value(), QDate(2026, 2, 3));
}

TEST(DatePicker, ArrowKeysStepTheDayBeforeAndAfterTyping) {
    PickerWindow p(kIndonesian, QDate(2026, 2, 3));
    p.press(Qt::Key_Up);
    EXPECT_EQ(p.picker->Value(), QDate(2026, 2, 4));
    p.press(Qt::Key_Down);
    p.press(Qt::Key_Down);
    EXPECT_EQ(p.picker->Value(), QDate(2026, 2, 2));
    ASSERT_TRUE(p.type("27/02/2026"));
    p.press(Qt::Key_Up);
    EXPECT_EQ(p.picker->Value(), QDate(2026, 2, 28));
    EXPECT_EQ(p.shown(), "28/02/2026");
    // A date half typed gives way to the arrow, which steps the date held.
    ASSERT_TRUE(p.type("1/0"));
    p.press(Qt::Key_Down);
    EXPECT_EQ(p.picker->Value(), QDate(2026, 2, 27));
    EXPECT_EQ(focusName(), "picker");
}

TEST(DatePicker, CalendarPopUpPicksADate) {
    PickerWindow p(kIndonesian, QDate(2026, 2, 3));
    ASSERT_TRUE(p.type("1/"));  // dropped when the calendar opens
    QStyleOptionComboBox opt;
    opt.initFrom(p.picker);
    opt.editable = true;
    opt.subControls = QStyle::SC_All;
    const QRect arrow =
        p.picker->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxArrow, p.picker);
    QTest::mouseClick(p.picker, Qt::LeftButton, {}, arrow.center());
    pump();
    auto* calendar = p.picker->findChild<QCalendarWidget*>();
    ASSERT_TRUE(calendar);
    ASSERT_TRUE(calendar->isVisible());
    EXPECT_EQ(calendar->selectedDate(), QDate(2026, 2, 3));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    pump();
    EXPECT_FALSE(calendar->isVisible());
    EXPECT_EQ(p.picker->Value(), QDate(2026, 2, 4));
    EXPECT_EQ(p.shown(), "04/02/2026");
}
