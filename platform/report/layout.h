// A banded report layout in twips: width, margins, the seven sections in
// printing order, and the boxes of each section (labels, text boxes bound
// to a field of the parent row, images). Every box prints left-aligned on a
// transparent ground, without border, clipped to its own size.
#pragma once

#include <QImage>
#include <QString>
#include <array>
#include <string>
#include <vector>

namespace banded {

// A4 portrait, the paper every layout is paged for unless told otherwise.
inline constexpr int kA4Width = 11906;
inline constexpr int kA4Height = 16838;

// The sections of a report, in the order in which the paginator walks them.
enum class SectionKind {
    ReportHeader,  // once, at the beginning
    PageHeader,    // top of every page
    GroupHeader,   // once per parent row
    Detail,        // once per child row of that parent
    GroupFooter,   // after the child rows of each parent
    PageFooter,    // bottom of every page
    ReportFooter,  // once, at the end
};
inline constexpr int kSectionCount = 7;

// A font of the layouts: family as the layouts name it ("Arial", "Courier",
// "Bookman Old Style"), size in points, weight on the 100..900 scale.
struct FontSpec {
    QString family = QStringLiteral("Arial");
    double points = 8.25;
    int weight = 400;
    bool operator==(const FontSpec&) const = default;
};

struct TwipsRect {
    int left = 0, top = 0, width = 0, height = 0;
    int right() const { return left + width; }
    int bottom() const { return top + height; }
    bool operator==(const TwipsRect&) const = default;
};

struct Control {
    enum class Kind { Label, TextBox, Image };
    std::string name;
    Kind kind = Kind::Label;
    QString caption;    // a label's text
    std::string field;  // a text box's field of the parent row
    QImage image;       // an image's picture, stretched to the box
    FontSpec font;      // a label's own font; text boxes print in the report font
    TwipsRect box;      // left from the printable width's left edge, top from the band's top
};

struct Section {
    std::string name;
    SectionKind kind = SectionKind::ReportHeader;
    int height = 0;
    std::vector<Control> controls;

    Section& label(std::string name, const QString& caption, TwipsRect box, FontSpec font);
    Section& textBox(std::string name, std::string field, TwipsRect box);
    Section& image(std::string name, const QImage& picture, TwipsRect box);
};

struct Margins {
    int left = 1440, right = 1440, top = 1440, bottom = 1440;
};

struct Layout {
    Layout();

    int width = 0;  // the printable width
    Margins margins;
    FontSpec font;  // the report font: every text box prints in it
    int paperWidth = kA4Width;
    int paperHeight = kA4Height;
    // Client area of the preview window when it opens.
    int previewWidth = 9000;
    int previewHeight = 6000;
    std::array<Section, kSectionCount> sections;

    // Heights of the seven sections in their order.
    void setHeights(const std::array<int, kSectionCount>& heights);
    // Names of the group header, detail and group footer, after the commands
    // of the parent and child rows ("cmdData_Header", "cmdPp8_Detail", ...).
    void nameGroup(const std::string& parentCommand, const std::string& childCommand);

    Section& section(SectionKind k) { return sections[static_cast<int>(k)]; }
    const Section& section(SectionKind k) const { return sections[static_cast<int>(k)]; }
    // Fields of the parent row that the text boxes print, each once.
    std::vector<std::string> fields() const;
};

// The standard section names: "ReportHeader", "PageHeader", "PageFooter",
// "ReportFooter"; groups and details take the names of their commands.
const char* standardSectionName(SectionKind k);

// The layouts name fonts (Arial, Courier, Bookman Old Style) that a machine
// may lack; maps them, once per run, to the metric look-alikes installed
// where the real family is missing.
void installFontSubstitutes();

}  // namespace banded
