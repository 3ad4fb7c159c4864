/*
 * Ties a layout to its preview window. Show copies the rows, lays them out and hands the window a
 * pointer to the member pages_. The window calls back pagesForPaper when it prints on paper of
 * another size.
 */
#include "platform/report/datareport.h"

#include "platform/forms/form.h"

namespace banded {

DataReport::DataReport(Layout layout) : layout_(std::move(layout)) {}

// The window deletes itself on close, so the pointer may already be null; deleting it here keeps
// the window from outliving the pages and callback it uses.
DataReport::~DataReport() { delete preview_.data(); }

void DataReport::Show(const RowSource& rows) {
    // Rows are read and laid out before any member changes, so a throw leaves the old pages, rows
    // and window as they were.
    RowTable read = RowTable::copyOf(rows, layout_.fields());
    std::vector<Page> pages = paginate(layout_, read);

    const bool opening = !preview_;
    if (opening) {
        preview_ = new PreviewWindow(QString::fromLatin1(kPreviewCaption), layout_.previewWidth,
                                     layout_.previewHeight);
        preview_->pagesForPaper = [this](int w, int h) -> const std::vector<Page>& {
            return pagesForPaper(w, h);
        };
    }
    pages_ = std::move(pages);
    rows_ = std::move(read);
    preview_->setPages(&pages_);
    // Pages cached for other paper were laid over the previous rows, so they are dropped and
    // redone on demand.
    otherPaper_.clear();

    if (opening) forms::CenterOnScreen(preview_);
    if (preview_->isMinimized())
        preview_->showNormal();
    else
        preview_->show();
    preview_->raise();
    preview_->activateWindow();
}

const std::vector<Page>& DataReport::pagesForPaper(int w, int h) {
    if (w == layout_.paperWidth && h == layout_.paperHeight) return pages_;
    auto it = otherPaper_.find({w, h});
    if (it == otherPaper_.end()) {
        // The layout is copied into the map before paging, because pages point into their layout
        // and map nodes keep their address.
        it = otherPaper_.emplace(std::make_pair(w, h), std::make_pair(layout_, std::vector<Page>{})).first;
        Layout& l = it->second.first;
        l.paperWidth = w;
        l.paperHeight = h;
        it->second.second = paginate(l, rows_);
    }
    return it->second.second;
}

}  // namespace banded
