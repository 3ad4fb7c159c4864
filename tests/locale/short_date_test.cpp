#include <gtest/gtest.h>

#include "platform/locale/locale.h"

TEST(ShortDate, TwoDigitYearWidened) {
    EXPECT_EQ(locale::shortDateFormat(QLocale(QLocale::German, QLocale::Germany)), "dd.MM.yyyy");
}
