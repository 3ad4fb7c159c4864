#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include "platform/forms/datepicker.h"
#include "platform/locale/locale.h"
#include "tests/support/support.h"

using testing_support::focusName;
using testing_support::pump;

// One Tab leaves the picker for the next control, forward and back.
TEST(DatePicker, TabLeavesAtOnce) {
    QWidget w;
    auto* before = new QPushButton("a", &w);
    auto* picker = new forms::DatePicker(&w);
    auto* after = new QPushButton("b", &w);
    before->setObjectName("before");
    picker->setObjectName("picker");
    after->setObjectName("after");
    QWidget::setTabOrder(before, picker);
    QWidget::setTabOrder(picker, after);
    w.show();
    QApplication::setActiveWindow(&w);
    picker->setFocus();
    pump();
    ASSERT_EQ(focusName(), "picker");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    pump();
    EXPECT_EQ(focusName(), "after");
    picker->setFocus();
    pump();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    pump();
    EXPECT_EQ(focusName(), "before");
}

TEST(DatePicker, TakesItsValueAsShortDateText) {
    forms::DatePicker p;
    const QDate d(2031, 7, 4);
    p.setValue(locale::shortDateText(d));
    EXPECT_EQ(p.Value(), d);
    EXPECT_THROW(p.setValue(QStringLiteral("no date")), data::Error);
    EXPECT_EQ(p.Value(), d);
}
