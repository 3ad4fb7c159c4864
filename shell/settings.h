// The counter's settings: where master.mdb lives and the one login that the
// clerk's dialog accepts. An INI file readable by its owner only; the password
// is kept as an Argon2id hash, never as typed.
#pragma once

#include <QString>
#include <stdexcept>

namespace shell {

// A settings file that cannot be read, parsed or written; the text names the
// file and the fault.
class SettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Settings {
public:
    static constexpr const char* kDatabaseLocation = "DatabaseLocation";
    static constexpr const char* kUserName = "UserName";
    static constexpr const char* kPasswordHash = "PasswordHash";
    // The login as first delivered.
    static constexpr const char* kDefaultUserName = "kp";
    static constexpr const char* kDefaultPassword = "pos";

    // prjTarvo/prjTarvo.ini in the user's configuration folder.
    static QString defaultFile();
    // The folder prjTarvo in the user's data folder.
    static QString defaultDatabaseLocation();

    // Reads file; a missing file is first written with the defaults. A file
    // that cannot be read, is damaged, or that other users can read or write
    // throws SettingsError and is left as it is. Each value is kept exactly
    // as written on its line, or, between double quotes, with a backslash
    // before each backslash and double quote in it (as the program writes a
    // value with blanks at its ends or one of the characters " \ ; , =).
    explicit Settings(QString file);

    const QString& file() const { return file_; }
    const QString& databaseLocation() const { return databaseLocation_; }

    // The login test: the whole name, exact and case-sensitive, and the
    // password against the stored hash. The hash is verified whatever the
    // name, so that the time of the answer does not tell which was wrong.
    bool checkLogin(const QString& name, const QString& password) const;

    // Why the login dialog could not take this name or password (a control
    // character, which a one-line box cannot hold); empty when it can.
    static QString loginTextFault(const QString& text);

    // Replaces the accepted login and rewrites the file (mode 0600). Throws
    // SettingsError for an empty name, a text the login dialog could not
    // take, or when the file cannot be written.
    void setLogin(const QString& name, const QString& password);

    // An Argon2id hash of password in libsodium's string form.
    static QString hashPassword(const QString& password);

private:
    bool passwordMatches(const QString& password) const;
    void load();
    void writeDefaults();
    // Writes the given keys into the file, readable by its owner only.
    void write(const QString& databaseLocation, const QString& userName, const QString& hash);

    QString file_;
    QString databaseLocation_;
    QString userName_;
    QString passwordHash_;
};

}  // namespace shell
