// A small in-memory day of shipments for the report tests, and a way to read
// a PDF back with poppler's tools.
#pragma once

#include <QString>
#include <QTemporaryDir>
#include <map>
#include <string>
#include <vector>

#include "platform/report/rows.h"

namespace report_fixture {

struct Shipment {
    std::map<std::string, dataaccess::Value> fields;  // by name as the layouts name them
    std::size_t bags = 1;
};

class Day : public banded::RowSource {
public:
    Day& add(Shipment s) {
        rows_.push_back(std::move(s));
        return *this;
    }
    // A shipment with every printed field filled from its number.
    Day& add(const std::string& number, std::size_t bags = 1);
    Shipment& back() { return rows_.back(); }

    std::size_t parentCount() const override { return rows_.size(); }
    dataaccess::Value value(std::size_t parent, const std::string& field) const override;
    std::size_t childCount(std::size_t parent) const override { return rows_.at(parent).bags; }

private:
    std::vector<Shipment> rows_;
};

// Rows whose values cannot be read, as when the file went away.
class Unreadable : public banded::RowSource {
public:
    std::size_t parentCount() const override { return 2; }
    dataaccess::Value value(std::size_t, const std::string&) const override {
        throw dataaccess::Error("The shipments of master.mdb cannot be read.");
    }
    std::size_t childCount(std::size_t) const override { return 1; }
};

// A day of n shipments numbered from first (seven characters each).
Day manyShipments(int n, int first = 1000001);

// Output of a program (stdout); fails the test when it does not run cleanly.
std::string run(const QString& program, const QStringList& args);

// A word of `pdftotext -bbox`, in points from the page's top-left corner.
struct Word {
    int page = 0;  // 1-based
    std::string text;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};
std::vector<Word> words(const QString& pdf);
// The text of one page (or all with page 0) in its layout.
std::string layoutText(const QString& pdf, int page = 0);
int pageCount(const QString& pdf);

}  // namespace report_fixture
