// The report connection deAntarPos: the shipments of data with their bag rows
// of pp8 as children, narrowed by a filter, for the two printed reports.
//
// Its own read-only SQLite handle on master.mdb, opened on first use and kept
// for the run (a failed opening or read is tried again at the next use; a
// file removed or replaced meanwhile is let go, with the editing connections,
// for the one there now; one read as it stood because nothing could be
// written beside it is opened again). Nothing is
// ever written through it. Each filter reads the rows afresh, so a report
// always lists the shipments stored at the moment it is asked for.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/data/value.h"
#include "platform/report/rows.h"
#include "register/store/store.h"

struct sqlite3_stmt;
namespace store::sqlite {
class Db;
}

namespace reports {

// One shipment that the filter lets through: the 19 fields of data in table
// order, the bag number printed by the reports, and how many bag rows it has.
struct ReportRow {
    std::vector<dataaccess::Value> fields;
    // No_Kantung of the first bag row; where that holds no value (or there is
    // no bag row), the shipment's Jns_Pembayaran; else the empty text.
    dataaccess::Value kantung;
    std::size_t children = 0;
};

// rscmdData: the parent rows of cmdData as the last filter left them. Until a
// filter is set it holds no row: both reports set one before they look.
class ReportRecordset : public banded::RowSource {
public:
    ReportRecordset();
    ~ReportRecordset() override;
    ReportRecordset(const ReportRecordset&) = delete;
    ReportRecordset& operator=(const ReportRecordset&) = delete;

    // Criterion Field='value' (an apostrophe inside written twice), the field
    // one of data's, named without regard to case. For Tgl_Terima the value
    // is a date in the short-date form. Replaces the filter and reads the
    // rows afresh; on failure (dataaccess::Error) filter and rows stay as they were.
    void Filter(const std::string& criterion);

    // banded::RowSource: the 19 fields and "kantung".
    std::size_t parentCount() const override { return rows_.size(); }
    dataaccess::Value value(std::size_t parent, const std::string& field) const override;
    std::size_t childCount(std::size_t parent) const override;

    // The query a filter on this field of data runs (for checks of its plan).
    static std::string querySql(int field);

private:
    friend class DeAntarPos;
    // The queries prepared on the open file, one per filtered field.
    struct Queries;
    void attach(store::sqlite::Db* db);
    void detach() noexcept;
    // The query of that field, prepared on its first use.
    sqlite3_stmt* statement(int field);
    // The rows of one value of the field, read from the file.
    std::vector<ReportRow> read(int field, const std::string& value);
    std::string readWhat() const;

    store::sqlite::Db* db_ = nullptr;
    std::unique_ptr<Queries> queries_;
    std::vector<ReportRow> rows_;
};

// The shape of cmdData (the shipments, each with its bag rows related by
// No_Pengiriman) is built by the recordset's own query.
class DeAntarPos {
public:
    explicit DeAntarPos(const std::string& databaseFolder);
    ~DeAntarPos();
    DeAntarPos(const DeAntarPos&) = delete;
    DeAntarPos& operator=(const DeAntarPos&) = delete;

    // Opens the connection on first use (dataaccess::Error naming the file when it
    // cannot be opened or holds no shipment tables).
    ReportRecordset& rscmdData();
    // Shorter waits for a lock (tests).
    void setTimeouts(store::Timeouts t);

private:
    void open();
    std::unique_ptr<store::sqlite::Db> db_;
    ReportRecordset rs_;
};

}  // namespace reports
