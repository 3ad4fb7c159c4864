/*
 * Reads, checks and writes the counter's INI settings file and holds the one login it accepts. The
 * constructor first initialises libsodium, which is done once per process, and then writes a
 * default file when none exists. load() then refuses a file other users can read or write, decodes
 * it as UTF-8 and parses its keys with readLines and readValue. It keeps the three values only
 * when all are present and the hash is a well-formed Argon2id string. write() builds each line
 * with writtenValue, which readValue reverses, and replaces the file through QSaveFile under an
 * owner-only umask; setLogin uses it and then updates the values held in memory.
 */
#include "shell/settings.h"

#include <sodium.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringDecoder>
#include <map>
#include <mutex>
#include <utility>

namespace shell {

namespace {

void initSodium() {
    static std::once_flag once;
    static int result = 0;
    // call_once keeps the first result, so when sodium_init failed every later call throws again
    // without retrying.
    std::call_once(once, [] { result = sodium_init(); });
    if (result < 0) throw SettingsError("The password library could not be initialised.");
}

// New files and folders of the settings are readable by their owner only from
// the moment they appear.
class OwnerOnly {
public:
    // A mask of 077 strips all group and other bits from what is created while the guard lives;
    // the destructor restores the old mask also when write() throws.
    OwnerOnly() : old_(::umask(077)) {}
    ~OwnerOnly() { ::umask(old_); }

private:
    mode_t old_;
};

// Messages name the file by its absolute path with the platform's separators.
QString where(const QString& file) { return QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath()); }

SettingsError damaged(const QString& file, const QString& fault) {
    return SettingsError(
        QStringLiteral("The settings file %1 is damaged: %2.").arg(where(file), fault).toStdString());
}

SettingsError unreadable(const QString& file, const QString& fault) {
    return SettingsError(
        QStringLiteral("The settings file %1 cannot be read: %2.").arg(where(file), fault).toStdString());
}

SettingsError unwritable(const QString& file, const QString& fault) {
    return SettingsError(
        QStringLiteral("The settings file %1 cannot be written: %2.").arg(where(file), fault).toStdString());
}

bool isArgon2idHash(const QString& text) {
    const QByteArray s = text.toLatin1();
    // The text must survive the Latin-1 round trip unchanged, start with the Argon2id prefix and
    // leave room in crypto_pwhash_STRBYTES for the terminating zero.
    if (!s.startsWith(crypto_pwhash_argon2id_STRPREFIX) || s.size() >= crypto_pwhash_STRBYTES ||
        QString::fromLatin1(s) != text)
        return false;
    // -1 when the string is no well-formed Argon2id hash.
    return crypto_pwhash_argon2id_str_needs_rehash(s.constData(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                                   crypto_pwhash_MEMLIMIT_INTERACTIVE) != -1;
}

// Characters that INI readers take for syntax: a value holding one of them,
// or blanks at its ends, is written between double quotes.
const QString kQuoted = QStringLiteral("\"\\;,=");

// A value as the file holds it: as written, or between double quotes (blanks
// outside them aside) with \\ and \" standing for \ and ".
QString readValue(const QString& file, const QString& key, const QString& written) {
    const QString t = written.trimmed();
    // An unquoted value is returned untrimmed: "DatabaseLocation = /data" yields " /data" with its
    // leading blank.
    if (t.size() < 2 || !t.startsWith(QLatin1Char('"')) || !t.endsWith(QLatin1Char('"'))) return written;
    QString value;
    // The loop covers only the characters between the outer quotes; written as "a\"b" the value
    // read is a"b.
    for (qsizetype i = 1; i + 1 < t.size(); ++i) {
        QChar c = t.at(i);
        if (c == QLatin1Char('\\')) {
            // A backslash just before the closing quote has nothing left to escape and reads as
            // QChar(), so it is reported as damage.
            c = i + 2 < t.size() ? t.at(++i) : QChar();
            if (c != QLatin1Char('\\') && c != QLatin1Char('"'))
                throw damaged(file, QStringLiteral("%1 holds a \\ inside double quotes that is not followed by "
                                                   "\\ or \"")
                                        .arg(key));
        } else if (c == QLatin1Char('"')) {
            throw damaged(file, QStringLiteral("%1 holds a \" inside double quotes that is not written \\\"").arg(key));
        }
        value += c;
    }
    return value;
}

// The value as a line of the file holds it, so that readValue gives it back.
QString writtenValue(const QString& value) {
    // An empty value is written as "", which readValue turns back into an empty string.
    bool quote = value.isEmpty() || value != value.trimmed();
    for (const QChar c : value) quote = quote || kQuoted.contains(c);
    if (!quote) return value;
    QString out = QStringLiteral("\"");
    for (const QChar c : value) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\')) out += QLatin1Char('\\');
        out += c;
    }
    return out + QLatin1Char('"');
}

// The settings of the file: the keys before any section and in [General],
// each line on its own; a line that is no setting, comment or section means
// the file was not written for this program and is not trusted.
std::map<QString, QString> readLines(const QString& file, const QByteArray& bytes) {
    // ConvertInitialBom drops a leading byte order mark; any invalid UTF-8 sequence marks the
    // whole file as damaged.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    const QString text = utf8.decode(bytes);
    if (utf8.hasError()) throw damaged(file, QStringLiteral("it is not UTF-8 text"));
    std::map<QString, QString> values;
    // Lines before any section header count as [General]; a header with another name stops
    // collecting values until a [General] header in any case.
    bool general = true;
    int number = 0;
    for (QString raw : text.split(QLatin1Char('\n'))) {
        ++number;
        // Lines ending in CRLF lose the carriage return before trimming, so a quoted value there
        // still ends in its quote.
        if (raw.endsWith(QLatin1Char('\r'))) raw.chop(1);
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            const QString section = line.mid(1, line.size() - 2).trimmed();
            general = section.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0;
            continue;
        }
        // The key is taken from the untrimmed line; a line without '=' or with nothing before it
        // is damage even inside another section.
        const qsizetype eq = raw.indexOf(QLatin1Char('='));
        const QString key = raw.left(eq).trimmed();
        if (eq < 0 || key.isEmpty()) throw damaged(file, QStringLiteral("line %1 is not a setting").arg(number));
        // A key written twice keeps its last value.
        if (general) values[key] = readValue(file, key, raw.mid(eq + 1));
    }
    return values;
}

// The file name as a shell takes it, for the command that mends the file.
QString shellWord(const QString& path) {
    // A path of only these characters needs no quoting; otherwise it goes between single quotes,
    // with each ' written as '\'' so that the shell joins the pieces back.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_./+-]+$"));
    if (plain.match(path).hasMatch()) return path;
    return QLatin1Char('\'') + QString(path).replace(QLatin1Char('\''), QStringLiteral("'\\''")) +
           QLatin1Char('\'');
}

}  // namespace

QString Settings::defaultFile() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/prjTarvo/prjTarvo.ini");
}

QString Settings::defaultDatabaseLocation() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/prjTarvo");
}

Settings::Settings(QString file) : file_(std::move(file)) {
    initSodium();
    const QFileInfo info(file_);
    // A dangling symbolic link does not count as missing: it is not replaced with defaults, and
    // load() reports it.
    if (!info.exists() && !info.isSymLink()) writeDefaults();
    load();
}

void Settings::load() {
    QFile f(file_);
    if (QFileInfo(file_).isDir()) throw unreadable(file_, QStringLiteral("it is a folder"));
    // As ssh with a key: a password hash others could read, or a login or
    // folder others could have changed, is not used.
    struct stat st{};
    // Mode bits 066 are read and write for group and others; any of them refuses the file before
    // it is opened. The message shows the mode as four octal digits, e.g. 0644. If stat fails, the
    // open below reports the fault.
    if (::stat(QFile::encodeName(file_).constData(), &st) == 0 && (st.st_mode & 066) != 0)
        throw SettingsError(QStringLiteral("The settings file %1 can be read or written by other users (mode %2), "
                                           "and it holds the password hash: it was not used. Make it readable "
                                           "by its owner only with: chmod 600 %3")
                                .arg(where(file_), QString::number(st.st_mode & 0777, 8).rightJustified(4, u'0'),
                                     shellWord(where(file_)))
                                .toStdString());
    if (!f.open(QIODevice::ReadOnly)) throw unreadable(file_, f.errorString());
    const QByteArray bytes = f.readAll();
    // A read error after a successful open is reported too, instead of parsing a partial text.
    if (f.error() != QFileDevice::NoError) throw unreadable(file_, f.errorString());
    f.close();
    const std::map<QString, QString> values = readLines(file_, bytes);

    // A missing key and an empty value are one fault: each of the three keys must hold text.
    auto text = [&](const char* key) {
        const auto it = values.find(QLatin1String(key));
        if (it == values.end() || it->second.isEmpty())
            throw damaged(file_, QStringLiteral("%1 is missing or empty").arg(key));
        return it->second;
    };
    QString location = text(kDatabaseLocation);
    QString name = text(kUserName);
    QString hash = text(kPasswordHash);
    if (!isArgon2idHash(hash))
        throw damaged(file_, QStringLiteral("%1 is not an Argon2id password hash").arg(kPasswordHash));
    // The members change only after every check has passed, so a load that throws leaves them as
    // they were.
    databaseLocation_ = std::move(location);
    userName_ = std::move(name);
    passwordHash_ = std::move(hash);
}

void Settings::writeDefaults() {
    // The default password is hashed at once, so the file never holds it as typed.
    write(defaultDatabaseLocation(), QString::fromLatin1(kDefaultUserName),
          hashPassword(QString::fromLatin1(kDefaultPassword)));
}

void Settings::write(const QString& databaseLocation, const QString& userName, const QString& hash) {
    // A line break is the one character a line of the file cannot hold.
    for (const QChar c : databaseLocation)
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            throw unwritable(file_, QStringLiteral("the database folder %1 holds a line break (U+%2)")
                                        .arg(databaseLocation)
                                        .arg(c.unicode(), 4, 16, QLatin1Char('0')));
    // The guard covers mkpath and the temporary file of QSaveFile, so both are created owner-only.
    OwnerOnly mask;
    const QString folder = QFileInfo(file_).absolutePath();
    if (!QDir().mkpath(folder))
        throw unwritable(file_, QStringLiteral("the folder %1 cannot be made").arg(QDir::toNativeSeparators(folder)));
    QString text = QStringLiteral("[General]\n");
    // The keys go out under [General] in this fixed order, each value through writtenValue so that
    // readLines gives it back unchanged.
    for (const auto& [key, value] : {std::pair{kDatabaseLocation, &databaseLocation},
                                     std::pair{kPasswordHash, &hash}, std::pair{kUserName, &userName}})
        text += QLatin1String(key) + QLatin1Char('=') + writtenValue(*value) + QLatin1Char('\n');
    // QSaveFile writes to a temporary file and renames it over the old one on commit, so a failure
    // before that leaves the old file unchanged.
    QSaveFile out(file_);
    if (!out.open(QIODevice::WriteOnly)) throw unwritable(file_, out.errorString());
    out.write(text.toUtf8());
    if (!out.commit()) throw unwritable(file_, out.errorString());
    // A file that existed before keeps its mode through the rewrite: narrow it.
    if (!QFile::setPermissions(file_, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        throw unwritable(file_, QStringLiteral("its mode cannot be set to 0600"));
}

bool Settings::passwordMatches(const QString& password) const {
    QByteArray typed = password.toUtf8();
    // The stored hash string carries its own salt and limits, so verification needs nothing else.
    const QByteArray hash = passwordHash_.toLatin1();
    const bool ok = crypto_pwhash_str_verify(hash.constData(), typed.constData(),
                                             static_cast<unsigned long long>(typed.size())) == 0;
    // The UTF-8 copy of the password is wiped whether or not it matched.
    sodium_memzero(typed.data(), static_cast<size_t>(typed.size()));
    return ok;
}

bool Settings::checkLogin(const QString& name, const QString& password) const {
    // Both tests run before they are combined, so a wrong name still costs one hash verification.
    const bool nameOk = name == userName_;
    const bool passwordOk = passwordMatches(password);
    return nameOk && passwordOk;
}

QString Settings::loginTextFault(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        // Code units below 0x20 and those from 0x7f to 0x9f count; the place is one-based, e.g. a
        // leading tab gives U+0009 at place 1.
        if (c < 0x20 || (c >= 0x7f && c <= 0x9f))
            return QStringLiteral("it holds the control character U+%1 at place %2")
                .arg(static_cast<int>(c), 4, 16, QLatin1Char('0'))
                .arg(i + 1);
    }
    return {};
}

void Settings::setLogin(const QString& name, const QString& password) {
    // An empty password is allowed; only the name must hold text.
    if (name.isEmpty()) throw SettingsError("The user name must not be empty.");
    for (const auto& [what, text] : {std::pair{"user name", &name}, std::pair{"password", &password}})
        if (const QString fault = loginTextFault(*text); !fault.isEmpty())
            throw SettingsError(QStringLiteral("The %1 cannot be typed into the login dialog: %2.")
                                    .arg(QLatin1String(what), fault)
                                    .toStdString());
    const QString hash = hashPassword(password);
    // The file is written first and the members only afterwards, so a write that throws leaves the
    // accepted login unchanged in memory.
    write(databaseLocation_, name, hash);
    userName_ = name;
    passwordHash_ = hash;
}

QString Settings::hashPassword(const QString& password) {
    initSodium();
    QByteArray typed = password.toUtf8();
    // The buffer holds the encoded hash with its terminating zero, where fromLatin1 below stops.
    char out[crypto_pwhash_STRBYTES];
    // Argon2id with libsodium's interactive limits, the same limits isArgon2idHash passes to the
    // rehash check.
    const int rc = crypto_pwhash_str_alg(out, typed.constData(), static_cast<unsigned long long>(typed.size()),
                                         crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE,
                                         crypto_pwhash_ALG_ARGON2ID13);
    sodium_memzero(typed.data(), static_cast<size_t>(typed.size()));
    // A non-zero result means hashing failed, and no partial hash is returned.
    if (rc != 0) throw SettingsError("The password could not be hashed (out of memory).");
    return QString::fromLatin1(out);
}

}  // namespace shell
