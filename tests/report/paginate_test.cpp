// Laying out a day's shipments in bands and pages, without painting.
#include <gtest/gtest.h>

#include "platform/report/paginate.h"
#include "reports/layouts.h"
#include "tests/report/fixture.h"

using banded::Page;
using banded::SectionKind;
using report_fixture::Day;

namespace {

SectionKind kindOf(const banded::PlacedBand& b) { return b.section->kind; }

std::vector<SectionKind> kinds(const Page& p) {
    std::vector<SectionKind> out;
    for (const auto& b : p.bands) out.push_back(kindOf(b));
    return out;
}

int footerTop(const banded::Layout& l) {
    return l.paperHeight - l.margins.bottom - l.section(SectionKind::PageFooter).height;
}

const banded::PlacedBox* boxOf(const Page& p, const std::string& control, std::size_t nth = 0) {
    for (const auto& b : p.boxes)
        if (b.control->name == control && nth-- == 0) return &b;
    return nullptr;
}

constexpr auto RH = SectionKind::ReportHeader, PH = SectionKind::PageHeader, GH = SectionKind::GroupHeader,
               D = SectionKind::Detail, GF = SectionKind::GroupFooter, PF = SectionKind::PageFooter,
               RF = SectionKind::ReportFooter;

// A shipment with two bag rows is one line; the receipt-and-handover report
// adds two empty 3-twip bands below it, the delivery list two of height 0.
TEST(Bands, TwoBagRowsPrintOneLine) {
    Day day;
    day.add("1111111", 2).add("2222222", 1);
    const struct {
        banded::Layout layout;
        int groupTop, groupHeight, detailHeight;
    } cases[] = {
        {reports::drpp8Layout(), 1440 + 1290 + 420, 330, 3},
        {reports::drAntarPosLayout(), 1440 + 1410 + 957, 375, 0},
    };
    for (const auto& c : cases) {
        const auto pages = banded::paginate(c.layout, day);
        ASSERT_EQ(pages.size(), 1u);
        const Page& p = pages[0];
        EXPECT_EQ(kinds(p), (std::vector<SectionKind>{RH, PH, GH, D, D, GF, GH, D, GF, RF, PF}));
        const int first = c.groupTop, second = first + c.groupHeight + 2 * c.detailHeight;
        const int tops[] = {first, first + c.groupHeight, first + c.groupHeight + c.detailHeight,
                            first + c.groupHeight + 2 * c.detailHeight, second};
        for (int i = 0; i < 5; ++i) EXPECT_EQ(p.bands[2 + i].top, tops[i]) << i;
        EXPECT_EQ(p.bands[2].parent, 0u);
        EXPECT_EQ(p.bands[4].parent, 0u);
        EXPECT_EQ(p.bands[6].parent, 1u);
        EXPECT_EQ(p.bands[9].top, second + c.groupHeight + c.detailHeight);  // report footer
        EXPECT_EQ(p.bands[10].top, footerTop(c.layout));

        // The shipment's values print once, on its line.
        const banded::PlacedBox* a = boxOf(p, "txtNo_Pengiriman", 0);
        const banded::PlacedBox* b = boxOf(p, "txtNo_Pengiriman", 1);
        ASSERT_TRUE(a && b);
        EXPECT_EQ(boxOf(p, "txtNo_Pengiriman", 2), nullptr);
        EXPECT_EQ(a->text, "1111111");
        EXPECT_EQ(b->text, "2222222");
        EXPECT_EQ(b->box.top - a->box.top, second - first);
    }
}

// A day of many shipments: the column headings open every page, logo, title
// and office line stand only on the first, the report footer ends the last;
// each page is filled as far as the next band allows.
TEST(Pages, BreakBetweenTheMargins) {
    const struct {
        const char* name;
        banded::Layout layout;
        int shipments;
        std::vector<std::size_t> linesPerPage;
    } cases[] = {
        {"drAntarPos", reports::drAntarPosLayout(), 70, {30, 34, 6}},
        {"drpp8", reports::drpp8Layout(), 80, {35, 39, 6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Day day = report_fixture::manyShipments(c.shipments);
        const auto pages = banded::paginate(c.layout, day);
        ASSERT_EQ(pages.size(), c.linesPerPage.size());
        const int limit = footerTop(c.layout);
        std::size_t nextRow = 0;
        for (std::size_t i = 0; i < pages.size(); ++i) {
            SCOPED_TRACE("page " + std::to_string(i + 1));
            const Page& p = pages[i];
            EXPECT_EQ(p.number, static_cast<int>(i + 1));
            const auto k = kinds(p);
            std::size_t at = 0;
            if (i == 0) {
                ASSERT_EQ(k[at], RH);
                EXPECT_EQ(p.bands[at++].top, c.layout.margins.top);
            }
            ASSERT_EQ(k[at], PH);
            EXPECT_EQ(p.bands[at].top,
                      c.layout.margins.top + (i == 0 ? c.layout.section(RH).height : 0));
            EXPECT_EQ(std::count(k.begin(), k.end(), PH), 1);
            EXPECT_EQ(std::count(k.begin(), k.end(), RH), i == 0 ? 1 : 0);
            EXPECT_EQ(std::count(k.begin(), k.end(), RF), i + 1 == pages.size() ? 1 : 0);
            ASSERT_EQ(k.back(), PF);
            EXPECT_EQ(p.bands.back().top, limit);
            EXPECT_EQ(static_cast<std::size_t>(std::count(k.begin(), k.end(), GH)), c.linesPerPage[i]);

            // Bands follow each other without a gap and end above the footer.
            for (std::size_t b = 1; b + 1 < p.bands.size(); ++b)
                EXPECT_EQ(p.bands[b].top, p.bands[b - 1].top + p.bands[b - 1].section->height);
            const auto& lastBody = p.bands[p.bands.size() - 2];
            EXPECT_LE(lastBody.top + lastBody.section->height, limit);
            if (i + 1 < pages.size()) {
                const auto& carried = pages[i + 1].bands[1];  // after the page header
                EXPECT_GT(lastBody.top + lastBody.section->height + carried.section->height, limit);
            }
            for (const auto& b : p.bands) {
                if (kindOf(b) == GH) {
                    EXPECT_EQ(b.parent, nextRow++);
                }
            }
            // The headings' boxes stand on every page, the title's only on the first.
            EXPECT_NE(boxOf(p, c.layout.section(PH).controls.front().name), nullptr);
            EXPECT_EQ(boxOf(p, "Label7") != nullptr, i == 0);
        }
        EXPECT_EQ(nextRow, static_cast<std::size_t>(c.shipments));
    }
}

// A page exactly full: the bands with nothing to print that come after its
// last line (the empty report footer, the 3-twip band of the last bag row)
// open no page of their own, and every page holds shipments.
TEST(Pages, NoPageWithoutAShipment) {
    struct Case {
        const char* name;
        banded::Layout layout;
        std::vector<std::size_t> bags;  // bag rows of each shipment
        std::vector<std::size_t> linesPerPage;
    };
    const auto oneBagEach = [](std::size_t n) { return std::vector<std::size_t>(n, 1); };
    // 35 shipments with two bag rows among them leave the 36th line's bag
    // band 2 twips short of room on the first page of the PP-8 list.
    std::vector<std::size_t> thinBandShort(33, 0);
    thinBandShort.insert(thinBandShort.end(), {1, 1, 1});
    const std::vector<Case> cases = {
        {"delivery list, first page full", reports::drAntarPosLayout(), oneBagEach(30), {30}},
        {"delivery list, second page full", reports::drAntarPosLayout(), oneBagEach(64), {30, 34}},
        {"PP-8, first page full", reports::drpp8Layout(), oneBagEach(35), {35}},
        {"PP-8, second page full", reports::drpp8Layout(), oneBagEach(74), {35, 39}},
        {"PP-8, bag band short of room", reports::drpp8Layout(), thinBandShort, {36}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Day day;
        for (std::size_t i = 0; i < c.bags.size(); ++i) day.add(std::to_string(1000001 + i), c.bags[i]);
        const auto pages = banded::paginate(c.layout, day);
        std::vector<std::size_t> lines;
        for (const Page& p : pages) {
            const auto k = kinds(p);
            lines.push_back(static_cast<std::size_t>(std::count(k.begin(), k.end(), GH)));
            EXPECT_EQ(k.front(), p.number == 1 ? RH : PH);
            EXPECT_EQ(std::count(k.begin(), k.end(), PH), 1);
            EXPECT_LE(p.bands[p.bands.size() - 2].top + p.bands[p.bands.size() - 2].section->height,
                      footerTop(c.layout));
        }
        EXPECT_EQ(lines, c.linesPerPage);
    }
}

// A day without shipments still prints its headers.
TEST(Pages, EmptyDayShowsTheHeaders) {
    const Day none;
    for (const auto& layout : {reports::drAntarPosLayout(), reports::drpp8Layout()}) {
        const auto pages = banded::paginate(layout, none);
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_EQ(kinds(pages[0]), (std::vector<SectionKind>{RH, PH, RF, PF}));
        for (const auto& b : pages[0].boxes) EXPECT_NE(b.control->kind, banded::Control::Kind::TextBox);
        EXPECT_EQ(pages[0].boxes.size(),
                  layout.section(RH).controls.size() + layout.section(PH).controls.size());
    }
}

// Text boxes print their values in the general format of locale 1057.
TEST(Values, GeneralFormatOfLocale1057) {
    const struct {
        dataaccess::Value value;
        const char* printed;
    } cases[] = {
        {dataaccess::text("15000"), "15000"},
        {dataaccess::text("0012,50"), "0012,50"},
        {dataaccess::Date{2026, 1, 2}, "02/01/2026"},
        {std::int64_t{7}, "7"},
        {2.5, "2,5"},
        {dataaccess::Value{}, ""},
    };
    const auto layout = reports::drAntarPosLayout();
    Day day;
    for (const auto& c : cases) {
        day.add("1000001");
        day.back().fields["Berat"] = c.value;
        day.back().fields.erase("kantung");
    }
    const auto pages = banded::paginate(layout, day);
    ASSERT_EQ(pages.size(), 1u);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto* berat = boxOf(pages[0], "txtBerat", i);
        ASSERT_NE(berat, nullptr);
        EXPECT_EQ(berat->text, QString::fromUtf8(cases[i].printed)) << i;
        // A field the row does not hold prints nothing.
        EXPECT_EQ(boxOf(pages[0], "Text1", i)->text, QString());
    }
}

TEST(Values, FailureOfTheRowsPropagates) {
    EXPECT_THROW(banded::paginate(reports::drpp8Layout(), report_fixture::Unreadable{}), dataaccess::Error);
}

}  // namespace
