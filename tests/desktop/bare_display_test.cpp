// The counter's main window on an X display with no window manager (a bare
// X server at a counter): nobody maximises it but the program itself.
#include <gtest/gtest.h>

#include <QGuiApplication>

#include "tests/desktop/xserver.h"
#include "tests/shell/fixture.h"

namespace {

class BareDisplay : public shell_tests::ShellTest {};

TEST_F(BareDisplay, MainWindowFillsTheScreen) {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "the test needs an X server";
    ASSERT_FALSE(xserver::run("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"}).contains("window id"))
        << "a window manager runs on this display (run-under-wm --no-wm)";
    const xserver::Window x = xserver::of(main);
    ASSERT_TRUE(x);
    const QRect screen = xserver::screen();
    EXPECT_TRUE(xserver::waitFor([&] { return xserver::viewable(x) && xserver::frame(x) == screen; }))
        << "the main window stands at " << xserver::frame(x).width() << "x" << xserver::frame(x).height() << "+"
        << xserver::frame(x).x() << "+" << xserver::frame(x).y() << " on a screen of " << screen.width() << "x"
        << screen.height();
}

}  // namespace
