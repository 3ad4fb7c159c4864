// A report object of the run: one layout, the pages of its last showing and
// its preview window. Each showing lays the layout out afresh over the rows
// it is given; an open preview shows the new pages and comes to the front.
#pragma once

#include <QPointer>
#include <map>
#include <utility>
#include <vector>

#include "platform/report/layout.h"
#include "platform/report/paginate.h"
#include "platform/report/preview.h"
#include "platform/report/table.h"

namespace banded {

// The caption of every report's preview window.
inline const char* const kPreviewCaption = "DataReport1";

class DataReport {
public:
    explicit DataReport(Layout layout);
    virtual ~DataReport();
    DataReport(const DataReport&) = delete;
    DataReport& operator=(const DataReport&) = delete;

    const Layout& layout() const { return layout_; }

    // Lays the layout out over the rows (read now, in full) and shows it in
    // the preview window, modeless and without an owner. A failure reading
    // the rows propagates, and the preview stays as it was.
    void Show(const RowSource& rows);

    // The pages of the last showing (none before the first).
    const std::vector<Page>& pages() const { return pages_; }
    // The open preview window, or nullptr.
    PreviewWindow* preview() const { return preview_; }

    // The rows of the last showing laid out on other paper (twips).
    const std::vector<Page>& pagesForPaper(int paperWidth, int paperHeight);

private:
    Layout layout_;
    RowTable rows_;
    std::vector<Page> pages_;
    // Layouts for other paper and their pages, kept while the rows stand.
    std::map<std::pair<int, int>, std::pair<Layout, std::vector<Page>>> otherPaper_;
    QPointer<PreviewWindow> preview_;
};

}  // namespace banded
