// The shipment store: master.mdb (an SQLite 3 file) with its tables data and
// pp8, and the two editing connections deMasterData and dePp8.
//
// Each connection is opened by its first use and then kept for the run with
// its one recordset; a failed opening is tried again at the next use.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/data/recordset.h"

namespace store {

// The 19 fields of a shipment record and the 2 of a bag assignment, in order.
const std::vector<std::string>& dataFields();
const std::vector<std::string>& pp8Fields();

// Creates an empty master.mdb with both tables and their indexes. Refuses
// (data::Error) when the file exists already; never overwrites.
void createDatabase(const std::string& path);

// "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=<folder>/master.mdb;Persist Security Info=False;"
std::string editingConnectionString(const std::string& databaseFolder);
// The file named by the Data Source= part of a connection string.
std::string dataSourceOf(const std::string& connectionString);

// One named connection with one command over one table and its recordset.
class DataEnvironment {
public:
    DataEnvironment(std::string name, std::string commandName, std::string table,
                    std::string connectionString);
    ~DataEnvironment();
    DataEnvironment(const DataEnvironment&) = delete;
    DataEnvironment& operator=(const DataEnvironment&) = delete;

    const std::string& name() const { return name_; }
    const std::string& commandName() const { return commandName_; }
    const std::string& connectionString() const { return connectionString_; }

    // The command's recordset; opens the connection on first use (throws
    // data::Error when the file cannot be opened).
    data::Recordset& recordset();
    bool isOpen() const;

    // How long a write waits for another program's lock before it fails
    // (the command time-out, 30 s).
    void setBusyTimeout(int milliseconds);

    // Program end: a pending edit is written, a pending new row dropped.
    // Failures are swallowed: there is nobody left to tell.
    void close() noexcept;

private:
    std::string name_, commandName_, table_, connectionString_;
    std::unique_ptr<data::Recordset> rs_;
    int busyTimeoutMs_ = 30000;
};

// deMasterData: command cmdData over table data.
class DeMasterData : public DataEnvironment {
public:
    explicit DeMasterData(const std::string& databaseFolder);
    data::Recordset& rscmdData() { return recordset(); }
};

// dePp8: command cmdPp8 over table pp8.
class DePp8 : public DataEnvironment {
public:
    explicit DePp8(const std::string& databaseFolder);
    data::Recordset& rscmdPp8() { return recordset(); }
};

// Both editing connections of a run, created together and opened lazily.
struct Connections {
    explicit Connections(const std::string& databaseFolder)
        : deMasterData(databaseFolder), dePp8(databaseFolder) {}
    ~Connections() { close(); }
    void close() noexcept {
        deMasterData.close();
        dePp8.close();
    }
    DeMasterData deMasterData;
    DePp8 dePp8;
};

}  // namespace store
