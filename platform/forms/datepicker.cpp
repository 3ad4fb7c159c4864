#include "platform/forms/datepicker.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>

#include "platform/data/value.h"

namespace forms {

namespace {
// Keys that only help to make the next character (or switch a lock),
// pressed alone.
bool helperKey(int key) {
    switch (key) {
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Meta:
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
        case Qt::Key_CapsLock:
        case Qt::Key_NumLock:
        case Qt::Key_ScrollLock:
        case Qt::Key_Super_L:
        case Qt::Key_Super_R:
        case Qt::Key_Hyper_L:
        case Qt::Key_Hyper_R:
        case Qt::Key_Mode_switch:
        case Qt::Key_Multi_key:
            return true;
        default:
            return key >= Qt::Key_Dead_Grave && key <= Qt::Key_Dead_Longsolidusoverlay;
    }
}
}  // namespace

DatePicker::DatePicker(QWidget* parent, const QLocale& loc)
    : QDateEdit(parent), typing_(regional::shortDateFormat(loc), loc) {
    setLocale(loc);
    setCalendarPopup(true);
    setDisplayFormat(regional::shortDateFormat(loc));
    setMinimumDate(QDate(1601, 1, 1));
    setMaximumDate(QDate(9999, 12, 31));
    setDate(regional::today());
    // Sees the clicks elsewhere in the window while a date is being typed.
    qApp->installEventFilter(this);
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

bool DatePicker::takeTypedDate() {
    if (endTyping()) return true;
    setFocus(Qt::OtherFocusReason);
    refuse();
    return false;
}

bool DatePicker::event(QEvent* e) {
    if (e->type() == QEvent::ShortcutOverride && !typing_.empty() &&
        keyRole(static_cast<QKeyEvent*>(e)) == KeyRole::Other && !endTyping()) {
        // An access key ends the typing: a text that is no date keeps the
        // key here, where it is refused.
        e->accept();
        return true;
    }
    if (e->type() == QEvent::InputMethod) {
        // A character composed by the input method (after a dead key, say)
        // is typed as any other; what is still being composed is no part of
        // the date.
        typeText(static_cast<QInputMethodEvent*>(e)->commitString());
        e->accept();
        return true;
    }
    // Tab leaves the picker as it leaves any control, not its day, month and
    // year one after the other.
    if (e->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(e);
        if (!(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            const bool back =
                k->key() == Qt::Key_Backtab || (k->key() == Qt::Key_Tab && (k->modifiers() & Qt::ShiftModifier));
            if (back || k->key() == Qt::Key_Tab) {
                if (endTyping())
                    QWidget::focusNextPrevChild(!back);
                else
                    refuse();
                return true;
            }
        }
    }
    return QDateEdit::event(e);
}

bool DatePicker::eventFilter(QObject* watched, QEvent* e) {
    if ((e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick) && !typing_.empty() &&
        !typedDate()) {
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && w->window() == window() && w != this && !isAncestorOf(w)) {
            // The click would end the typing and press what it was aimed at;
            // the focus it gave is taken back.
            setFocus(Qt::OtherFocusReason);
            refuse();
            return true;
        }
    }
    return QDateEdit::eventFilter(watched, e);
}

DatePicker::KeyRole DatePicker::keyRole(const QKeyEvent* e) const {
    if (helperKey(e->key())) return KeyRole::Helper;
    // AltGr makes characters too (the group switch).
    const bool plain = !(e->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier | Qt::GroupSwitchModifier));
    if (!plain) return KeyRole::Other;
    if (e->text().size() == 1 && e->text().at(0).isPrint()) return KeyRole::Character;
    if (e->key() == Qt::Key_Backspace && !typing_.empty()) return KeyRole::Backspace;
    if (e->key() == Qt::Key_Escape && !typing_.empty()) return KeyRole::Escape;
    return KeyRole::Other;
}

void DatePicker::keyPressEvent(QKeyEvent* e) {
    switch (keyRole(e)) {
        case KeyRole::Helper:
            e->accept();
            return;
        case KeyRole::Character:
            // Typed characters make up a date; one that cannot continue it
            // is ignored, and a separator never moves the focus.
            typeText(e->text());
            e->accept();
            return;
        case KeyRole::Backspace:
            typing_.backspace();
            showText(typing_.empty() ? textFromDateTime(dateTime()) : typing_.text());
            e->accept();
            return;
        case KeyRole::Escape:
            typing_.clear();
            showText(textFromDateTime(dateTime()));
            e->accept();
            return;
        case KeyRole::Other:
            break;
    }
    if (!endTyping()) {
        refuse();
        e->accept();
        return;
    }
    QDateEdit::keyPressEvent(e);
}

// A text that is no date stays while another window is in front, and when
// the focus comes back.
void DatePicker::focusOutEvent(QFocusEvent* e) {
    endTyping();
    QDateEdit::focusOutEvent(e);
    if (!typing_.empty()) showText(typing_.text());
}

void DatePicker::focusInEvent(QFocusEvent* e) {
    QDateEdit::focusInEvent(e);
    if (!typing_.empty()) showText(typing_.text());
}

void DatePicker::mousePressEvent(QMouseEvent* e) {
    if (!endTyping()) {
        refuse();
        e->accept();
        return;
    }
    QDateEdit::mousePressEvent(e);
}

void DatePicker::wheelEvent(QWheelEvent* e) {
    if (!endTyping()) {
        e->accept();
        return;
    }
    QDateEdit::wheelEvent(e);
}

std::optional<QDate> DatePicker::typedDate() const {
    const auto d = typing_.date();
    if (d && *d >= minimumDate() && *d <= maximumDate()) return d;
    return std::nullopt;
}

bool DatePicker::endTyping() {
    if (typing_.empty()) return true;
    const auto d = typedDate();
    if (!d) return false;
    typing_.clear();
    setDate(*d);
    showText(textFromDateTime(dateTime()));
    return true;
}

void DatePicker::refuse() {
    QApplication::beep();
    emit typingRefused();
}

void DatePicker::typeText(const QString& text) {
    for (QChar c : text) {
        if (!c.isPrint() || !typing_.type(c)) continue;
        showText(typing_.text());
        if (typing_.finished()) endTyping();
    }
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
