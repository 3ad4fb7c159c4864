// Start-up time: from the start of the process to the first paint of its
// main window, prjTarvo (a build of it that ends there) against a minimal Qt
// program that shows one maximised window, both measured in the same run,
// alternately. Target: prjTarvo takes
// at most 1.5 times as long as the minimal program.
//
//   bench_startup [RUNS]     (under xvfb-run, or headless on the offscreen platform)
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

bool set(const char* variable) {
    const char* v = std::getenv(variable);
    return v && *v;
}

// The environment of the children: a home of their own (settings written by
// a first, uncounted run) and a platform.
std::vector<std::string> childEnvironment(const std::string& home) {
    static const char* const replaced[] = {"HOME=", "XDG_CONFIG_HOME=", "XDG_DATA_HOME=", "XDG_RUNTIME_DIR="};
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        bool skip = false;
        for (const char* r : replaced) skip = skip || std::strncmp(*e, r, std::strlen(r)) == 0;
        if (!skip) env.emplace_back(*e);
    }
    env.push_back("HOME=" + home);
    env.push_back("XDG_CONFIG_HOME=" + home + "/config");
    env.push_back("XDG_DATA_HOME=" + home + "/data");
    env.push_back("XDG_RUNTIME_DIR=" + home);
    if (!set("DISPLAY") && !set("WAYLAND_DISPLAY") && !set("QT_QPA_PLATFORM"))
        env.push_back("QT_QPA_PLATFORM=offscreen");
    return env;
}

// Milliseconds from the spawn of program to its first paint; negative when
// it failed.
double timeToFirstPaint(const char* program, const std::vector<std::string>& env) {
    int out[2];
    if (pipe(out) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> envp;
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    char* argv[] = {const_cast<char*>(program), nullptr};

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, program, &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (rc != 0) {
        close(out[0]);
        return -1;
    }
    std::string text;
    char buf[256];
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    long long painted = 0;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || std::sscanf(text.c_str(), "first-paint %lld", &painted) != 1)
        return -1;
    const long long began =
        std::chrono::duration_cast<std::chrono::nanoseconds>(start.time_since_epoch()).count();
    return static_cast<double>(painted - began) / 1e6;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    char pattern[] = "/tmp/bench_startup-XXXXXX";
    if (!mkdtemp(pattern)) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::string home = pattern;
    const std::vector<std::string> env = childEnvironment(home);

    // Uncounted: the first start writes the settings, then both warm up.
    if (timeToFirstPaint(TARVO_APP_BIN, env) < 0 || timeToFirstPaint(TARVO_MINIMAL_BIN, env) < 0) {
        std::fprintf(stderr, "bench_startup: a program did not start (no display?)\n");
        std::filesystem::remove_all(home);
        return 1;
    }
    std::vector<double> app, minimal;
    for (int i = 0; i < runs; ++i) {
        const double m = timeToFirstPaint(TARVO_MINIMAL_BIN, env);
        const double a = timeToFirstPaint(TARVO_APP_BIN, env);
        if (a < 0 || m < 0) {
            std::fprintf(stderr, "bench_startup: run %d failed\n", i + 1);
            std::filesystem::remove_all(home);
            return 1;
        }
        app.push_back(a);
        minimal.push_back(m);
    }
    std::filesystem::remove_all(home);

    const double a = median(app), m = median(minimal), ratio = a / m;
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    std::printf("start-up to first paint, median of %d runs (%s)\n", runs,
                platform && *platform ? platform : (set("DISPLAY") ? "X display" : "offscreen"));
    std::printf("  minimal Qt program  %8.1f ms   (min %.1f, max %.1f)\n", m,
                *std::min_element(minimal.begin(), minimal.end()), *std::max_element(minimal.begin(), minimal.end()));
    std::printf("  prjTarvo            %8.1f ms   (min %.1f, max %.1f)\n", a,
                *std::min_element(app.begin(), app.end()), *std::max_element(app.begin(), app.end()));
    // The fastest runs are the least disturbed by other work on the machine.
    const double fastest = *std::min_element(app.begin(), app.end()) / *std::min_element(minimal.begin(), minimal.end());
    std::printf("  ratio of medians    %8.2f      target <= 1.50: %s\n", ratio, ratio <= 1.5 ? "met" : "NOT met");
    std::printf("  ratio of fastest    %8.2f\n", fastest);
    return 0;
}
