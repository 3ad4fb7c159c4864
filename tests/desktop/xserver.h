// What the X server and its window manager say about the windows, asked with
// the X tools (xprop, xwininfo) and driven with xdotool, as a clerk's mouse
// and keyboard would: never through the toolkit's own objects.
#pragma once

#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <vector>

namespace xserver {

using Window = unsigned long;

// The X window of a toolkit window (its client window).
Window of(const QWidget* w);

// Output of an X tool; an empty string where it failed.
QString run(const QString& tool, const QStringList& args);

// WM_TRANSIENT_FOR of w, 0 where it has none.
Window transientFor(Window w);
// The managed windows, bottom to top (_NET_CLIENT_LIST_STACKING).
std::vector<Window> stacking();
// Whether a lies above b in the window manager's stacking.
bool above(Window a, Window b);
// _NET_ACTIVE_WINDOW.
Window active();
// Mapped and viewable on the screen.
bool viewable(Window w);
// WM_STATE is IconicState (minimised).
bool iconic(Window w);
// Names in _NET_WM_STATE and _NET_WM_ALLOWED_ACTIONS, and _NET_WM_ICON.
QStringList atoms(Window w, const char* property);
bool hasIcon(Window w);
// The window manager has framed it (_NET_FRAME_EXTENTS set).
bool framed(Window w);
// The window with its frame, in root coordinates (_NET_FRAME_EXTENTS).
QRect frame(Window w);
// The root window's size.
QRect screen();
// Width of the title-bar part of the frame that shows the title (the
// widest window inside the title bar).
int titleLabelWidth(Window w);

// A real click at a point of the screen, a key chord ("alt+l") to the
// focused window, and the title-bar actions through the window manager.
void clickAt(QPoint p);
void key(const char* chord);
// Types a text key by key, Shift pressed and released around the
// characters that need it on the keyboard's layout.
void type(const QString& text);
void minimise(Window w);
void restore(Window w);

// Lets the toolkit's events run until pred holds (true) or about ms passed.
bool waitFor(const std::function<bool()>& pred, int ms = 5000);

}  // namespace xserver
