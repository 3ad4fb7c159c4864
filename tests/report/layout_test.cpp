// The two layouts as printed: every box of the first page where the layout
// puts it, in twips from the paper's corner, with its text and font.
#include <gtest/gtest.h>

#include <QFontInfo>

#include "platform/locale/locale.h"
#include "platform/report/paginate.h"
#include "platform/report/paint.h"
#include "reports/layouts.h"
#include "tests/report/fixture.h"

using report::Control;
using report::FontSpec;
using report::SectionKind;

namespace {

struct Box {
    const char* section;
    const char* name;
    Control::Kind kind;
    const char* text;  // caption, or the field whose value is printed
    int left, top, width, height;
    FontSpec font;  // for labels; text boxes print in the report font
};

const FontSpec kHeading{"Arial", 9, 700};
const FontSpec kNone{};
constexpr auto L = Control::Kind::Label;
constexpr auto T = Control::Kind::TextBox;
constexpr auto I = Control::Kind::Image;

const std::vector<Box> kDrAntarPos = {
    {"ReportHeader", "Image1", I, "", 300, 90, 1470, 1185, kNone},
    {"ReportHeader", "Label7", L, "DAFTAR ANTARAN KIRIMAN PAKET", 2595, 210, 4695, 315,
     {"Bookman Old Style", 12, 600}},
    {"ReportHeader", "Label10", L, "KANTOR POS WETANKARSA 45571", 2730, 630, 4440, 240, {"Courier", 12, 700}},
    {"PageHeader", "Label3", L, "Kantor Asal", 75, 75, 1110, 315, kHeading},
    {"PageHeader", "Label1", L, "No Paket", 1395, 75, 1110, 315, kHeading},
    {"PageHeader", "Label2", L, "Kantor Tujuan", 2775, 75, 1275, 315, kHeading},
    {"PageHeader", "Label6", L, "Tgl Terima", 4170, 75, 1110, 315, kHeading},
    {"PageHeader", "Label5", L, "Biaya", 5700, 75, 960, 315, kHeading},
    {"PageHeader", "Label4", L, "Berat Paket", 6855, 75, 1110, 315, kHeading},
    {"PageHeader", "Label8", L, "No kantung", 8040, 75, 1110, 315, kHeading},
    {"cmdData_Header", "txtKantor_Asal", T, "Kantor_Asal", 90, 60, 1125, 240, kNone},
    {"cmdData_Header", "txtNo_Pengiriman", T, "No_Pengiriman", 1290, 60, 1275, 240, kNone},
    {"cmdData_Header", "txtKantor_Tujuan", T, "Kantor_Tujuan", 2685, 60, 1245, 240, kNone},
    {"cmdData_Header", "txtTgl_Terima", T, "Tgl_Terima", 4170, 90, 915, 240, kNone},
    {"cmdData_Header", "txtBiaya", T, "Biaya", 5460, 75, 1440, 240, kNone},
    {"cmdData_Header", "txtBerat", T, "Berat", 6870, 90, 1110, 240, kNone},
    {"cmdData_Header", "Text1", T, "kantung", 8025, 78, 1050, 270, kNone},
};

const std::vector<Box> kDrpp8 = {
    {"ReportHeader", "Image1", I, "", 90, 135, 1260, 990, kNone},
    {"ReportHeader", "Label7", L, "LAPORAN PENERIMAAN DAN PENYERAHAN PAKET POS", 1605, 150, 6075, 300,
     {"Bookman Old Style", 9.75, 600}},
    {"ReportHeader", "Label8", L, "KANTOR POS WETANKARSA 45571", 3195, 495, 3255, 240, {"Courier", 9.75, 700}},
    {"PageHeader", "Label1", L, "Kantor Asal", 135, 75, 1170, 285, kHeading},
    {"PageHeader", "Label2", L, "No Pengiriman", 1335, 75, 1365, 285, kHeading},
    {"PageHeader", "Label3", L, "Nama Penerima", 2775, 90, 1455, 285, kHeading},
    {"PageHeader", "Label4", L, "Alamat Tujuan", 4290, 90, 1320, 285, kHeading},
    {"PageHeader", "Label5", L, "Kantor Tujuan", 5670, 105, 1305, 285, kHeading},
    {"PageHeader", "Label6", L, "No Kantung", 7050, 90, 1080, 285, kHeading},
    {"cmdData_Header", "Text1", T, "Kantor_Asal", 120, 75, 1095, 225, kNone},
    {"cmdData_Header", "txtNo_Pengiriman", T, "No_Pengiriman", 1320, 60, 1365, 240, kNone},
    {"cmdData_Header", "txtNm_Penerima", T, "Nm_Penerima", 2835, 60, 1350, 240, kNone},
    {"cmdData_Header", "txtAlm_Tujuan", T, "Alm_Tujuan", 4230, 45, 1290, 240, kNone},
    {"cmdData_Header", "txtKantor_Tujuan", T, "Kantor_Tujuan", 5655, 60, 1290, 240, kNone},
    {"cmdData_Header", "Text2", T, "kantung", 7020, 60, 1125, 270, kNone},
};

struct Expected {
    const char* report;
    report::Layout (*make)();
    int width, marginLeft, marginRight, marginTop, marginBottom;
    int heights[7];  // in the order of the sections
    const char* sectionNames[7];
    int previewWidth, previewHeight;
    const std::vector<Box>* boxes;
};

const Expected kLayouts[] = {
    {"drAntarPos", reports::drAntarPosLayout, 9315, 1000, 1440, 1440, 1440, {1410, 957, 375, 0, 0, 0, 360},
     {"ReportHeader", "PageHeader", "cmdData_Header", "cmdPp8_Detail", "cmdData_Footer", "PageFooter",
      "ReportFooter"},
     10755, 4890, &kDrAntarPos},
    {"drpp8", reports::drpp8Layout, 8655, 1440, 1440, 1440, 1440, {1290, 420, 330, 3, 0, 360, 360},
     {"ReportHeader", "PageHeader", "cmdData_Header", "cmdPp8_Detail", "cmdData_Footer", "PageFooter",
      "ReportFooter"},
     9975, 5520, &kDrpp8},
};

void PrintTo(const Expected& e, std::ostream* os) { *os << e.report; }

class Layouts : public ::testing::TestWithParam<Expected> {};

TEST_P(Layouts, ReportAndSections) {
    const Expected& e = GetParam();
    const report::Layout l = e.make();
    EXPECT_EQ(l.width, e.width);
    EXPECT_EQ(l.margins.left, e.marginLeft);
    EXPECT_EQ(l.margins.right, e.marginRight);
    EXPECT_EQ(l.margins.top, e.marginTop);
    EXPECT_EQ(l.margins.bottom, e.marginBottom);
    EXPECT_EQ(l.font, (FontSpec{"Arial", 8.25, 400}));
    EXPECT_EQ(l.paperWidth, report::kA4Width);
    EXPECT_EQ(l.paperHeight, report::kA4Height);
    EXPECT_EQ(l.previewWidth, e.previewWidth);
    EXPECT_EQ(l.previewHeight, e.previewHeight);
    EXPECT_LE(l.margins.left + l.width + l.margins.right, l.paperWidth);
    for (int i = 0; i < report::kSectionCount; ++i) {
        EXPECT_EQ(l.sections[i].name, e.sectionNames[i]);
        EXPECT_EQ(l.sections[i].height, e.heights[i]) << e.sectionNames[i];
    }
    // Only the controls of the tables: none in the detail and footers.
    std::size_t controls = 0;
    for (const auto& s : l.sections) controls += s.controls.size();
    EXPECT_EQ(controls, e.boxes->size());
}

// Every box of page one of a one-shipment day, at the margin plus its
// place in its band, its band where the order of the bands puts it.
TEST_P(Layouts, BoxesOnTheFirstPage) {
    const Expected& e = GetParam();
    const report::Layout l = e.make();
    report_fixture::Day day;
    day.add("1234567");
    const auto pages = report::paginate(l, day);
    ASSERT_EQ(pages.size(), 1u);

    const int reportHeaderTop = e.marginTop;
    const int pageHeaderTop = reportHeaderTop + e.heights[0];
    const int groupTop = pageHeaderTop + e.heights[1];
    auto bandTop = [&](const std::string& section) {
        return section == "ReportHeader" ? reportHeaderTop : section == "PageHeader" ? pageHeaderTop : groupTop;
    };

    ASSERT_EQ(pages[0].boxes.size(), e.boxes->size());
    for (const Box& x : *e.boxes) {
        SCOPED_TRACE(std::string(e.report) + "." + x.name);
        const report::PlacedBox* b = nullptr;
        for (const auto& pb : pages[0].boxes)
            if (pb.control->name == x.name) b = &pb;
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->control->kind, x.kind);
        EXPECT_EQ(b->box, (report::TwipsRect{e.marginLeft + x.left, bandTop(x.section) + x.top, x.width, x.height}));
        const report::Section* s = nullptr;
        for (const auto& sec : l.sections)
            for (const auto& c : sec.controls)
                if (&c == b->control) s = &sec;
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->name, x.section);
        switch (x.kind) {
            case L:
                EXPECT_EQ(b->text, QString::fromUtf8(x.text));
                EXPECT_EQ(*b->font, x.font);
                break;
            case T:
                EXPECT_EQ(b->control->field, x.text);
                EXPECT_EQ(b->text, locale::generalFormat1057(day.value(0, x.text)));
                EXPECT_FALSE(b->text.isEmpty());
                EXPECT_EQ(*b->font, l.font);
                break;
            case I:
                EXPECT_FALSE(b->control->image.isNull());
                EXPECT_TRUE(b->text.isEmpty());
                break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Both, Layouts, ::testing::ValuesIn(kLayouts),
                         [](const auto& info) { return std::string(info.param.report); });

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
        const QFontInfo info(report::twipsFont(c.fs));
        const QString family = info.family().section(QStringLiteral(" ["), 0, 0);  // without its foundry
        EXPECT_TRUE(c.families.contains(family)) << c.fs.family.toStdString() << " -> "
                                                         << info.family().toStdString();
        EXPECT_EQ(info.weight() >= 600, c.bold) << c.fs.family.toStdString();
        EXPECT_EQ(info.pixelSize(), qRound(c.fs.points * 20));
    }
}

}  // namespace
