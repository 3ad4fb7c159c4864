// The start of the program: the display, the toolkit, the run.
#include <unistd.h>

#include <QApplication>
#include <QByteArray>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "shell/app.h"
#include "shell/settings.h"

namespace {

constexpr const char* kNoDisplay = "prjTarvo needs a graphical display (none found).\n";

bool set(const char* variable) {
    const char* v = std::getenv(variable);
    return v && *v;
}

bool platformNamed(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "-platform") == 0) return true;
    return false;
}

// While the toolkit starts, its complaints about the display are held back:
// if it cannot start, one line says why instead of an abort; if it can, they
// are passed on.
QtMessageHandler passOn = nullptr;
std::vector<std::pair<QtMsgType, QString>> heldBack;
QByteArray display;

void startupMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "prjTarvo needs a graphical display (the display %s could not be opened).\n",
                     display.isEmpty() ? "of this session" : display.constData());
        std::fflush(stderr);
        _exit(1);
    }
    heldBack.emplace_back(type, message);
}

}  // namespace

namespace shell {

int Main(int argc, char** argv, const Started& started) {
    if (!set("DISPLAY") && !set("WAYLAND_DISPLAY") && !set("QT_QPA_PLATFORM") && !platformNamed(argc, argv)) {
        std::fputs(kNoDisplay, stderr);
        return 1;
    }
    display = qgetenv("WAYLAND_DISPLAY").isEmpty() ? qgetenv("DISPLAY") : qgetenv("WAYLAND_DISPLAY");
    passOn = qInstallMessageHandler(startupMessages);
    QApplication app(argc, argv);
    qInstallMessageHandler(passOn);
    for (const auto& [type, message] : heldBack) qt_message_output(type, QMessageLogContext(), message);
    heldBack.clear();
    return Run(Settings::defaultFile(), started);
}

}  // namespace shell
