/*
 * Builds report layouts: the seven sections, their names and the boxes added to them. Each section
 * sits in the array at the index of its kind, which section(k) relies on. fields lists what the
 * rows must supply before paging. installFontSubstitutes prepares the named fonts for painting.
 */
#include "platform/report/layout.h"

#include <QFont>
#include <QStringList>
#include <algorithm>
#include <mutex>

namespace banded {

const char* standardSectionName(SectionKind k) {
    switch (k) {
        case SectionKind::ReportHeader: return "ReportHeader";
        case SectionKind::PageHeader: return "PageHeader";
        case SectionKind::GroupHeader: return "GroupHeader";
        case SectionKind::Detail: return "Detail";
        case SectionKind::GroupFooter: return "GroupFooter";
        case SectionKind::PageFooter: return "PageFooter";
        case SectionKind::ReportFooter: return "ReportFooter";
    }
    // Reached only for a value outside the seven kinds.
    return "";
}

Layout::Layout() {
    for (int i = 0; i < kSectionCount; ++i) {
        // Index and kind agree, so section(k) finds the section of kind k.
        sections[i].kind = static_cast<SectionKind>(i);
        sections[i].name = standardSectionName(sections[i].kind);
    }
}

void Layout::setHeights(const std::array<int, kSectionCount>& heights) {
    // heights[0] is the report header and heights[6] the report footer, in SectionKind order.
    for (int i = 0; i < kSectionCount; ++i) sections[i].height = heights[i];
}

void Layout::nameGroup(const std::string& parentCommand, const std::string& childCommand) {
    // For parent "cmdData" and child "cmdPp8" this gives "cmdData_Header", "cmdPp8_Detail" and
    // "cmdData_Footer".
    section(SectionKind::GroupHeader).name = parentCommand + "_Header";
    section(SectionKind::Detail).name = childCommand + "_Detail";
    section(SectionKind::GroupFooter).name = parentCommand + "_Footer";
}

Section& Section::label(std::string n, const QString& caption, TwipsRect box, FontSpec f) {
    Control c;
    c.name = std::move(n);
    c.kind = Control::Kind::Label;
    c.caption = caption;
    c.font = std::move(f);
    c.box = box;
    controls.push_back(std::move(c));
    // Returning the section lets calls chain, as in s.label(...).textBox(...).
    return *this;
}

Section& Section::textBox(std::string n, std::string field, TwipsRect box) {
    Control c;
    c.name = std::move(n);
    c.kind = Control::Kind::TextBox;
    c.field = std::move(field);
    c.box = box;
    controls.push_back(std::move(c));
    return *this;
}

Section& Section::image(std::string n, const QImage& picture, TwipsRect box) {
    Control c;
    c.name = std::move(n);
    c.kind = Control::Kind::Image;
    c.image = picture;
    c.box = box;
    controls.push_back(std::move(c));
    return *this;
}

// Fields come in the order they first appear: sections in printing order, boxes in the order
// added. A field used by two text boxes is listed once, found by a linear search.
std::vector<std::string> Layout::fields() const {
    std::vector<std::string> out;
    for (const auto& s : sections)
        for (const auto& c : s.controls)
            if (c.kind == Control::Kind::TextBox &&
                std::find(out.begin(), out.end(), c.field) == out.end())
                out.push_back(c.field);
    return out;
}

void installFontSubstitutes() {
    static std::once_flag once;
    // call_once makes the substitutions a single time, even when fonts are first made from several
    // threads.
    std::call_once(once, [] {
        // Used only where the named family itself is not installed.
        QFont::insertSubstitutions(QStringLiteral("Arial"),
                                   {QStringLiteral("Liberation Sans"), QStringLiteral("Nimbus Sans")});
        QFont::insertSubstitutions(QStringLiteral("Courier"),
                                   {QStringLiteral("Nimbus Mono PS"), QStringLiteral("Liberation Mono")});
        QFont::insertSubstitutions(QStringLiteral("Bookman Old Style"),
                                   {QStringLiteral("URW Bookman"), QStringLiteral("Liberation Serif")});
    });
}

}  // namespace banded
