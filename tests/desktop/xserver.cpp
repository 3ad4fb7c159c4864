/*
 * Answers the questions the header declares by running the X command-line tools through run and
 * parsing their text output, and sends mouse and keyboard input through xdotool. Each query starts
 * a new process, so each answer reflects the server at that moment and nothing is cached between
 * calls. run returns an empty string on any failure, and the parsers turn that into 0, an empty
 * list, an empty rectangle or false rather than an error. Window ids go out as hexadecimal text
 * built by id and come back through number. The property readers share prop, which asks about the
 * root window when given 0.
 */
#include "tests/desktop/xserver.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <algorithm>

#include "tests/support/support.h"

namespace xserver {

namespace {

// Reads with base 0, so "0x1900007" parses as hexadecimal and "123" as decimal. Text that does not
// convert gives 0, which every caller treats as no window.
Window number(const QString& text) {
    bool ok = false;
    const Window w = text.trimmed().toULong(&ok, 0);
    return ok ? w : 0;
}

// Lowercase hex with a 0x prefix: 26214407 becomes "0x1900007". This is the form the tools take
// and the form the tree pattern below matches.
QString id(Window w) { return QStringLiteral("0x%1").arg(w, 0, 16); }

// A window of 0 targets the root window, where the _NET_ client-list and active-window properties
// are read. -notype keeps the property type out of the text.
QString prop(Window w, const char* property) {
    QStringList args{"-notype"};
    if (w)
        args << "-id" << id(w);
    else
        args << "-root";
    return run("xprop", args << QString::fromLatin1(property));
}

// The windows named after the "#" of a WINDOW property.
std::vector<Window> windows(const QString& text) {
    // Empty when there is no "#", which includes a failed run. Otherwise each comma-separated
    // piece after the "#" that reads as a nonzero id is kept in order: "# 0x1, 0x2" gives {1, 2}.
    std::vector<Window> out;
    const int hash = text.indexOf('#');
    if (hash < 0) return out;
    for (const QString& part : text.mid(hash + 1).split(',', Qt::SkipEmptyParts))
        if (const Window w = number(part)) out.push_back(w);
    return out;
}

QString info(Window w) { return run("xwininfo", {"-id", id(w)}); }

// Returns the number after the first "name:" found, with the name matched literally, or 0 when it
// is absent. field("Width: 640", "Width") is 640.
int field(const QString& text, const QString& name) {
    const QRegularExpression re(QRegularExpression::escape(name) + QStringLiteral(":\\s*(-?\\d+)"));
    const auto m = re.match(text);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// One listed descendant. indent is the count of leading whitespace characters, used only to
// compare depths.
struct Child {
    Window w;
    int indent;
    QRect rect;  // relative to its parent
};

// The windows below w, as xwininfo -tree lists them, with their depth.
std::vector<Child> tree(Window w) {
    std::vector<Child> out;
    // Captures the indent, the id and the WIDTHxHEIGHT+X+Y geometry. The absolute position that
    // ends the line must be present but is not kept. Lines of any other shape, such as headers,
    // are skipped. The pattern is static, so it is built once.
    static const QRegularExpression re(
        QStringLiteral("^(\\s+)(0x[0-9a-f]+) .*\\s(\\d+)x(\\d+)\\+(-?\\d+)\\+(-?\\d+)\\s+[+-]-?\\d+[+-]-?\\d+$"));
    for (const QString& line : run("xwininfo", {"-tree", "-id", id(w)}).split('\n')) {
        const auto m = re.match(line);
        if (!m.hasMatch()) continue;
        out.push_back({number(m.captured(2)), int(m.captured(1).size()),
                       QRect(m.captured(5).toInt(), m.captured(6).toInt(), m.captured(3).toInt(),
                             m.captured(4).toInt())});
    }
    return out;
}

}  // namespace

// Null gives 0. Otherwise the id of the widget's top-level window, so any child widget reports the
// window it sits in.
Window of(const QWidget* w) { return w ? Window(w->window()->winId()) : 0; }

QString run(const QString& tool, const QStringList& args) {
    QProcess p;
    p.start(tool, args);
    // Gives up after ten seconds. A tool that cannot start, times out, crashes or exits nonzero
    // gives an empty string, the same result as an unset property.
    if (!p.waitForFinished(10000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return {};
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

Window transientFor(Window w) {
    const auto found = windows(prop(w, "WM_TRANSIENT_FOR"));
    return found.empty() ? 0 : found.front();
}

std::vector<Window> stacking() { return windows(prop(0, "_NET_CLIENT_LIST_STACKING")); }

// Stacking runs bottom to top, so a is above b when it comes later: with order {b, a}, ia is past
// ib and the answer is true. If either window is absent from the list, the answer is false.
bool above(Window a, Window b) {
    const auto order = stacking();
    const auto ia = std::find(order.begin(), order.end(), a);
    const auto ib = std::find(order.begin(), order.end(), b);
    return ia != order.end() && ib != order.end() && ia > ib;
}

Window active() {
    const auto found = windows(prop(0, "_NET_ACTIVE_WINDOW"));
    return found.empty() ? 0 : found.front();
}

bool viewable(Window w) { return info(w).contains(QStringLiteral("Map State: IsViewable")); }

bool iconic(Window w) { return prop(w, "WM_STATE").contains(QStringLiteral("window state: Iconic")); }

// Splits everything after the first "=" on commas and trims each piece, so "= A, B" gives {"A",
// "B"}. Without an "=" the list is empty.
QStringList atoms(Window w, const char* property) {
    const QString text = prop(w, property);
    const int eq = text.indexOf('=');
    if (eq < 0) return {};
    QStringList out;
    for (const QString& a : text.mid(eq + 1).split(',', Qt::SkipEmptyParts)) out << a.trimmed();
    return out;
}

bool framed(Window w) { return prop(w, "_NET_FRAME_EXTENTS").contains('='); }

// Requires both a printed value after "=" and no "not found" in the output.
bool hasIcon(Window w) {
    const QString text = prop(w, "_NET_WM_ICON");
    return text.contains('=') && !text.contains(QStringLiteral("not found"));
}

QRect frame(Window w) {
    const QString i = info(w);
    const QRect client(field(i, "Absolute upper-left X"), field(i, "Absolute upper-left Y"), field(i, "Width"),
                       field(i, "Height"));
    const QString extents = prop(w, "_NET_FRAME_EXTENTS");
    const QStringList e = extents.mid(extents.indexOf('=') + 1).split(',');
    if (e.size() != 4) return client;
    // The extents are read as left, right, top, bottom. Left and top move the corner out; right
    // and bottom push the far edges. A client at (100,50) of size 640x480 with extents 4,4,24,4
    // becomes (96,26) of size 648x508. Any split other than four parts returns the bare client
    // rectangle.
    return client.adjusted(-e[0].toInt(), -e[2].toInt(), e[1].toInt(), e[3].toInt());
}

// The origin is always 0,0. A failed run gives an empty rectangle.
QRect screen() {
    const QString i = run("xwininfo", {"-root"});
    return QRect(0, 0, field(i, "Width"), field(i, "Height"));
}

// Takes the client's parent as the frame and lists the frame's subtree. It then looks for windows
// at the frame's first depth that end above the client. Among the windows nested under those, the
// widest one at least 8 pixels tall counts. The result is 0 when there is no parent, the tree is
// empty, or the client is not in the tree.
int titleLabelWidth(Window w) {
    const QString i = run("xwininfo", {"-tree", "-id", id(w)});
    const QRegularExpression parentRe(QStringLiteral("Parent window id: (0x[0-9a-f]+)"));
    const Window frameWindow = number(parentRe.match(i).captured(1));
    if (!frameWindow) return 0;
    const auto all = tree(frameWindow);
    if (all.empty()) return 0;
    // The first matched line sets the depth treated as the frame's direct children.
    const int top = all.front().indent;
    const auto client = std::find_if(all.begin(), all.end(), [w](const Child& c) { return c.w == w; });
    if (client == all.end()) return 0;
    // The title bar: a window of the frame above the client, holding windows
    // of its own; the title is its widest inner window of some height.
    int widest = 0;
    for (std::size_t k = 0; k < all.size(); ++k) {
        // bottom() is the last pixel row, so a bar ending in the row just above the client's top
        // still passes.
        if (all[k].indent != top || all[k].rect.bottom() >= client->rect.top()) continue;
        // Walks the lines that follow while they are deeper, which is exactly that window's
        // descendants. A 300x18 window counts; a 400x2 strip does not.
        for (std::size_t c = k + 1; c < all.size() && all[c].indent > top; ++c)
            if (all[c].rect.height() >= 8) widest = std::max(widest, all[c].rect.width());
    }
    return widest;
}

// Absolute screen coordinates, then button 1: real server input rather than a synthesized toolkit
// event.
void clickAt(QPoint p) {
    run("xdotool", {"mousemove", QString::number(p.x()), QString::number(p.y()), "click", "1"});
}

void key(const char* chord) { run("xdotool", {"key", QString::fromLatin1(chord)}); }

// A 40 ms delay between keys.
void type(const QString& text) { run("xdotool", {"type", "--delay", "40", text}); }

void minimise(Window w) { run("xdotool", {"windowminimize", id(w)}); }

// As a click on its task-bar entry: the window manager maps and activates it.
void restore(Window w) { run("xdotool", {"windowactivate", id(w)}); }

// qWaitFor keeps processing events while it polls pred. The result is false if pred never held
// before ms ran out.
bool waitFor(const std::function<bool()>& pred, int ms) {
    return QTest::qWaitFor(pred, ms);
}

}  // namespace xserver
