// prjTarvo built for the start-up benchmark: the same start, and once the
// main window has been painted (and flushed) for the first time it prints
// "first-paint <ns>" (the monotonic clock) and ends the run.
#include <chrono>
#include <cstdio>

#include "shell/app.h"
#include "shell/frmMenuUTama.h"

int main(int argc, char** argv) {
    return shell::Main(argc, argv, [](forms::AppContext& app, frmMenuUTama* main) {
        forms::AtFirstPaint(main, [&app] {
            const auto now = std::chrono::steady_clock::now().time_since_epoch();
            std::printf("first-paint %lld\n",
                        static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
            std::fflush(stdout);
            app.EndProgram();
        });
    });
}
