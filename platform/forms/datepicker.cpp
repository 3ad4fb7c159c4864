#include "platform/forms/datepicker.h"

#include "platform/data/value.h"
#include "platform/locale/locale.h"

namespace forms {

DatePicker::DatePicker(QWidget* parent) : QDateEdit(parent) {
    setCalendarPopup(true);
    setDisplayFormat(locale::shortDateFormat());
    setMinimumDate(QDate(1601, 1, 1));
    setMaximumDate(QDate(9999, 12, 31));
    setDate(locale::today());
}

void DatePicker::setToday() { setValue(locale::shortDateText(locale::today())); }

void DatePicker::setValue(const QString& text) {
    auto d = locale::shortDateFromText(text);
    if (!d) throw data::Error("'" + text.toStdString() + "' is not a date");
    setDate(*d);
}

}  // namespace forms
