// tarvo-admin: sets up the counter's database and login.
//
//   tarvo-admin [--config FILE] init-db [FOLDER]   empty master.mdb, owner only (never overwrites)
//   tarvo-admin [--config FILE] set-login          user name and password, asked for
//   tarvo-admin [--config FILE] db-path            the database folder of the settings
//
// The password is read from the terminal without echo, or from standard input
// (first line the user name, second the password); never from the command
// line, where other users could see it.
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QStringList>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

#include "register/store/store.h"
#include "shell/settings.h"

namespace {

constexpr const char* kUsage =
    "usage: tarvo-admin [--config FILE] init-db [FOLDER]\n"
    "       tarvo-admin [--config FILE] set-login\n"
    "       tarvo-admin [--config FILE] db-path\n";

int usage() {
    std::fputs(kUsage, stderr);
    return 2;
}

int fail(const std::string& text) {
    std::fprintf(stderr, "tarvo-admin: %s\n", text.c_str());
    return 1;
}

// One line of standard input without its line end; nothing at end of input.
std::optional<std::string> readLine() {
    std::string line;
    if (!std::getline(std::cin, line)) return std::nullopt;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

// Echo off while the password is typed at a terminal.
class NoEcho {
public:
    NoEcho() {
        if (tcgetattr(STDIN_FILENO, &old_) == 0) {
            termios quiet = old_;
            quiet.c_lflag &= static_cast<tcflag_t>(~ECHO);
            active_ = tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0;
        }
    }
    ~NoEcho() {
        if (active_) {
            tcsetattr(STDIN_FILENO, TCSAFLUSH, &old_);
            std::fputc('\n', stderr);
        }
    }

private:
    termios old_{};
    bool active_ = false;
};

std::optional<std::string> ask(const char* prompt, bool secret, bool terminal) {
    if (terminal) {
        std::fputs(prompt, stderr);
        std::fflush(stderr);
    }
    if (secret && terminal) {
        NoEcho quiet;
        return readLine();
    }
    return readLine();
}

int initDb(shell::Settings* settings, const QStringList& args) {
    if (args.size() > 1) return usage();
    QString folder;
    if (!args.isEmpty()) {
        folder = args.front();
    } else if (settings) {
        folder = settings->databaseLocation();
    }
    // The folders made for the file are their owner's only, as the file is.
    const mode_t mask = ::umask(077);
    const bool made = QDir().mkpath(folder);
    ::umask(mask);
    if (!made) return fail("cannot make the folder " + folder.toStdString());
    const std::string path = QDir(folder).absoluteFilePath("master.mdb").toStdString();
    store::createDatabase(path);
    std::printf("Created %s\n", path.c_str());
    return 0;
}

// The typed bytes as text; nullopt when they are no UTF-8, which the login
// dialog could never match.
std::optional<QString> utf8(const std::string& bytes) {
    QStringDecoder decode(QStringDecoder::Utf8);
    QString text = decode(QByteArray::fromStdString(bytes));
    if (decode.hasError()) return std::nullopt;
    return text;
}

int setLogin(shell::Settings& settings) {
    const bool terminal = isatty(STDIN_FILENO);
    const auto name = ask("User name: ", false, terminal);
    if (!name || name->empty()) return fail("no user name given; the login is unchanged");
    const auto password = ask("Password: ", true, terminal);
    if (!password || password->empty()) return fail("no password given; the login is unchanged");
    if (terminal) {
        const auto again = ask("Password again: ", true, terminal);
        if (!again || *again != *password) return fail("the two passwords differ; the login is unchanged");
    }
    const auto nameText = utf8(*name);
    const auto passwordText = utf8(*password);
    if (!nameText || !passwordText) return fail("the login is not UTF-8 text; the login is unchanged");
    settings.setLogin(*nameText, *passwordText);
    std::printf("Login changed in %s\n", QDir::toNativeSeparators(settings.file()).toStdString().c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString config = shell::Settings::defaultFile();
    if (args.size() >= 2 && args.front() == "--config") {
        config = args.at(1);
        args = args.mid(2);
    }
    if (args.isEmpty()) return usage();
    const QString command = args.takeFirst();
    try {
        if (command == "init-db") {
            // An explicit folder needs no settings at all.
            std::optional<shell::Settings> settings;
            if (args.isEmpty()) settings.emplace(config);
            return initDb(settings ? &*settings : nullptr, args);
        }
        if (command == "set-login") {
            if (!args.isEmpty()) return usage();
            shell::Settings settings(config);
            return setLogin(settings);
        }
        if (command == "db-path") {
            if (!args.isEmpty()) return usage();
            shell::Settings settings(config);
            // The folder's name byte for byte, blanks at its ends included.
            const QByteArray folder = QFile::encodeName(settings.databaseLocation()) + '\n';
            std::fwrite(folder.constData(), 1, static_cast<size_t>(folder.size()), stdout);
            return 0;
        }
    } catch (const std::exception& e) {
        return fail(e.what());
    }
    return usage();
}
