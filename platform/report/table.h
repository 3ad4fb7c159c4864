// Rows held in memory: the values a layout prints, copied from another row
// source, so that a report can be laid out again (another paper) after the
// source has moved on.
#pragma once

#include <string>
#include <vector>

#include "platform/report/rows.h"

namespace banded {

class RowTable : public RowSource {
public:
    RowTable() = default;
    explicit RowTable(std::vector<std::string> fields) : fields_(std::move(fields)) {}
    // The given fields of every parent row of source, with its child count.
    static RowTable copyOf(const RowSource& source, const std::vector<std::string>& fields);

    // Values in the order of the fields.
    void add(std::vector<dataaccess::Value> values, std::size_t children);
    const std::vector<std::string>& fields() const { return fields_; }

    std::size_t parentCount() const override { return children_.size(); }
    dataaccess::Value value(std::size_t parent, const std::string& field) const override;
    std::size_t childCount(std::size_t parent) const override { return children_.at(parent); }

private:
    std::vector<std::string> fields_;
    std::vector<dataaccess::Value> values_;  // row by row
    std::vector<std::size_t> children_;
};

}  // namespace banded
