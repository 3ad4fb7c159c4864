// Both reports written to PDF and read back with poppler: the texts, one
// line per shipment, clipped values, and every box where the layout puts it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>

#include "platform/locale/locale.h"
#include "platform/report/paint.h"
#include "reports/layouts.h"
#include "tests/report/fixture.h"

using report_fixture::Day;
using report_fixture::Word;

namespace {

struct Report {
    const char* name;
    banded::Layout (*make)();
    const char* title;
    std::vector<const char*> headings;
    // The fields of a line, left to right.
    std::vector<const char*> columns;
    // A field whose long value is cut at its box, and the field right of it.
    const char* clippedField;
    const char* neighbourField;
};

const Report kReports[] = {
    {"drAntarPos", reports::drAntarPosLayout, "DAFTAR ANTARAN KIRIMAN PAKET",
     {"Kantor Asal", "No Paket", "Kantor Tujuan", "Tgl Terima", "Biaya", "Berat Paket", "No kantung"},
     {"Kantor_Asal", "No_Pengiriman", "Kantor_Tujuan", "Tgl_Terima", "Biaya", "Berat", "kantung"},
     "Kantor_Tujuan", "Tgl_Terima"},
    {"drpp8", reports::drpp8Layout, "LAPORAN PENERIMAAN DAN PENYERAHAN PAKET POS",
     {"Kantor Asal", "No Pengiriman", "Nama Penerima", "Alamat Tujuan", "Kantor Tujuan", "No Kantung"},
     {"Kantor_Asal", "No_Pengiriman", "Nm_Penerima", "Alm_Tujuan", "Kantor_Tujuan", "kantung"},
     "Nm_Penerima", "Alm_Tujuan"},
};

constexpr const char* kLongValue = "Kotabaru Sukamaju Sejahtera Selatan";

// A few shipments: one with two bag rows, one with a value too wide for its
// column, values as the store keeps them.
Day fewShipments(const Report& r) {
    Day d;
    d.add("3100001", 1).add("3100002", 2).add("3100003", 1);
    d.back().fields[r.clippedField] = dataaccess::text(kLongValue);
    d.add("3100004", 0);
    d.back().fields["Biaya"] = dataaccess::text("7500");
    d.back().fields["Tgl_Terima"] = dataaccess::Date{2026, 12, 31};
    return d;
}

QString pdfPath(const QTemporaryDir& dir, const Report& r, const char* what) {
    return dir.filePath(QStringLiteral("%1-%2.pdf").arg(r.name, what));
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at <= text.size()) {
        const std::size_t nl = text.find('\n', at);
        out.push_back(text.substr(at, nl == std::string::npos ? std::string::npos : nl - at));
        if (nl == std::string::npos) break;
        at = nl + 1;
    }
    return out;
}

void PrintTo(const Report& r, std::ostream* os) { *os << r.name; }

class Pdf : public ::testing::TestWithParam<Report> {
protected:
    QTemporaryDir dir;
};

TEST_P(Pdf, HeaderHeadingsAndOneLinePerShipment) {
    const Report& r = GetParam();
    const Day day = fewShipments(r);
    const QString pdf = pdfPath(dir, r, "few");
    banded::writePdf(banded::paginate(r.make(), day), pdf);
    ASSERT_EQ(report_fixture::pageCount(pdf), 1);
    EXPECT_NE(report_fixture::run("pdfinfo", {pdf}).find("(A4)"), std::string::npos);

    const std::string text = report_fixture::layoutText(pdf);
    EXPECT_NE(text.find(r.title), std::string::npos);
    EXPECT_NE(text.find("KANTOR POS WETANKARSA 45571"), std::string::npos);
    std::size_t at = 0;
    for (const char* h : r.headings) {  // on one line, left to right
        const std::size_t found = text.find(h, at);
        ASSERT_NE(found, std::string::npos) << h;
        at = found;
    }

    // Each shipment: exactly one line, holding its values in column order.
    for (std::size_t row = 0; row < day.parentCount(); ++row) {
        const std::string number = std::get<std::string>(day.value(row, "No_Pengiriman"));
        std::vector<std::string> holding;
        for (const auto& l : lines(text))
            if (l.find(number) != std::string::npos) holding.push_back(l);
        ASSERT_EQ(holding.size(), 1u) << number;
        std::size_t pos = 0;
        for (const char* field : r.columns) {
            QString v = regional::generalFormat1057(day.value(row, field));
            if (v == kLongValue) v = v.left(8);  // only its beginning shows
            const std::size_t found = holding[0].find(v.toStdString(), pos);
            EXPECT_NE(found, std::string::npos) << number << " " << field << ": " << holding[0];
            if (found != std::string::npos) pos = found + v.size();
        }
    }
}

// The too-wide value is cut at its box; the column beside it stays in place.
TEST_P(Pdf, WideValueIsClippedAndMovesNoNeighbour) {
    const Report& r = GetParam();
    const Day day = fewShipments(r);
    const QString pdf = pdfPath(dir, r, "clip");
    const banded::Layout layout = r.make();
    banded::writePdf(banded::paginate(layout, day), pdf);
    const auto all = report_fixture::words(pdf);
    const std::string text = report_fixture::layoutText(pdf);
    EXPECT_EQ(text.find(kLongValue), std::string::npos);
    EXPECT_NE(text.find("Kotabaru"), std::string::npos);

    const banded::Control* clipped = nullptr;
    const banded::Control* next = nullptr;
    for (const auto& c : layout.section(banded::SectionKind::GroupHeader).controls) {
        if (c.field == r.clippedField) clipped = &c;
        if (c.field == r.neighbourField) next = &c;
    }
    ASSERT_TRUE(clipped && next);
    const double left = (layout.margins.left + clipped->box.left) / 20.0;
    const double right = (layout.margins.left + clipped->box.right()) / 20.0;
    const double nextLeft = (layout.margins.left + next->box.left) / 20.0;

    // On the long value's line, the words within its box make a beginning of
    // it, the last one cut within one character of the edge; right of the
    // box stand the values of the next columns and nothing else.
    double lineTop = -1;
    for (const Word& w : all)
        if (w.text == "3100003") lineTop = w.yMin;
    ASSERT_GE(lineTop, 0);
    std::string shown;
    std::vector<std::string> rightOfIt;
    for (const Word& w : all) {
        if (std::abs(w.yMin - lineTop) > 3) continue;
        if (w.xMin >= left - 1 && w.xMin < right) {
            shown += (shown.empty() ? "" : " ") + w.text;
            EXPECT_LT(w.xMax, right + 8.25) << w.text;
        } else if (w.xMin >= right) {
            rightOfIt.push_back(w.text);
        }
    }
    EXPECT_GT(shown.size(), 8u);
    EXPECT_LT(shown.size(), std::string(kLongValue).size());
    EXPECT_EQ(std::string(kLongValue).substr(0, shown.size()), shown);
    std::vector<std::string> expected;
    bool after = false;
    for (const char* field : r.columns) {
        if (after)
            for (const QString& part : regional::generalFormat1057(day.value(2, field)).split(' ', Qt::SkipEmptyParts))
                expected.push_back(part.toStdString());
        after = after || std::string(field) == r.clippedField;
    }
    EXPECT_EQ(rightOfIt, expected);

    // The column beside it has the same left edge on every line.
    const double firstLine = (layout.margins.top + layout.section(banded::SectionKind::ReportHeader).height +
                              layout.section(banded::SectionKind::PageHeader).height) /
                             20.0;
    int found = 0;
    for (const Word& w : all)
        if (std::abs(w.xMin - nextLeft) < 1.0 && w.yMin > firstLine) ++found;
    EXPECT_EQ(found, static_cast<int>(day.parentCount()));
}

// Every printed box of every page: its first word within one point of the
// box's left and top.
TEST_P(Pdf, BoxesWithinOnePointOnThreePages) {
    const Report& r = GetParam();
    const banded::Layout layout = r.make();
    const Day day = report_fixture::manyShipments(std::string(r.name) == "drpp8" ? 80 : 70);
    const QString pdf = pdfPath(dir, r, "three");
    const auto pages = banded::paginate(layout, day);
    banded::writePdf(pages, pdf);
    ASSERT_EQ(report_fixture::pageCount(pdf), 3);
    const auto all = report_fixture::words(pdf);

    int checked = 0;
    for (const auto& page : pages) {
        for (const auto& b : page.boxes) {
            const QString first = b.text.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
            if (first.isEmpty()) continue;
            const double x = b.box.left / 20.0, y = b.box.top / 20.0;
            bool seen = false;
            for (const Word& w : all)
                if (w.page == page.number && w.text == first.toStdString() && std::abs(w.xMin - x) <= 1.0 &&
                    std::abs(w.yMin - y) <= 1.0)
                    seen = true;
            EXPECT_TRUE(seen) << b.control->name << " \"" << first.toStdString() << "\" page " << page.number
                              << " at " << x << "," << y;
            ++checked;
        }
    }
    EXPECT_GT(checked, 300);

    for (int p = 1; p <= 3; ++p) {
        const std::string text = report_fixture::layoutText(pdf, p);
        EXPECT_EQ(text.find(r.title) != std::string::npos, p == 1) << "page " << p;
        EXPECT_EQ(text.find("KANTOR POS WETANKARSA 45571") != std::string::npos, p == 1) << "page " << p;
        for (const char* h : r.headings) EXPECT_NE(text.find(h), std::string::npos) << h << " page " << p;
    }
}

INSTANTIATE_TEST_SUITE_P(Both, Pdf, ::testing::ValuesIn(kReports),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PdfFile, UnwritablePlaceIsReportedWithItsName) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("no-such-folder/day.pdf"));
    try {
        banded::writePdf(banded::paginate(reports::drpp8Layout(), Day{}), path);
        FAIL() << "no failure";
    } catch (const dataaccess::Error& e) {
        EXPECT_NE(std::string(e.what()).find(path.toStdString()), std::string::npos) << e.what();
    }
    EXPECT_FALSE(QFile::exists(path));
}

}  // namespace
