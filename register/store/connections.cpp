#include "register/store/sqlite_recordset.h"
#include "register/store/store.h"

namespace store {

namespace {
std::vector<std::string> fieldsOf(const std::string& table) {
    if (table == "data") return dataFields();
    if (table == "pp8") return pp8Fields();
    return {};  // read from the file at opening
}
}  // namespace

DataEnvironment::DataEnvironment(std::string name, std::string commandName, std::string table,
                                 std::string connectionString)
    : name_(std::move(name)), commandName_(std::move(commandName)), table_(std::move(table)),
      connectionString_(std::move(connectionString)) {}

DataEnvironment::~DataEnvironment() { close(); }

data::Recordset& DataEnvironment::recordset() {
    if (!rs_)
        rs_ = std::make_unique<SqliteRecordset>(table_, fieldsOf(table_),
                                                dataSourceOf(connectionString_), busyTimeoutMs_);
    // A failed opening leaves nothing open; this use tries again.
    static_cast<SqliteRecordset&>(*rs_).open();
    return *rs_;
}

bool DataEnvironment::isOpen() const {
    return rs_ && static_cast<const SqliteRecordset&>(*rs_).isOpen();
}

void DataEnvironment::setBusyTimeout(int ms) {
    busyTimeoutMs_ = ms;
    if (rs_) static_cast<SqliteRecordset&>(*rs_).setBusyTimeout(ms);
}

void DataEnvironment::close() noexcept {
    // The recordset object stays, so bound controls that outlive the
    // connection still point at something.
    if (rs_) static_cast<SqliteRecordset&>(*rs_).closeForExit();
}

DeMasterData::DeMasterData(const std::string& folder)
    : DataEnvironment("deMasterData", "cmdData", "data", editingConnectionString(folder)) {}

DePp8::DePp8(const std::string& folder)
    : DataEnvironment("dePp8", "cmdPp8", "pp8", editingConnectionString(folder)) {}

}  // namespace store
