#include "shell/settings.h"

#include <sodium.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStringDecoder>
#include <mutex>
#include <utility>

namespace shell {

namespace {

void initSodium() {
    static std::once_flag once;
    static int result = 0;
    std::call_once(once, [] { result = sodium_init(); });
    if (result < 0) throw SettingsError("The password library could not be initialised.");
}

// New files and folders of the settings are readable by their owner only from
// the moment they appear.
class OwnerOnly {
public:
    OwnerOnly() : old_(::umask(077)) {}
    ~OwnerOnly() { ::umask(old_); }

private:
    mode_t old_;
};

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
    if (!s.startsWith(crypto_pwhash_argon2id_STRPREFIX) || s.size() >= crypto_pwhash_STRBYTES ||
        QString::fromLatin1(s) != text)
        return false;
    // -1 when the string is no well-formed Argon2id hash.
    return crypto_pwhash_argon2id_str_needs_rehash(s.constData(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                                   crypto_pwhash_MEMLIMIT_INTERACTIVE) != -1;
}

// QSettings skips lines it does not understand; a settings file with such
// lines was not written by us and is not trusted.
void checkLines(const QString& file, const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    if (utf8.hasError()) throw damaged(file, QStringLiteral("it is not UTF-8 text"));
    int number = 0;
    for (const QString& raw : text.split(QLatin1Char('\n'))) {
        ++number;
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq > 0) continue;
        throw damaged(file, QStringLiteral("line %1 is not a setting").arg(number));
    }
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
    if (!info.exists() && !info.isSymLink()) writeDefaults();
    load();
}

void Settings::load() {
    QFile f(file_);
    if (QFileInfo(file_).isDir()) throw unreadable(file_, QStringLiteral("it is a folder"));
    if (!f.open(QIODevice::ReadOnly)) throw unreadable(file_, f.errorString());
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) throw unreadable(file_, f.errorString());
    f.close();
    checkLines(file_, bytes);

    QSettings ini(file_, QSettings::IniFormat);
    if (ini.status() == QSettings::AccessError) throw unreadable(file_, QStringLiteral("access denied"));
    if (ini.status() == QSettings::FormatError) throw damaged(file_, QStringLiteral("it is not in INI form"));

    auto text = [&](const char* key) {
        const QVariant v = ini.value(QLatin1String(key));
        // An unquoted comma makes QSettings read a list: not a value we wrote.
        if (v.typeId() == QMetaType::QStringList)
            throw damaged(file_, QStringLiteral("%1 holds a comma outside double quotes").arg(key));
        const QString s = v.toString();
        if (s.isEmpty()) throw damaged(file_, QStringLiteral("%1 is missing or empty").arg(key));
        return s;
    };
    QString location = text(kDatabaseLocation);
    QString name = text(kUserName);
    QString hash = text(kPasswordHash);
    if (!isArgon2idHash(hash))
        throw damaged(file_, QStringLiteral("%1 is not an Argon2id password hash").arg(kPasswordHash));
    databaseLocation_ = std::move(location);
    userName_ = std::move(name);
    passwordHash_ = std::move(hash);
}

void Settings::writeDefaults() {
    write(defaultDatabaseLocation(), QString::fromLatin1(kDefaultUserName),
          hashPassword(QString::fromLatin1(kDefaultPassword)));
}

void Settings::write(const QString& databaseLocation, const QString& userName, const QString& hash) {
    OwnerOnly mask;
    const QString folder = QFileInfo(file_).absolutePath();
    if (!QDir().mkpath(folder))
        throw unwritable(file_, QStringLiteral("the folder %1 cannot be made").arg(QDir::toNativeSeparators(folder)));
    {
        QSettings ini(file_, QSettings::IniFormat);
        ini.setValue(QLatin1String(kDatabaseLocation), databaseLocation);
        ini.setValue(QLatin1String(kUserName), userName);
        ini.setValue(QLatin1String(kPasswordHash), hash);
        ini.sync();
        if (ini.status() != QSettings::NoError) throw unwritable(file_, QStringLiteral("access denied"));
    }
    // A file that existed before keeps its mode through the rewrite: narrow it.
    if (!QFile::setPermissions(file_, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        throw unwritable(file_, QStringLiteral("its mode cannot be set to 0600"));
}

bool Settings::passwordMatches(const QString& password) const {
    QByteArray typed = password.toUtf8();
    const QByteArray hash = passwordHash_.toLatin1();
    const bool ok = crypto_pwhash_str_verify(hash.constData(), typed.constData(),
                                             static_cast<unsigned long long>(typed.size())) == 0;
    sodium_memzero(typed.data(), static_cast<size_t>(typed.size()));
    return ok;
}

bool Settings::checkLogin(const QString& name, const QString& password) const {
    const bool nameOk = name == userName_;
    const bool passwordOk = passwordMatches(password);
    return nameOk && passwordOk;
}

QString Settings::loginTextFault(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < 0x20 || (c >= 0x7f && c <= 0x9f))
            return QStringLiteral("it holds the control character U+%1 at place %2")
                .arg(static_cast<int>(c), 4, 16, QLatin1Char('0'))
                .arg(i + 1);
    }
    return {};
}

void Settings::setLogin(const QString& name, const QString& password) {
    if (name.isEmpty()) throw SettingsError("The user name must not be empty.");
    for (const auto& [what, text] : {std::pair{"user name", &name}, std::pair{"password", &password}})
        if (const QString fault = loginTextFault(*text); !fault.isEmpty())
            throw SettingsError(QStringLiteral("The %1 cannot be typed into the login dialog: %2.")
                                    .arg(QLatin1String(what), fault)
                                    .toStdString());
    const QString hash = hashPassword(password);
    write(databaseLocation_, name, hash);
    userName_ = name;
    passwordHash_ = hash;
}

QString Settings::hashPassword(const QString& password) {
    initSodium();
    QByteArray typed = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    const int rc = crypto_pwhash_str_alg(out, typed.constData(), static_cast<unsigned long long>(typed.size()),
                                         crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE,
                                         crypto_pwhash_ALG_ARGON2ID13);
    sodium_memzero(typed.data(), static_cast<size_t>(typed.size()));
    if (rc != 0) throw SettingsError("The password could not be hashed (out of memory).");
    return QString::fromLatin1(out);
}

}  // namespace shell
