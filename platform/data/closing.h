// A service that still has something to write when the program ends.
#pragma once

namespace dataaccess {

class ClosedAtEnd {
public:
    virtual ~ClosedAtEnd() = default;
    // Writes what the end of the run writes, once, and lets go of the file.
    // Throws dataaccess::Error naming what was not written.
    virtual void closeAtEnd() = 0;
};

}  // namespace dataaccess
