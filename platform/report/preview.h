// The preview window of a report: its pages on the screen, with printing
// through the system's printers, PDF export, zoom and paging. A modeless
// top-level window without an owner; closing it destroys it.
#pragma once

#include <QPointer>
#include <QPrinter>
#include <QWidget>
#include <functional>
#include <vector>

#include "platform/report/paginate.h"

class QAction;
class QComboBox;
class QLabel;
class QPrintPreviewWidget;
class QSpinBox;
class QToolBar;

namespace banded {

class PreviewWindow : public QWidget {
    Q_OBJECT
public:
    // Client area in twips when it opens in its normal state.
    PreviewWindow(const QString& caption, int clientWidth, int clientHeight);
    ~PreviewWindow() override;

    // Shows these pages from the first one on; they must stay valid while
    // the window shows them.
    void setPages(const std::vector<Page>* pages);
    const std::vector<Page>& pages() const { return *pages_; }

    // The pages for another paper (twips), asked for when the printer is
    // given paper other than the preview's.
    std::function<const std::vector<Page>&(int paperWidth, int paperHeight)> pagesForPaper;

    int pageCount() const;
    int currentPage() const;  // 1-based
    void goToPage(int page);
    double zoomFactor() const;
    QPrintPreviewWidget* view() const { return view_; }

    // Asks for a printer (the system's print dialog) and prints.
    void print();
    // Prints on a printer already set up: its paper, its page range.
    void printTo(QPrinter* printer);
    // Asks for a file name and exports the pages as PDF.
    void exportPdf();
    // Exports to that file; reports a failure in a message box.
    bool exportPdfTo(const QString& path);

private:
    void paintPreview(QPrinter* printer);
    void pagesChanged();
    void zoomChosen(int index);
    void showStepZoom();

    QPrinter printer_;
    const std::vector<Page>* pages_ = nullptr;
    QToolBar* tools_ = nullptr;
    QPrintPreviewWidget* view_ = nullptr;
    QSpinBox* pageBox_ = nullptr;
    QLabel* pageTotal_ = nullptr;
    QComboBox* zoom_ = nullptr;
    QAction *first_ = nullptr, *prev_ = nullptr, *next_ = nullptr, *last_ = nullptr;
};

}  // namespace banded
