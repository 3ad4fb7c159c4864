#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "register/store/store.h"

namespace store {

const std::vector<std::string>& dataFields() {
    static const std::vector<std::string> f{
        "No_Pengiriman", "No_Loket",  "Kantor_Asal",    "Kantor_Tujuan", "Tgl_Terima",
        "Nm_Pengirim",   "Alm_Asal",  "Kode_Pos1",      "Kota_Asal",     "Tlp1",
        "Nm_Penerima",   "Alm_Tujuan", "Kode_pos2",     "Kota_Tujuan",   "Tlp2",
        "Jns_Paket",     "Berat",     "Biaya",          "Jns_Pembayaran"};
    static_assert(shipment::Jns_Pembayaran == 18);
    return f;
}

const std::vector<std::string>& pp8Fields() {
    static const std::vector<std::string> f{"No_Pengiriman", "No_Kantung"};
    return f;
}

namespace {
// Texts are TEXT, the receipt date DATE (ISO text); the bag number has no
// declared type, so that it keeps the integer 0 and texts as given.
std::string schema() {
    std::string data;
    for (std::size_t pos = 0; pos < dataFields().size(); ++pos)
        data += (pos ? ", " : "") + dataFields()[pos] + (pos == shipment::Tgl_Terima ? " DATE" : " TEXT");
    const std::string& number = pp8Fields()[bag::No_Pengiriman];
    return "PRAGMA journal_mode=WAL;"
           "BEGIN;"
           "CREATE TABLE data(" + data + ");"
           "CREATE TABLE pp8(" + number + " TEXT, " + pp8Fields()[bag::No_Kantung] + ");"
           "CREATE INDEX data_No_Pengiriman ON data(" + dataFields()[shipment::No_Pengiriman] + ");"
           "CREATE INDEX data_Tgl_Terima ON data(" + dataFields()[shipment::Tgl_Terima] + ");"
           "CREATE INDEX pp8_No_Pengiriman ON pp8(" + number + ");"
           "COMMIT;";
}
}  // namespace

void createDatabase(const std::string& path) {
    // The file holds the senders' and recipients' personal data: readable by
    // its owner only from the moment it appears (the journal files SQLite
    // makes beside it take its mode). O_EXCL: a file that is there, or that
    // appears meanwhile, is never touched.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (errno == EEXIST) throw dataaccess::Error("The file " + path + " exists already; it was left as it is.");
        throw dataaccess::Error("Cannot create the database " + path + ": " + std::strerror(errno));
    }
    ::close(fd);
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_EXRESCODE, nullptr);
    if (rc != SQLITE_OK) {
        std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close(db);
        throw dataaccess::Error("Cannot create the database " + path + ": " + msg);
    }
    char* err = nullptr;
    rc = sqlite3_exec(db, schema().c_str(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        std::string msg = err ? err : sqlite3_errstr(rc);
        sqlite3_free(err);
        sqlite3_close(db);
        throw dataaccess::Error("Cannot create the tables in " + path + ": " + msg);
    }
    sqlite3_close(db);
}

std::string databaseFile(const std::string& folder) {
    return (std::filesystem::path(folder) / "master.mdb").string();
}

std::string Criterion(const std::string& field, const std::string& value) {
    std::string c = field + "='";
    for (char ch : value) {
        c += ch;
        if (ch == '\'') c += '\'';
    }
    return c + "'";
}

// No_Pengiriman stands at the same place in both tables.
std::string numberCriterion(const std::string& number) {
    return Criterion(dataFields()[shipment::No_Pengiriman], number);
}

}  // namespace store
