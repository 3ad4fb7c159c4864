#include "platform/forms/datepicker.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>

#include "platform/data/value.h"

namespace forms {

DatePicker::DatePicker(QWidget* parent, const QLocale& loc)
    : QDateEdit(parent), typing_(regional::shortDateFormat(loc), loc) {
    setLocale(loc);
    setCalendarPopup(true);
    setDisplayFormat(regional::shortDateFormat(loc));
    setMinimumDate(QDate(1601, 1, 1));
    setMaximumDate(QDate(9999, 12, 31));
    setDate(regional::today());
}

void DatePicker::setValue(const QDate& d) {
    typing_.clear();
    setDate(d);
    showText(textFromDateTime(dateTime()));
}

void DatePicker::setToday() { setValue(regional::shortDateText(regional::today(), locale())); }

void DatePicker::setValue(const QString& text) {
    auto d = regional::shortDateFromText(text, locale());
    if (!d) throw dataaccess::Error("'" + text.toStdString() + "' is not a date");
    setValue(*d);
}

bool DatePicker::event(QEvent* e) {
    // Tab leaves the picker as it leaves any control, not its day, month and
    // year one after the other.
    if (e->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(e);
        if (!(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            const bool back =
                k->key() == Qt::Key_Backtab || (k->key() == Qt::Key_Tab && (k->modifiers() & Qt::ShiftModifier));
            if (back || k->key() == Qt::Key_Tab) {
                QWidget::focusNextPrevChild(!back);
                return true;
            }
        }
    }
    return QDateEdit::event(e);
}

void DatePicker::keyPressEvent(QKeyEvent* e) {
    const QString t = e->text();
    const bool plain = !(e->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier));
    if (plain && t.size() == 1 && t.at(0).isPrint()) {
        // Typed characters make up a date; one that cannot continue it is
        // ignored, and a separator never moves the focus.
        if (typing_.type(t.at(0))) {
            showText(typing_.text());
            if (typing_.finished()) endTyping();
        }
        e->accept();
        return;
    }
    if (e->key() == Qt::Key_Backspace && plain && !typing_.empty()) {
        typing_.backspace();
        showText(typing_.empty() ? textFromDateTime(dateTime()) : typing_.text());
        e->accept();
        return;
    }
    endTyping();
    QDateEdit::keyPressEvent(e);
}

void DatePicker::focusOutEvent(QFocusEvent* e) {
    endTyping();
    QDateEdit::focusOutEvent(e);
}

void DatePicker::mousePressEvent(QMouseEvent* e) {
    endTyping();
    QDateEdit::mousePressEvent(e);
}

void DatePicker::wheelEvent(QWheelEvent* e) {
    endTyping();
    QDateEdit::wheelEvent(e);
}

void DatePicker::endTyping() {
    if (typing_.empty()) return;
    const auto d = typing_.date();
    typing_.clear();
    if (d && *d >= minimumDate() && *d <= maximumDate()) setDate(*d);
    showText(textFromDateTime(dateTime()));
}

// The text is shown as it stands, without the date box reading it back.
void DatePicker::showText(const QString& text) {
    QLineEdit* edit = lineEdit();
    if (edit->text() == text) return;
    const QSignalBlocker quiet(edit);
    edit->setText(text);
    edit->setCursorPosition(text.size());
}

}  // namespace forms
