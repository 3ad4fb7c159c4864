#include "platform/report/paginate.h"

#include "platform/locale/locale.h"

namespace banded {

namespace {

class Paginator {
public:
    Paginator(const Layout& layout, const RowSource& rows)
        : layout_(layout),
          rows_(rows),
          top_(layout.margins.top),
          footerTop_(layout.paperHeight - layout.margins.bottom -
                     layout.section(SectionKind::PageFooter).height) {}

    std::vector<Page> run() {
        newPage();
        put(SectionKind::ReportHeader);
        put(SectionKind::PageHeader);
        const std::size_t n = rows_.parentCount();
        for (std::size_t r = 0; r < n; ++r) {
            put(SectionKind::GroupHeader, r);
            const std::size_t children = rows_.childCount(r);
            for (std::size_t c = 0; c < children; ++c) put(SectionKind::Detail, r);
            put(SectionKind::GroupFooter, r);
        }
        put(SectionKind::ReportFooter);
        closePage();
        return std::move(pages_);
    }

private:
    void newPage() {
        Page p;
        p.number = static_cast<int>(pages_.size()) + 1;
        p.paperWidth = layout_.paperWidth;
        p.paperHeight = layout_.paperHeight;
        pages_.push_back(std::move(p));
        y_ = top_;
        bodyStarted_ = false;
    }

    void closePage() { place(SectionKind::PageFooter, kNoRow, footerTop_); }

    // A band that does not fit below what the page holds goes to the next
    // page, after its page header; one that fits on no page is placed at
    // the top of a fresh one all the same, so that the report always ends.
    // A band with nothing to print (a section without boxes) never opens a
    // page: where it does not fit it is left out, so no sheet comes out with
    // the headings alone.
    void put(SectionKind k, std::size_t parent = kNoRow) {
        const Section& s = layout_.section(k);
        const int h = s.height;
        const bool header = k == SectionKind::PageHeader;
        const bool overflows = !header && bodyStarted_ && y_ + h > footerTop_;
        if (overflows && s.controls.empty()) return;
        if (overflows) {
            closePage();
            newPage();
            put(SectionKind::PageHeader);
        }
        place(k, parent, y_);
        y_ += h;
        if (!header) bodyStarted_ = true;
    }

    void place(SectionKind k, std::size_t parent, int top) {
        const Section& s = layout_.section(k);
        Page& page = pages_.back();
        page.bands.push_back({&s, top, parent});
        for (const Control& c : s.controls) {
            PlacedBox b;
            b.control = &c;
            b.box = {layout_.margins.left + c.box.left, top + c.box.top, c.box.width, c.box.height};
            if (c.kind == Control::Kind::Label) {
                b.text = c.caption;
                b.font = &c.font;
            } else if (c.kind == Control::Kind::TextBox) {
                if (parent != kNoRow) b.text = regional::generalFormat1057(rows_.value(parent, c.field));
                b.font = &layout_.font;
            }
            page.boxes.push_back(std::move(b));
        }
    }

    const Layout& layout_;
    const RowSource& rows_;
    const int top_;
    const int footerTop_;
    std::vector<Page> pages_;
    int y_ = 0;
    bool bodyStarted_ = false;  // a band other than the page header is on the page
};

}  // namespace

std::vector<Page> paginate(const Layout& layout, const RowSource& rows) {
    return Paginator(layout, rows).run();
}

}  // namespace banded
