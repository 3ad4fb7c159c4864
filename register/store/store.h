// The shipment store: master.mdb (an SQLite 3 file) with its tables data and
// pp8, and the two editing connections deMasterData and dePp8.
//
// Each connection is opened by its first use and then kept for the run with
// its one recordset; a failed opening is tried again at the next use.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/data/closing.h"
#include "platform/data/recordset.h"

namespace shipment {
// The fields of a shipment record by their position in table data; their
// names are store::dataFields().
enum Field : int {
    No_Pengiriman, No_Loket,   Kantor_Asal, Kantor_Tujuan, Tgl_Terima,
    Nm_Pengirim,   Alm_Asal,   Kode_Pos1,   Kota_Asal,     Tlp1,
    Nm_Penerima,   Alm_Tujuan, Kode_pos2,   Kota_Tujuan,   Tlp2,
    Jns_Paket,     Berat,      Biaya,       Jns_Pembayaran,
};
}  // namespace shipment

namespace bag {
// The fields of a bag assignment by their position in table pp8.
enum Field : int { No_Pengiriman, No_Kantung };
}  // namespace bag

namespace store {

class SqliteRecordset;

// The names of the 19 fields of a shipment record and of the 2 of a bag
// assignment, by position.
const std::vector<std::string>& dataFields();
const std::vector<std::string>& pp8Fields();

// Creates an empty master.mdb with both tables and their indexes. Refuses
// (dataaccess::Error) when the file exists already; never overwrites.
void createDatabase(const std::string& path);

// master.mdb in the database location, whatever characters the folder's
// name holds.
std::string databaseFile(const std::string& databaseFolder);

// A criterion in the store's form: the field, "=", the value between
// apostrophes with an apostrophe inside written twice.
std::string Criterion(const std::string& field, const std::string& value);
// The criterion that finds a shipment number in either table.
std::string numberCriterion(const std::string& number);

// How long a connection waits for another program's lock, in milliseconds:
// the connection time-out (15 s) at opening, the command time-out (30 s)
// for each command after it.
struct Timeouts {
    int connectionMs = 15000;
    int commandMs = 30000;
};

// One named connection with one command over one table and its recordset.
class DataEnvironment {
public:
    DataEnvironment(std::string table, const std::string& databaseFolder);
    ~DataEnvironment();
    DataEnvironment(const DataEnvironment&) = delete;
    DataEnvironment& operator=(const DataEnvironment&) = delete;

    // The command's recordset; opens the connection on first use (throws
    // dataaccess::Error when the file cannot be opened).
    dataaccess::Recordset& recordset();
    // Throws dataaccess::Error when a write through this connection would be
    // refused now: the file read-only, or no longer the one at the database
    // location (every connection then lets go of it).
    void checkWritable();

    void setTimeouts(Timeouts t);
    const Timeouts& timeouts() const { return timeouts_; }

    // Program end: a pending edit is tried once, a pending new row dropped,
    // and the file let go. Throws dataaccess::Error naming what was not written.
    void close();

private:
    std::string table_, file_;
    std::unique_ptr<SqliteRecordset> rs_;
    Timeouts timeouts_;
};

// deMasterData: command cmdData over table data.
class DeMasterData : public DataEnvironment {
public:
    explicit DeMasterData(const std::string& databaseFolder);
    dataaccess::Recordset& rscmdData() { return recordset(); }
};

// dePp8: command cmdPp8 over table pp8.
class DePp8 : public DataEnvironment {
public:
    explicit DePp8(const std::string& databaseFolder);
    dataaccess::Recordset& rscmdPp8() { return recordset(); }
};

// Both editing connections of a run, created together and opened lazily.
struct Connections : dataaccess::ClosedAtEnd {
    explicit Connections(const std::string& databaseFolder)
        : deMasterData(databaseFolder), dePp8(databaseFolder) {}
    // Released without closeAtEnd (a test, a failed start): the same once,
    // with nobody left to tell.
    ~Connections() override;
    // Both connections, each tried once; throws dataaccess::Error naming every
    // change that was not written.
    void closeAtEnd() override;
    DeMasterData deMasterData;
    DePp8 dePp8;
};

}  // namespace store
