// Building a window's controls in code: each control carries the name its
// window gives it, buttons behave alike in every window, and the focus order
// is set in one go.
#pragma once

#include <QAction>
#include <QFont>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QString>
#include <QWidget>
#include <initializer_list>

namespace forms {

// A font by family, point size and weight.
QFont fontOf(const QString& family, double points, bool bold = false, bool underline = false);

// A control of type W made on parent under its object name.
template <class W>
W* control(QWidget* parent, const char* name) {
    auto* w = new W(parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// A button with its caption: Enter and Space press it while it has the
// focus; it is never the window's default button.
QPushButton* button(QWidget* parent, const char* name, const QString& caption);

// A caption in its font; it takes no focus.
QLabel* label(QWidget* parent, const char* name, const QString& caption, const QFont& font);

// A white panel framed by a thin line, for the controls placed on it.
QLabel* panel(QWidget* parent, const char* name);

// A picture stretched over the whole label; it takes no focus.
template <class W = QLabel>
W* image(QWidget* parent, const char* name, const QImage& picture) {
    auto* w = control<W>(parent, name);
    w->setPixmap(QPixmap::fromImage(picture));
    w->setScaledContents(true);
    w->setFocusPolicy(Qt::NoFocus);
    return w;
}

// A menu of the menu bar, and an item of a menu.
QMenu* menu(QMenuBar* bar, const QString& caption, const char* name);
QAction* menuItem(QMenu* menu, const QString& caption, const char* name);

// Tab walks the controls in the order given.
void tabOrder(std::initializer_list<QWidget*> controls);

}  // namespace forms
