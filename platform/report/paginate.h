// Lays a report out over its rows: pages of placed bands and boxes in twips
// from the paper's top-left corner. Nothing here paints.
#pragma once

#include <QString>
#include <cstddef>
#include <limits>
#include <vector>

#include "platform/report/layout.h"
#include "platform/report/rows.h"

namespace banded {

inline constexpr std::size_t kNoRow = std::numeric_limits<std::size_t>::max();

struct PlacedBand {
    const Section* section = nullptr;
    int top = 0;                // on the page
    std::size_t parent = kNoRow;  // the parent row of a group or detail band
};

struct PlacedBox {
    const Control* control = nullptr;
    TwipsRect box;  // on the page
    QString text;   // a label's caption or a text box's value; empty for images
    const FontSpec* font = nullptr;  // a label's own font, else the report font
};

struct Page {
    int number = 1;
    int paperWidth = kA4Width;
    int paperHeight = kA4Height;
    std::vector<PlacedBand> bands;
    std::vector<PlacedBox> boxes;
};

// Report header once at the start, the page header at the top of every page,
// per parent row its group header, one detail band per child row and the
// group footer, the page footer at the bottom of every page, the report
// footer once at the end. A page takes as many bands as fit between the top
// and bottom margins (above the page footer); a band with no control that
// does not fit is left out rather than open a page. The pages point into the
// layout, which must outlive them. Text boxes print their field in the
// general format of locale 1057. Failures of the rows propagate.
std::vector<Page> paginate(const Layout& layout, const RowSource& rows);

}  // namespace banded
