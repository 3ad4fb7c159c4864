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

DataEnvironment::DataEnvironment(std::string table, const std::string& databaseFolder)
    : table_(std::move(table)), file_(databaseFile(databaseFolder)) {}

DataEnvironment::~DataEnvironment() = default;

dataaccess::Recordset& DataEnvironment::recordset() {
    if (!rs_) rs_ = std::make_unique<SqliteRecordset>(table_, fieldsOf(table_), file_, timeouts_);
    // A failed opening leaves nothing open; this use tries again.
    rs_->open();
    return *rs_;
}

void DataEnvironment::checkWritable() {
    recordset();
    rs_->checkWritable();
}

void DataEnvironment::setTimeouts(Timeouts t) {
    timeouts_ = t;
    if (rs_) rs_->setTimeouts(t);
}

void DataEnvironment::close() {
    // The recordset object stays, so bound controls that outlive the
    // connection still point at something.
    if (rs_) rs_->closeForExit();
}

DeMasterData::DeMasterData(const std::string& folder) : DataEnvironment("data", folder) {}

DePp8::DePp8(const std::string& folder) : DataEnvironment("pp8", folder) {}

Connections::~Connections() {
    try {
        closeAtEnd();
    } catch (const dataaccess::Error&) {
        // nobody is left to tell
    }
}

void Connections::closeAtEnd() {
    std::string failures;
    for (DataEnvironment* de : std::initializer_list<DataEnvironment*>{&deMasterData, &dePp8}) {
        try {
            de->close();
        } catch (const dataaccess::Error& e) {
            failures += (failures.empty() ? "" : "\n\n") + std::string(e.what());
        }
    }
    if (!failures.empty()) throw dataaccess::Error(failures);
}

}  // namespace store
