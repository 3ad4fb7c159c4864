// The two layouts' invariants: the bands in their order, every box inside
// the printable width and its band, no two boxes of a band over each other.
// Where each box prints is checked against the PDF in pdf_test.cpp.
#include <gtest/gtest.h>

#include <QFontInfo>
#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "platform/report/paginate.h"
#include "platform/report/paint.h"
#include "reports/layouts.h"
#include "tests/report/fixture.h"

using banded::Control;
using banded::FontSpec;
using banded::SectionKind;

namespace {

// Two boxes of one band that share some twips, and how wide the shared
// strip is.
struct Overlap {
    std::string first, second;
    int width;
    bool operator==(const Overlap&) const = default;
};

struct Report {
    const char* name;
    banded::Layout (*make)();
    // The one overlap the delivery list has on purpose: its fee box reaches
    // into the weight box.
    std::vector<Overlap> overlaps;
};

const Report kReports[] = {
    {"drAntarPos", reports::drAntarPosLayout, {{"txtBiaya", "txtBerat", 30}}},
    {"drpp8", reports::drpp8Layout, {}},
};

void PrintTo(const Report& r, std::ostream* os) { *os << r.name; }

class Layouts : public ::testing::TestWithParam<Report> {};

TEST_P(Layouts, SectionsInTheirOrderOnA4) {
    const banded::Layout l = GetParam().make();
    for (int i = 0; i < banded::kSectionCount; ++i) {
        EXPECT_EQ(l.sections[i].kind, static_cast<SectionKind>(i)) << l.sections[i].name;
        EXPECT_GE(l.sections[i].height, 0) << l.sections[i].name;
    }
    EXPECT_GT(l.width, 0);
    EXPECT_LE(l.margins.left + l.width + l.margins.right, l.paperWidth);
    EXPECT_EQ(l.paperWidth, banded::kA4Width);
    EXPECT_EQ(l.paperHeight, banded::kA4Height);

    // On paper each band's boxes lie below those of the band before it.
    report_fixture::Day day;
    day.add("1234567");
    const auto pages = banded::paginate(l, day);
    ASSERT_FALSE(pages.empty());
    const auto sectionOf = [&](const Control* c) {
        for (int i = 0; i < banded::kSectionCount; ++i)
            for (const Control& x : l.sections[i].controls)
                if (&x == c) return i;
        return -1;
    };
    for (const auto& a : pages[0].boxes)
        for (const auto& b : pages[0].boxes)
            if (sectionOf(a.control) < sectionOf(b.control)) {
                EXPECT_LE(a.box.bottom(), b.box.top) << a.control->name << " above " << b.control->name;
            }
}

TEST_P(Layouts, EveryBoxInsideThePrintableWidthAndItsBand) {
    const banded::Layout l = GetParam().make();
    int boxes = 0;
    for (const banded::Section& s : l.sections)
        for (const Control& c : s.controls) {
            SCOPED_TRACE(s.name + "." + c.name);
            ++boxes;
            EXPECT_GT(c.box.width, 0);
            EXPECT_GT(c.box.height, 0);
            EXPECT_GE(c.box.left, 0);
            EXPECT_LE(c.box.right(), l.width);
            EXPECT_GE(c.box.top, 0);
            EXPECT_LE(c.box.bottom(), s.height);
            switch (c.kind) {
                case Control::Kind::Label:
                    EXPECT_FALSE(c.caption.isEmpty());
                    break;
                case Control::Kind::TextBox:
                    EXPECT_FALSE(c.field.empty());
                    break;
                case Control::Kind::Image:
                    EXPECT_FALSE(c.image.isNull());
                    break;
            }
        }
    EXPECT_GT(boxes, 0);
}

TEST_P(Layouts, NoTwoBoxesOfABandOverlap) {
    const banded::Layout l = GetParam().make();
    std::vector<Overlap> found;
    for (const banded::Section& s : l.sections)
        for (std::size_t i = 0; i < s.controls.size(); ++i)
            for (std::size_t j = i + 1; j < s.controls.size(); ++j) {
                const banded::TwipsRect& a = s.controls[i].box;
                const banded::TwipsRect& b = s.controls[j].box;
                const int width = std::min(a.right(), b.right()) - std::max(a.left, b.left);
                const int height = std::min(a.bottom(), b.bottom()) - std::max(a.top, b.top);
                if (width > 0 && height > 0) found.push_back({s.controls[i].name, s.controls[j].name, width});
            }
    std::string seen;
    for (const Overlap& o : found) seen += o.first + "/" + o.second + " by " + std::to_string(o.width) + "; ";
    EXPECT_EQ(found, GetParam().overlaps) << seen;
}

INSTANTIATE_TEST_SUITE_P(Both, Layouts, ::testing::ValuesIn(kReports),
                         [](const auto& info) { return std::string(info.param.name); });

// The families the layouts name print in their metric look-alikes here.
TEST(Fonts, ResolveToLookAlikes) {
    const struct {
        FontSpec fs;
        QStringList families;
        bool bold;
    } cases[] = {
        {{"Arial", 8.25, 400}, {"Arial", "Liberation Sans"}, false},
        {{"Arial", 9, 700}, {"Arial", "Liberation Sans"}, true},
        {{"Courier", 12, 700}, {"Courier", "Nimbus Mono PS", "Liberation Mono"}, true},
        {{"Bookman Old Style", 12, 600}, {"Bookman Old Style", "URW Bookman"}, true},
    };
    for (const auto& c : cases) {
        const QFontInfo info(banded::twipsFont(c.fs));
        const QString family = info.family().section(QStringLiteral(" ["), 0, 0);  // without its foundry
        EXPECT_TRUE(c.families.contains(family)) << c.fs.family.toStdString() << " -> "
                                                         << info.family().toStdString();
        EXPECT_EQ(info.weight() >= 600, c.bold) << c.fs.family.toStdString();
        EXPECT_EQ(info.pixelSize(), qRound(c.fs.points * 20));
    }
}

}  // namespace
