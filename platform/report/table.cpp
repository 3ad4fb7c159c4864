/*
 * Keeps parent rows in memory as one flat vector of values, row after row in field order, beside a
 * vector of child counts whose size is the parent count; value finds a field's column by name.
 */
#include "platform/report/table.h"

namespace banded {

RowTable RowTable::copyOf(const RowSource& source, const std::vector<std::string>& fields) {
    RowTable t(fields);
    const std::size_t n = source.parentCount();
    t.values_.reserve(n * fields.size());
    t.children_.reserve(n);
    for (std::size_t r = 0; r < n; ++r) {
        for (const auto& f : fields) t.values_.push_back(source.value(r, f));
        t.children_.push_back(source.childCount(r));
    }
    return t;
}

void RowTable::add(std::vector<dataaccess::Value> values, std::size_t children) {
    // Pads a short row with default values or cuts a long one, so each row takes exactly
    // fields_.size() slots.
    values.resize(fields_.size());
    for (auto& v : values) values_.push_back(std::move(v));
    children_.push_back(children);
}

dataaccess::Value RowTable::value(std::size_t parent, const std::string& field) const {
    if (parent >= children_.size()) return {};
    for (std::size_t i = 0; i < fields_.size(); ++i)
        if (dataaccess::sameName(fields_[i], field)) return values_[parent * fields_.size() + i];
    return {};
}

}  // namespace banded
