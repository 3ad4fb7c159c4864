// The rows a banded report is laid out over: parent rows, each with a number
// of child rows. Every printed value comes from a parent row.
#pragma once

#include <cstddef>
#include <string>

#include "platform/data/value.h"

namespace banded {

class RowSource {
public:
    virtual ~RowSource() = default;
    virtual std::size_t parentCount() const = 0;
    // A parent row's field by name (field names compare without regard to
    // case); a name the row does not hold gives no value.
    virtual dataaccess::Value value(std::size_t parent, const std::string& field) const = 0;
    virtual std::size_t childCount(std::size_t parent) const = 0;
};

}  // namespace banded
