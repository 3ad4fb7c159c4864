#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleOptionComboBox>
#include <QSignalSpy>
#include <QTest>
#include <optional>
#include <vector>

#include "platform/forms/datepicker.h"
#include "platform/locale/locale.h"
#include "tests/support/support.h"

using testing_support::focusName;
using testing_support::pump;

namespace {

// A picker between two buttons in a window of its own, with the focus
// brought in by Tab as a clerk brings it. The button after it, "&Cetak",
// notes the date the picker gives each time it is pressed.
struct PickerWindow {
    explicit PickerWindow(const QLocale& loc = QLocale::system(), QDate start = QDate(2026, 3, 15)) {
        before = new QPushButton("a", &w);
        picker = new forms::DatePicker(&w, loc);
        after = new QPushButton("&Cetak", &w);
        after->setAutoDefault(true);
        QObject::connect(after, &QPushButton::clicked, [this] { printed.push_back(picker->Value()); });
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
    std::vector<QDate> printed;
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

// The ways a clerk ends the typing in a window with "&Cetak".
struct Ending {
    const char* name;
    void (*end)(PickerWindow&);
    bool prints;  // a whole date is printed at once
};
const Ending kEndings[] = {
    {"Tab, Enter", [](PickerWindow& p) { p.press(Qt::Key_Tab); p.press(Qt::Key_Return); }, true},
    {"Enter", [](PickerWindow& p) { p.press(Qt::Key_Return); }, false},
    {"click on &Cetak", [](PickerWindow& p) { testing_support::click(p.after); }, true},
    // As the keyboard sends it: to the widget that has the focus.
    {"Alt+C",
     [](PickerWindow&) {
         QTest::keyClick(QApplication::focusWidget(), 'c', Qt::AltModifier);
         pump(200);
     },
     true},
};

// Dates typed as a keyboard sends them, under C, Indonesian and German
// settings (each with its own separator and two-digit year), ended in each
// way: a whole date is the date typed; any other text stays in the picker,
// which keeps the focus, and nothing is printed until Escape gives back the
// date it held.
TEST(DatePicker, TypedDateIsTheDateTypedHoweverTheTypingEnds) {
    const QDate held(2026, 3, 15), sep10(2026, 9, 10);
    const QDate feb3(2026, 2, 3), dec3(2026, 12, 3), mar4(2026, 3, 4);
    const struct {
        const char* keys;
        std::optional<QDate> date;
        std::vector<QLocale> only = {};  // every locale when empty
    } cases[] = {
        {"10/09/26", sep10},
        {"10.09.26", sep10},
        {"10-9-26", sep10},
        {"10 09 26", sep10},
        {"10.09.95", QDate(1995, 9, 10)},
        {"03/12/2026", dec3},
        {"3.12.2026", dec3},
        {"3-2-2026", feb3},
        // A French keyboard: digits and "/" need Shift.
        {"^1^0^/^0^9^/^2^6", sep10},
        // Modifier keys and a dead key pressed alone, between the digits.
        {"1{Shift}0{Ctrl}/{Alt}0{AltGr}9{CapsLock}/{NumLock}2{Dead}6", sep10},
        {"10/0{Dead}{IM:9}/26", sep10},
        {"4 ^Mar 2026", mar4, {QLocale::c()}},
        {"4 ^M^A^R 26", mar4, {QLocale::c()}},
        {"4-mar-2026", mar4, {QLocale::c()}},
        // Not a whole date.
        {"03/12", std::nullopt},
        {"31/02/2026", std::nullopt},
        {"10/09/2", std::nullopt},
        {"10/09/202", std::nullopt},
        {"4 ^Ma", std::nullopt, {QLocale::c()}},
    };
    std::vector<QLocale> locales{QLocale::c(), kIndonesian, kGerman};
    if (QLocale::system().name() != "C" && QLocale::system().name() != kIndonesian.name() &&
        QLocale::system().name() != kGerman.name())
        locales.push_back(QLocale::system());
    for (const auto& c : cases) {
        const QString keys = QString::fromUtf8(c.keys);
        for (const QLocale& loc : c.only.empty() ? locales : c.only) {
            for (const Ending& e : kEndings) {
                SCOPED_TRACE(loc.name().toStdString() + " '" + c.keys + "' then " + e.name);
                PickerWindow p(loc, held);
                QSignalSpy refused(p.picker, &forms::DatePicker::typingRefused);
                testing_support::strokes(keys);
                ASSERT_EQ(focusName(), "picker");
                const QString typed = p.shown();
                e.end(p);
                if (c.date) {
                    EXPECT_EQ(p.picker->Value(), *c.date);
                    EXPECT_EQ(p.shown(), regional::shortDateText(*c.date, loc));
                    EXPECT_EQ(p.printed, e.prints ? std::vector<QDate>{*c.date} : std::vector<QDate>{});
                    EXPECT_EQ(refused.count(), 0);
                    continue;
                }
                EXPECT_EQ(focusName(), "picker") << "the picker keeps the focus";
                EXPECT_EQ(p.shown(), typed) << "and the clerk's text";
                EXPECT_TRUE(p.printed.empty()) << "nothing printed";
                EXPECT_GE(refused.count(), 1) << "a beep";
                EXPECT_EQ(p.picker->Value(), held);
                p.press(Qt::Key_Escape);
                EXPECT_EQ(p.shown(), regional::shortDateText(held, loc)) << "Escape gives back the date held";
                EXPECT_EQ(focusName(), "picker");
                e.end(p);
                EXPECT_EQ(p.printed, e.prints ? std::vector<QDate>{held} : std::vector<QDate>{});
            }
        }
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
    // A date half typed is not given up for the arrow: the text stays.
    ASSERT_TRUE(p.type("1/0"));
    p.press(Qt::Key_Down);
    EXPECT_EQ(p.shown(), "1/0");
    p.press(Qt::Key_Escape);
    p.press(Qt::Key_Down);
    EXPECT_EQ(p.picker->Value(), QDate(2026, 2, 27));
    EXPECT_EQ(focusName(), "picker");
}

TEST(DatePicker, CalendarPopUpPicksADate) {
    PickerWindow p(kIndonesian, QDate(2026, 2, 3));
    QStyleOptionComboBox opt;
    opt.initFrom(p.picker);
    opt.editable = true;
    opt.subControls = QStyle::SC_All;
    const QRect arrow =
        p.picker->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxArrow, p.picker);
    // Not over a date half typed: that stays until Escape.
    ASSERT_TRUE(p.type("1/"));
    QTest::mouseClick(p.picker, Qt::LeftButton, {}, arrow.center());
    pump();
    auto* calendar = p.picker->findChild<QCalendarWidget*>();
    EXPECT_FALSE(calendar && calendar->isVisible());
    EXPECT_EQ(p.shown(), "1/");
    p.press(Qt::Key_Escape);
    QTest::mouseClick(p.picker, Qt::LeftButton, {}, arrow.center());
    pump();
    calendar = p.picker->findChild<QCalendarWidget*>();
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
