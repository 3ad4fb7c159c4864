/*
 * Builds a window's controls, menus and fonts in code. Each one gets its parent, which owns it,
 * and the object name the window knows it by. Buttons are set up alike, and a list of controls is
 * linked into one Tab chain.
 */
#include "platform/forms/build.h"

#include <QPalette>

namespace forms {

QFont fontOf(const QString& family, double points, bool bold, bool underline) {
    QFont f(family);
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setUnderline(underline);
    return f;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption) {
    auto* b = control<QPushButton>(parent, name);
    b->setText(caption);
    // Enter and Space press the button only while it has the focus. setDefault(false) keeps it
    // from being the button that Enter presses anywhere in the window.
    b->setAutoDefault(true);
    b->setDefault(false);
    return b;
}

QLabel* label(QWidget* parent, const char* name, const QString& caption, const QFont& font) {
    auto* l = control<QLabel>(parent, name);
    l->setText(caption);
    l->setFont(font);
    // With no focus, Tab and clicks pass the caption by.
    l->setFocusPolicy(Qt::NoFocus);
    return l;
}

QLabel* panel(QWidget* parent, const char* name) {
    auto* p = control<QLabel>(parent, name);
    // A one-pixel plain box line, drawn around a background that is filled rather than left
    // transparent.
    p->setFrameStyle(QFrame::Box | QFrame::Plain);
    p->setLineWidth(1);
    p->setAutoFillBackground(true);
    // Filled with the colour of highlighted text: white in the standard palette.
    QPalette pal = p->palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Active, QPalette::HighlightedText));
    p->setPalette(pal);
    p->setFocusPolicy(Qt::NoFocus);
    return p;
}

QMenu* menu(QMenuBar* bar, const QString& caption, const char* name) {
    QMenu* m = bar->addMenu(caption);
    m->setObjectName(QString::fromLatin1(name));
    return m;
}

QAction* menuItem(QMenu* menu, const QString& caption, const char* name) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

void tabOrder(std::initializer_list<QWidget*> controls) {
    // Links each control to the one after it. For a, b, c this sets a before b, then b before c. A
    // list of zero or one control sets nothing.
    for (auto it = controls.begin(); it != controls.end() && std::next(it) != controls.end(); ++it)
        QWidget::setTabOrder(*it, *std::next(it));
}

}  // namespace forms
