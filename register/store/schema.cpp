#include <sqlite3.h>

#include <filesystem>

#include "register/store/store.h"

namespace store {

const std::vector<std::string>& dataFields() {
    static const std::vector<std::string> f{
        "No_Pengiriman", "No_Loket",  "Kantor_Asal",    "Kantor_Tujuan", "Tgl_Terima",
        "Nm_Pengirim",   "Alm_Asal",  "Kode_Pos1",      "Kota_Asal",     "Tlp1",
        "Nm_Penerima",   "Alm_Tujuan", "Kode_pos2",     "Kota_Tujuan",   "Tlp2",
        "Jns_Paket",     "Berat",     "Biaya",          "Jns_Pembayaran"};
    return f;
}

const std::vector<std::string>& pp8Fields() {
    static const std::vector<std::string> f{"No_Pengiriman", "No_Kantung"};
    return f;
}

namespace {
const char* const kSchema =
    "PRAGMA journal_mode=WAL;"
    "BEGIN;"
    "CREATE TABLE data("
    "No_Pengiriman TEXT, No_Loket TEXT, Kantor_Asal TEXT, Kantor_Tujuan TEXT,"
    " Tgl_Terima DATE, Nm_Pengirim TEXT, Alm_Asal TEXT, Kode_Pos1 TEXT, Kota_Asal TEXT,"
    " Tlp1 TEXT, Nm_Penerima TEXT, Alm_Tujuan TEXT, Kode_pos2 TEXT, Kota_Tujuan TEXT,"
    " Tlp2 TEXT, Jns_Paket TEXT, Berat TEXT, Biaya TEXT, Jns_Pembayaran TEXT);"
    "CREATE TABLE pp8(No_Pengiriman TEXT, No_Kantung);"
    "CREATE INDEX data_No_Pengiriman ON data(No_Pengiriman);"
    "CREATE INDEX data_Tgl_Terima ON data(Tgl_Terima);"
    "CREATE INDEX pp8_No_Pengiriman ON pp8(No_Pengiriman);"
    "COMMIT;";
}  // namespace

void createDatabase(const std::string& path) {
    std::error_code ec;
    if (std::filesystem::exists(path, ec))
        throw dataaccess::Error("The file " + path + " exists already; it was left as it is.");
    sqlite3* db = nullptr;
    // A file that appeared since the check is opened, not replaced: its own
    // tables then make the schema's CREATE TABLE fail.
    int rc = sqlite3_open_v2(path.c_str(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXRESCODE,
                             nullptr);
    if (rc != SQLITE_OK) {
        std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close(db);
        throw dataaccess::Error("Cannot create the database " + path + ": " + msg);
    }
    char* err = nullptr;
    rc = sqlite3_exec(db, kSchema, nullptr, nullptr, &err);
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

std::string numberCriterion(const std::string& number) { return Criterion("No_Pengiriman", number); }

}  // namespace store
