// The preview window of each layout: opened on the first showing, kept and
// brought to the front with the new rows on the next, printing and export.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <string>

#include "platform/forms/controls.h"
#include "reports/layouts.h"
#include "tests/report/fixture.h"
#include "tests/support/support.h"

using report_fixture::Day;
using testing_support::pump;

namespace {

// One parameter row per layout: the function that shows it, a lookup for its report object, the
// window size it must open at, and how many shipments it takes to fill three pages.
struct Kind {
    const char* name;
    // Both `report_fixture::Day` values and `report_fixture::Unreadable{}` are passed here, so
    // each must convert to a `banded::RowSource`.
    void (*show)(forms::AppContext&, const banded::RowSource&);
    // Returns nullptr until the layout has been shown once in this `app`; the first test checks
    // that before showing.
    banded::DataReport* (*find)(forms::AppContext&);
    // Stored in the layout's own units and passed through `forms::Px` before being compared with
    // `w->size()`.
    int clientWidth, clientHeight;
    // By the line counts stated in the printed-days test (30 on the first page, 34 on each later
    // one), 70 rows pass the 64 that two pages hold and stay under 98; for drpp8 (35 and 39) 80
    // passes 74.
    int threePages;  // shipments that fill three pages
};

// Capture-less lambdas convert to the plain function pointers that `Kind::find` needs.
const Kind kKinds[] = {
    {"drAntarPos", reports::ShowDrAntarPos,
     [](forms::AppContext& a) -> banded::DataReport* { return a.find<reports::drAntarPos>(); }, 10755, 4890, 70},
    {"drpp8", reports::ShowDrpp8,
     [](forms::AppContext& a) -> banded::DataReport* { return a.find<reports::drpp8>(); }, 9975, 5520, 80},
};

// gtest uses this overload to print a parameter in failure messages, so only the layout name
// appears there.
void PrintTo(const Kind& k, std::ostream* os) { *os << k.name; }

class Preview : public ::testing::TestWithParam<Kind> {
protected:
    // Runs after both members are built, since members are initialised before the constructor
    // body.
    Preview() { reports::ProvideReports(app); }
    QTemporaryDir dir;
    // Declared after `dir` so that `dir.path()` exists when `app` is built; swapping the two would
    // pass the path of an unconstructed directory.
    forms::AppContext app{dir.path()};
};

TEST_P(Preview, OpensModelessWithoutOwnerAtItsSize) {
    const Kind& k = GetParam();
    EXPECT_EQ(k.find(app), nullptr);  // nothing before the first showing
    k.show(app, report_fixture::manyShipments(3));
    banded::DataReport* rep = k.find(app);
    ASSERT_NE(rep, nullptr);
    banded::PreviewWindow* w = rep->preview();
    ASSERT_NE(w, nullptr);
    // Lets pending events run so the window is shown and sized before it is checked.
    pump();
    EXPECT_EQ(w->windowTitle(), "DataReport1");
    EXPECT_TRUE(w->isWindow());
    EXPECT_EQ(w->parentWidget(), nullptr);
    EXPECT_EQ(w->windowModality(), Qt::NonModal);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->size(), QSize(forms::Px(k.clientWidth), forms::Px(k.clientHeight)));
    // Three shipments fit on one page; the window's count and its view's count must agree.
    EXPECT_EQ(w->pageCount(), 1);
    EXPECT_EQ(w->view()->pageCount(), 1);
}

TEST_P(Preview, NextShowingLaysOutTheNewRowsInTheOpenWindow) {
    const Kind& k = GetParam();
    k.show(app, report_fixture::manyShipments(3));
    banded::DataReport* rep = k.find(app);
    banded::PreviewWindow* w = rep->preview();
    // Going to page 1 here lets the later check confirm that a relayout to three pages leaves the
    // viewer on page 1.
    w->goToPage(1);

    // A second window takes activation, so the final check proves that the next showing raises the
    // preview.
    QWidget other;
    other.show();
    other.activateWindow();
    pump(50);
    // The second argument shows up as a box text on the new first page, which the loop below looks
    // for.
    k.show(app, report_fixture::manyShipments(k.threePages, 5000001));
    pump(50);
    EXPECT_EQ(k.find(app), rep);  // the same report object for the run
    EXPECT_EQ(rep->preview(), w);
    EXPECT_EQ(w->pageCount(), 3);
    EXPECT_EQ(w->view()->pageCount(), 3);
    EXPECT_EQ(w->currentPage(), 1);
    bool newRows = false;
    // Scans the first laid-out page for a box whose text is the first new shipment's number.
    for (const auto& b : rep->pages()[0].boxes) newRows = newRows || b.text == "5000001";
    EXPECT_TRUE(newRows);
    EXPECT_EQ(QApplication::activeWindow(), w);

    // A day without shipments: the headers alone, on one page.
    k.show(app, Day{});
    EXPECT_EQ(w->pageCount(), 1);
    // Row values are laid out in TextBox controls, so any such box would mean rows were kept from
    // the earlier showing.
    for (const auto& b : rep->pages()[0].boxes) EXPECT_NE(b.control->kind, banded::Control::Kind::TextBox);
}

TEST_P(Preview, ClosedOrMinimisedPreviewComesBack) {
    const Kind& k = GetParam();
    k.show(app, report_fixture::manyShipments(2));
    banded::DataReport* rep = k.find(app);
    // Minimise first, so the next showing has to restore the window and not only raise it.
    rep->preview()->showMinimized();
    pump(20);
    k.show(app, report_fixture::manyShipments(2));
    EXPECT_FALSE(rep->preview()->isMinimized());
    EXPECT_TRUE(rep->preview()->isVisible());

    // Closing drops the report's pointer to its window, so `preview()` turns null and the next
    // showing builds a new window at the initial size.
    rep->preview()->close();
    pump(20);
    EXPECT_EQ(rep->preview(), nullptr);
    k.show(app, report_fixture::manyShipments(4));
    ASSERT_NE(rep->preview(), nullptr);
    EXPECT_TRUE(rep->preview()->isVisible());
    EXPECT_EQ(rep->preview()->size(), QSize(forms::Px(k.clientWidth), forms::Px(k.clientHeight)));
}

// Rows that cannot be read leave the preview as it was; the caller reports.
TEST_P(Preview, FailedShowingKeepsThePreview) {
    const Kind& k = GetParam();
    k.show(app, report_fixture::manyShipments(k.threePages));
    // `Unreadable` makes the showing throw `dataaccess::Error`; `EXPECT_THROW` catches it.
    EXPECT_THROW(k.show(app, report_fixture::Unreadable{}), dataaccess::Error);
    // Still the three pages of the earlier showing.
    EXPECT_EQ(k.find(app)->preview()->pageCount(), 3);
    // The report's own page list is not replaced either.
    EXPECT_EQ(k.find(app)->pages().size(), 3u);
}

TEST_P(Preview, PagingAndZoom) {
    const Kind& k = GetParam();
    k.show(app, report_fixture::manyShipments(k.threePages));
    banded::PreviewWindow* w = k.find(app)->preview();
    pump(20);
    w->goToPage(3);
    EXPECT_EQ(w->currentPage(), 3);
    // Page 9 is past the last page, so the viewer stays on page 3.
    w->goToPage(9);
    EXPECT_EQ(w->currentPage(), 3);
    w->goToPage(2);
    EXPECT_EQ(w->currentPage(), 2);

    // The zoom box is found by its object name "zoom".
    auto* zoom = w->findChild<QComboBox*>("zoom");
    ASSERT_NE(zoom, nullptr);
    const int hundred = zoom->findText("100%");
    ASSERT_GE(hundred, 0);
    zoom->setCurrentIndex(hundred);
    // `setCurrentIndex` alone does not emit `activated`, which Qt only emits on user choice, so it
    // is emitted by hand to run the preview's handler.
    emit zoom->activated(hundred);
    EXPECT_DOUBLE_EQ(w->zoomFactor(), 1.0);

    // A step of "+" is no preset: the box names the factor it reached.
    QAction* plus = nullptr;
    // Looks the "+" action up by its text; if several match, the last one wins.
    for (QAction* a : w->findChildren<QAction*>())
        if (a->text() == "+") plus = a;
    ASSERT_NE(plus, nullptr);
    plus->trigger();
    EXPECT_GT(w->zoomFactor(), 1.0);
    // Index -1 means no preset is selected, and the placeholder shows the rounded percent: a
    // factor of 1.25 gives qRound(125.0), shown as "125%".
    EXPECT_EQ(zoom->currentIndex(), -1);
    EXPECT_EQ(zoom->placeholderText(), QString("%1%").arg(qRound(w->zoomFactor() * 100)));
}

// The paging keys page, wherever the focus is in the preview (the zoom box
// has it at opening); at the first and last page they do nothing, and they
// never change the zoom.
TEST_P(Preview, PagingKeysPageAndLeaveTheZoom) {
    const Kind& k = GetParam();
    k.show(app, report_fixture::manyShipments(k.threePages));
    banded::PreviewWindow* w = k.find(app)->preview();
    // The window must be active before keys are sent, or the key clicks would not reach it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    auto* zoom = w->findChild<QComboBox*>("zoom");
    zoom->setFocus();
    pump(20);
    // Records the zoom before any key is sent, so each press can be checked against it.
    const double factor = w->zoomFactor();
    const int zoomIndex = zoom->currentIndex();
    // Each case gives a key and its modifiers, the page it starts from, and the page expected
    // after the press. PageDown on 3, PageUp on 1, Ctrl+End on 3 and Ctrl+Home on 1 are the ends
    // where nothing may move.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        int from, to;
    } cases[] = {
        {Qt::Key_PageDown, {}, 3, 3}, {Qt::Key_PageUp, {}, 1, 1},     {Qt::Key_PageDown, {}, 1, 2},
        {Qt::Key_PageUp, {}, 3, 2},   {Qt::Key_End, Qt::ControlModifier, 3, 3}, {Qt::Key_Home, Qt::ControlModifier, 1, 1},
    };
    for (const auto& c : cases) {
        // Labels each failure with the key's text and the starting page.
        SCOPED_TRACE(QKeySequence(c.key | c.mods).toString().toStdString() + " on page " + std::to_string(c.from));
        w->goToPage(c.from);
        // Each case runs twice: with focus in the zoom box, then in the child named "page".
        for (QWidget* focus : {static_cast<QWidget*>(zoom), w->findChild<QWidget*>("page")}) {
            // Set again inside the loop because the first pass may have moved the page.
            w->goToPage(c.from);
            focus->setFocus();
            pump();
            // The key goes to whichever widget actually took focus.
            QTest::keyClick(QApplication::focusWidget(), c.key, c.mods);
            pump(20);
            // The object name of the focused widget tells which of the two passes failed.
            EXPECT_EQ(w->currentPage(), c.to) << focus->objectName().toStdString();
            EXPECT_DOUBLE_EQ(w->zoomFactor(), factor);
            EXPECT_EQ(zoom->currentIndex(), zoomIndex);
        }
    }
}

TEST_P(Preview, ExportAndPrint) {
    const Kind& k = GetParam();
    const Day day = report_fixture::manyShipments(k.threePages);
    k.show(app, day);
    banded::PreviewWindow* w = k.find(app)->preview();
    // drpp8 carries the PP-8 title; every other layout carries the delivery-list title.
    const QString title = QString::fromStdString(std::string(k.name) == "drpp8"
                                                     ? "LAPORAN PENERIMAAN DAN PENYERAHAN PAKET POS"
                                                     : "DAFTAR ANTARAN KIRIMAN PAKET");

    const QString exported = dir.filePath("export.pdf");
    ASSERT_TRUE(w->exportPdfTo(exported));
    // All three preview pages are exported.
    EXPECT_EQ(report_fixture::pageCount(exported), 3);
    // The title is in the report header, so it is looked for on the first page.
    EXPECT_NE(report_fixture::layoutText(exported, 1).find(title.toStdString()), std::string::npos);

    {
        // The recorder collects message boxes only while this block is open.
        testing_support::MsgBoxRecorder boxes(app);
        // The "missing" subfolder is never created, so the export cannot write there.
        const QString bad = dir.filePath("missing/export.pdf");
        EXPECT_FALSE(w->exportPdfTo(bad));
        ASSERT_EQ(boxes.count(), 1u);
        // On failure, every recorded prompt is printed.
        EXPECT_TRUE(boxes.last().prompt.contains(bad)) << boxes.prompts();
        EXPECT_EQ(boxes.last().icon(), forms::vbCritical);
    }

    // A page range of the preview's paper.
    QPrinter printer(QPrinter::HighResolution);
    // Prints to a PDF file so the result can be counted and read back.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("printed.pdf"));
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPrintRange(QPrinter::PageRange);
    // Pages 2 to 3 give two pages. The first printed page is preview page 2, so it has no
    // report-header title but does carry the page headings.
    printer.setFromTo(2, 3);
    w->printTo(&printer);
    const QString printed = dir.filePath("printed.pdf");
    EXPECT_EQ(report_fixture::pageCount(printed), 2);
    EXPECT_EQ(report_fixture::layoutText(printed, 1).find(title.toStdString()), std::string::npos);
    EXPECT_NE(report_fixture::layoutText(printed, 1).find("Kantor Asal"), std::string::npos);

    // Smaller paper is laid out anew for its own size: more pages, each
    // with its headings, every shipment once.
    QPrinter a5(QPrinter::HighResolution);
    a5.setOutputFormat(QPrinter::PdfFormat);
    a5.setOutputFileName(dir.filePath("a5.pdf"));
    a5.setPageSize(QPageSize(QPageSize::A5));
    // With no range set, the whole report is printed on A5.
    w->printTo(&a5);
    const QString small = dir.filePath("a5.pdf");
    const int pages = report_fixture::pageCount(small);
    EXPECT_GT(pages, 3);
    // The `pdfinfo` output must name the A5 page size.
    EXPECT_NE(report_fixture::run("pdfinfo", {small}).find("(A5)"), std::string::npos);
    const std::string all = report_fixture::layoutText(small);
    // Every shipment number of the day must appear somewhere in the A5 text.
    for (std::size_t r = 0; r < day.parentCount(); ++r)
        EXPECT_NE(all.find(std::get<std::string>(day.value(r, "No_Pengiriman"))), std::string::npos);
    // Every A5 page repeats the column headings.
    for (int p = 1; p <= pages; ++p)
        EXPECT_NE(report_fixture::layoutText(small, p).find("Kantor Asal"), std::string::npos) << p;
    // The preview itself keeps its A4 pages.
    EXPECT_EQ(w->pageCount(), 3);
}

// The name generator makes test names end in the layout name, e.g.
// "Both/Preview.PagingAndZoom/drpp8".
INSTANTIATE_TEST_SUITE_P(Both, Preview, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Previews, EachLayoutHasItsOwnWindow) {
    QTemporaryDir dir;
    forms::AppContext app(dir.path());
    reports::ProvideReports(app);
    reports::ShowDrAntarPos(app, report_fixture::manyShipments(2));
    reports::ShowDrpp8(app, report_fixture::manyShipments(2));
    auto* a = app.find<reports::drAntarPos>()->preview();
    auto* b = app.find<reports::drpp8>()->preview();
    // Both must be non-null before they are compared, or the comparison could pass on two nulls.
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_TRUE(a->isVisible());
    EXPECT_TRUE(b->isVisible());
}

}  // namespace
