/*
 * A top-level window that shows laid-out pages through QPrintPreviewWidget, with a toolbar for
 * printing, PDF export, zoom and paging. The report hands it a pointer to its pages with setPages.
 * The widget asks for painting through paintRequested, and paintPreview draws those pages on the
 * window's printer. pagesChanged keeps the page box, the total and the arrow buttons in step after
 * every move. Printing on paper of another size asks the pagesForPaper callback for pages laid out
 * anew.
 */
#include "platform/report/preview.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QIcon>
#include <QKeySequence>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QShortcut>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>
#include <cmath>
#include <utility>

#include "platform/data/value.h"
#include "platform/forms/build.h"
#include "platform/forms/controls.h"
#include "platform/forms/msgbox.h"
#include "platform/report/paint.h"

namespace banded {

namespace {

// Zoom choices: a factor of the true size, or 0 for the whole page width,
// -1 for the whole page.
struct ZoomChoice {
    const char* text;
    double factor;
};
// The zoom box lists these in this order, so zoomChosen finds a choice by the box's index.
constexpr ZoomChoice kZooms[] = {
    {"Fit width", 0}, {"Whole page", -1}, {"200%", 2.0}, {"150%", 1.5},
    {"100%", 1.0},    {"75%", 0.75},      {"50%", 0.5},  {"25%", 0.25},
};

// Points to twips: 595.3 points gives 11906.
int twipsOf(double points) { return static_cast<int>(std::lround(points * 20.0)); }

}  // namespace

PreviewWindow::PreviewWindow(const QString& caption, int clientWidth, int clientHeight)
    : QWidget(nullptr, Qt::Window), printer_(QPrinter::HighResolution) {
    // The window deletes itself when closed, which empties any QPointer held to it.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(caption);
    // The preview device must start at the paper's corner, as paintPages requires.
    printer_.setFullPage(true);

    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);

    tools_ = forms::control<QToolBar>(this, "tools");
    tools_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    QStyle* st = style();

    QAction* printAct = tools_->addAction(QIcon::fromTheme(QStringLiteral("document-print")),
                                          QStringLiteral("Print"), this, &PreviewWindow::print);
    printAct->setObjectName(QStringLiteral("print"));
    printAct->setShortcut(QKeySequence::Print);
    QAction* exportAct = tools_->addAction(QIcon::fromTheme(QStringLiteral("document-export"),
                                                            st->standardIcon(QStyle::SP_DialogSaveButton)),
                                           QStringLiteral("Export PDF"), this, &PreviewWindow::exportPdf);
    exportAct->setObjectName(QStringLiteral("exportPdf"));
    tools_->addSeparator();

    zoom_ = forms::control<QComboBox>(tools_, "zoom");
    for (const auto& z : kZooms) zoom_->addItem(QString::fromLatin1(z.text));
    tools_->addWidget(zoom_);
    // These lambdas use view_, which is made further down; they run only on user action, after
    // construction.
    QAction* zoomIn = tools_->addAction(QStringLiteral("+"), this, [this] {
        view_->zoomIn();
        // A step lands between or beyond the listed factors, so the box shows the factor itself.
        showStepZoom();
    });
    zoomIn->setShortcut(QKeySequence::ZoomIn);
    zoomIn->setToolTip(QStringLiteral("Zoom in"));
    QAction* zoomOut = tools_->addAction(QStringLiteral("-"), this, [this] {
        view_->zoomOut();
        showStepZoom();
    });
    zoomOut->setShortcut(QKeySequence::ZoomOut);
    zoomOut->setToolTip(QStringLiteral("Zoom out"));
    tools_->addSeparator();

    first_ = tools_->addAction(st->standardIcon(QStyle::SP_MediaSkipBackward), QString(), this,
                               [this] { goToPage(1); });
    first_->setToolTip(QStringLiteral("First page"));
    prev_ = tools_->addAction(st->standardIcon(QStyle::SP_MediaSeekBackward), QString(), this,
                              [this] { goToPage(currentPage() - 1); });
    prev_->setToolTip(QStringLiteral("Previous page"));
    pageBox_ = forms::control<QSpinBox>(tools_, "page");
    pageBox_->setRange(1, 1);
    // With keyboard tracking off, a typed page number takes effect on Enter or when the box loses
    // focus, not at each digit.
    pageBox_->setKeyboardTracking(false);
    tools_->addWidget(pageBox_);
    pageTotal_ = forms::control<QLabel>(tools_, "pageTotal");
    tools_->addWidget(pageTotal_);
    next_ = tools_->addAction(st->standardIcon(QStyle::SP_MediaSeekForward), QString(), this,
                              [this] { goToPage(currentPage() + 1); });
    next_->setToolTip(QStringLiteral("Next page"));
    last_ = tools_->addAction(st->standardIcon(QStyle::SP_MediaSkipForward), QString(), this,
                              [this] { goToPage(pageCount()); });
    last_->setToolTip(QStringLiteral("Last page"));
    box->addWidget(tools_);
    // The paging keys belong to the window, whichever control has the focus
    // (the zoom box or the page box would take them for themselves), and
    // stay on at the first and last page, where they do nothing.
    const std::pair<QKeySequence, QAction*> pagingKeys[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_Home), first_},
        {QKeySequence(Qt::Key_PageUp), prev_},
        {QKeySequence(Qt::Key_PageDown), next_},
        {QKeySequence(Qt::CTRL | Qt::Key_End), last_},
    };
    for (const auto& paging : pagingKeys) {
        const QKeySequence& keys = paging.first;
        QAction* action = paging.second;
        auto* shortcut = new QShortcut(keys, this);
        // The check keeps the keys idle at the first or last page, where their buttons are
        // disabled.
        connect(shortcut, &QShortcut::activated, action, [action] {
            if (action->isEnabled()) action->trigger();
        });
        action->setToolTip(action->toolTip() + QStringLiteral(" (") + keys.toString(QKeySequence::NativeText) +
                           QStringLiteral(")"));
    }

    // printer_ is the device the widget previews on; the page layout set in setPages gives the
    // preview its paper.
    view_ = new QPrintPreviewWidget(&printer_, this);
    view_->setObjectName(QStringLiteral("pages"));
    view_->setZoomMode(QPrintPreviewWidget::FitToWidth);
    box->addWidget(view_, 1);

    connect(view_, &QPrintPreviewWidget::paintRequested, this, &PreviewWindow::paintPreview);
    connect(view_, &QPrintPreviewWidget::previewChanged, this, &PreviewWindow::pagesChanged);
    // The check skips values that already match the view; pagesChanged also blocks the box's
    // signals while it sets them.
    connect(pageBox_, &QSpinBox::valueChanged, this, [this](int p) {
        if (p != currentPage()) view_->setCurrentPage(p);
    });
    // activated fires on the user's choice only, not on the setCurrentIndex in showStepZoom.
    connect(zoom_, &QComboBox::activated, this, &PreviewWindow::zoomChosen);

    forms::ClientSizeTw(this, clientWidth, clientHeight);
}

PreviewWindow::~PreviewWindow() = default;

void PreviewWindow::setPages(const std::vector<Page>* pages) {
    pages_ = pages;
    // The preview paper follows the first page; with no pages the printer keeps the paper it had.
    if (pages_ && !pages_->empty()) printer_.setPageLayout(paperLayout(pages_->front()));
    printer_.setFullPage(true);
    // The widget asks for painting again, through paintPreview, over the new pages.
    view_->updatePreview();
    view_->setCurrentPage(1);
    pagesChanged();
}

// A null pages pointer counts as zero pages.
int PreviewWindow::pageCount() const { return pages_ ? static_cast<int>(pages_->size()) : 0; }

int PreviewWindow::currentPage() const { return view_->currentPage(); }

void PreviewWindow::goToPage(int page) {
    if (pageCount() == 0) return;
    // Out-of-range requests from the arrows land on the first or last page: 0 becomes 1, and
    // pageCount()+1 becomes pageCount().
    view_->setCurrentPage(std::clamp(page, 1, pageCount()));
    pagesChanged();
}

double PreviewWindow::zoomFactor() const { return view_->zoomFactor(); }

void PreviewWindow::paintPreview(QPrinter* printer) {
    if (!pages_) return;
    QPainter painter(printer);
    paintPages(&painter, printer, *pages_);
}

void PreviewWindow::pagesChanged() {
    // The page box needs a range of at least 1..1, so with no pages it reads "1 of 1" and every
    // arrow is disabled.
    const int n = std::max(1, pageCount());
    const int cur = std::clamp(currentPage(), 1, n);
    // Without the blocker, setValue would emit valueChanged and move the view.
    const QSignalBlocker block(pageBox_);
    pageBox_->setRange(1, n);
    pageBox_->setValue(cur);
    pageTotal_->setText(QStringLiteral(" of %1 ").arg(n));
    first_->setEnabled(cur > 1);
    prev_->setEnabled(cur > 1);
    next_->setEnabled(cur < n);
    last_->setEnabled(cur < n);
}

void PreviewWindow::showStepZoom() {
    // A step of + or - is no choice of the list: the box names the factor.
    zoom_->setPlaceholderText(QStringLiteral("%1%").arg(qRound(view_->zoomFactor() * 100)));
    // Index -1 shows the placeholder, that is the current factor, such as "125%".
    zoom_->setCurrentIndex(-1);
}

void PreviewWindow::zoomChosen(int index) {
    // Indices outside the list are ignored.
    if (index < 0 || index >= static_cast<int>(std::size(kZooms))) return;
    const double f = kZooms[index].factor;
    if (f == 0)
        view_->fitToWidth();
    else if (f < 0)
        view_->fitInView();
    else {
        view_->setZoomMode(QPrintPreviewWidget::CustomZoom);
        view_->setZoomFactor(f);
    }
}

void PreviewWindow::print() {
    if (pageCount() == 0) return;
    // A fresh printer each time, so the choices made in the dialog leave the preview's printer and
    // paper as they are.
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(paperLayout(pages_->front()));
    printer.setFullPage(true);
    printer.setDocName(windowTitle());
    QPrintDialog dialog(&printer, this);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    // The page numbers offered count the preview's pages; printTo limits them to the pages it
    // actually prints.
    dialog.setMinMax(1, pageCount());
    if (dialog.exec() != QDialog::Accepted) return;
    printTo(&printer);
}

void PreviewWindow::printTo(QPrinter* printer) {
    if (pageCount() == 0) return;
    printer->setFullPage(true);
    // Paper other than the preview's is laid out anew for its own size.
    const QRectF paper = printer->pageLayout().fullRect(QPageLayout::Point);
    const int w = twipsOf(paper.width()), h = twipsOf(paper.height());
    const Page& shown = pages_->front();
    const std::vector<Page>* pages = pages_;
    // A difference of up to 20 twips, one point, is taken as rounding and keeps the shown pages. A
    // larger one lays the rows out again on the new paper when a callback is set.
    if ((std::abs(w - shown.paperWidth) > 20 || std::abs(h - shown.paperHeight) > 20) && pagesForPaper)
        pages = &pagesForPaper(w, h);

    int from = 1, to = static_cast<int>(pages->size());
    // A range of 2 to 3 out of 5 prints pages 2 and 3. A toPage of 0 means to the end. A range
    // past the last page prints what there is, or nothing when it starts beyond the end.
    if (printer->printRange() == QPrinter::PageRange && printer->fromPage() > 0) {
        from = std::max(1, printer->fromPage());
        to = std::min(to, printer->toPage() > 0 ? printer->toPage() : to);
    }
    QPainter painter;
    // When the printer cannot start, a message is shown and nothing is printed.
    if (!painter.begin(printer)) {
        forms::ReportError(dataaccess::Error(
            QStringLiteral("Cannot print on the printer %1.").arg(printer->printerName()).toStdString()));
        return;
    }
    for (int p = from; p <= to; ++p) {
        // The printer stands on the first page; each later page asks for a new one.
        if (p > from) printer->newPage();
        paintPage(&painter, (*pages)[p - 1]);
    }
    painter.end();
}

void PreviewWindow::exportPdf() {
    if (pageCount() == 0) return;
    QString dir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Without a documents folder, the home folder is offered.
    if (dir.isEmpty()) dir = QDir::homePath();
    QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Export PDF"),
                                                QDir(dir).filePath(windowTitle() + QStringLiteral(".pdf")),
                                                QStringLiteral("PDF files (*.pdf)"));
    // An empty path means the dialog was cancelled.
    if (path.isEmpty()) return;
    // A name without a suffix gets ".pdf"; a name with another suffix is kept as typed.
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".pdf");
    exportPdfTo(path);
}

bool PreviewWindow::exportPdfTo(const QString& path) {
    try {
        // pages_ must be set; exportPdf checks this through pageCount.
        writePdf(*pages_, path);
        return true;
    } catch (const std::exception& e) {
        // Errors are shown to the user instead of thrown, so the caller learns only false.
        forms::ReportError(e);
        return false;
    }
}

}  // namespace banded
