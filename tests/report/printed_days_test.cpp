// Days of shipments stored in a master.mdb, asked for through each dialog's
// "&Cetak", read by the report connection and exported from the preview to
// PDF: the pages the shipments need, each holding shipments, every shipment
// once; and each dialog showing its own layout.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <map>
#include <sstream>

#include "reports/frmP4.h"
#include "reports/frmPp8.h"
#include "reports/layouts.h"
#include "tests/report/fixture.h"
#include "tests/support/support.h"

using namespace testing_support;

namespace {

// Must match the '2026-03-04' written into the SQL of `storeDay`; change both together.
const QDate kDay(2026, 3, 4);

enum class Dialog { P4, Pp8 };

// `report` stays nullptr when the dialog produced no report object.
struct Printed {
    std::vector<std::string> pages;  // the text of each page
    banded::DataReport* report = nullptr;
};

// n shipments of kDay with one bag row each, and one of the day before that
// must never print.
void storeDay(const TempDb& db, int n) {
    // The day before, stored in every case, even when n is 0; its number X000000 must never print.
    db.addShipment("X000000", "2026-03-03");
    db.addBag("X000000", "KX");
    // With n of 0 the picked day has no shipments, and the print shows only the headings.
    if (n == 0) return;
    // A recursive query counts i from 1 to n and stores shipments P000001 to P00000n of kDay, then
    // gives each one a bag row 'K' plus its rowid. With n of 3 it stores P000001, P000002 and
    // P000003.
    db.exec("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM k WHERE i<" + std::to_string(n) +
            ") INSERT INTO data(No_Pengiriman, Kantor_Asal, Tgl_Terima) SELECT printf('P%06d', i), 'Wetankarsa', "
            "'2026-03-04' FROM k; INSERT INTO pp8 SELECT No_Pengiriman, 'K' || rowid FROM data WHERE "
            "Tgl_Terima='2026-03-04';");
}

// Splits the extracted text at form feeds, one piece per page.
std::vector<std::string> splitPages(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream in(text);
    std::string page;
    while (std::getline(in, page, '\f')) out.push_back(page);
    // Drops a last piece that holds only spaces or newlines. For example, "a\fb\f\n" yields "a",
    // "b" and "\n", and the "\n" is dropped.
    if (!out.empty() && out.back().find_first_not_of(" \n") == std::string::npos) out.pop_back();
    return out;
}

class PrintedDay : public ::testing::Test {
protected:
    // `db` is declared before `app`, so its folder exists when `app` is built.
    PrintedDay() : app(db.folder()) {
        reports::ProvideReports(app);
        msgs.attach(app);
        main.setWindowTitle("main window");
        app.forms().setMainWindow(&main);
        main.show();
        pump();
    }
    // Unloads every loaded form so that no dialog or preview outlives the test.
    ~PrintedDay() override {
        for (forms::Form* f : app.forms().loaded()) f->Unload();
        pump();
    }

    // Opens the dialog owned by the main window, picks kDay, clicks "&Cetak", and takes the report
    // object for that dialog's layout.
    Printed print(Dialog d) {
        Printed out;
        if (d == Dialog::P4) {
            auto* w = app.forms().Show<frmP4>(&main);
            w->dtTanggal->setValue(kDay);
            click(w->cmdCetak);
            out.report = app.find<reports::drAntarPos>();
        } else {
            auto* w = app.forms().Show<frmPp8>(&main);
            w->dtTanggal->setValue(kDay);
            click(w->cmdCetak);
            out.report = app.find<reports::drpp8>();
        }
        EXPECT_EQ(msgs.count(), 0u) << msgs.prompts();
        // Records a non-fatal failure and returns with no pages, so the cases that follow still
        // run.
        if (!out.report || !out.report->preview()) {
            ADD_FAILURE() << "no preview";
            return out;
        }
        // Each call overwrites the same file.
        const QString pdf = dir.filePath(QStringLiteral("day.pdf"));
        EXPECT_TRUE(out.report->preview()->exportPdfTo(pdf));
        out.pages = splitPages(report_fixture::layoutText(pdf));
        // The split pages must match the PDF's own page count, or a page break was lost or added.
        EXPECT_EQ(static_cast<int>(out.pages.size()), report_fixture::pageCount(pdf));
        return out;
    }

    TempDb db;
    MsgBoxRecorder msgs;
    forms::AppContext app;
    QWidget main;
    QTemporaryDir dir;
};

struct DayCase {
    Dialog dialog;
    int shipments;
    int pages;
};

// Worked from the capacities below: 300 delivery lines need 30 + 34 × 8 = 302 ≥ 300, while 268
// would fall short, so 9 pages. 74 PP-8 lines fill 35 + 39 exactly, so 2 pages. 0 lines still give
// one page of headings.
TEST_F(PrintedDay, PagesHoldEveryShipmentOnceAndNoPageIsWithoutOne) {
    // The delivery list holds 30 lines on its first page and 34 on each
    // other; the PP-8 list 35 and 39.
    const DayCase cases[] = {
        {Dialog::P4, 0, 1},   {Dialog::P4, 1, 1},   {Dialog::P4, 29, 1},  {Dialog::P4, 30, 1},
        {Dialog::P4, 31, 2},  {Dialog::P4, 35, 2},  {Dialog::P4, 36, 2},  {Dialog::P4, 64, 2},
        {Dialog::P4, 300, 9}, {Dialog::Pp8, 34, 1}, {Dialog::Pp8, 35, 1}, {Dialog::Pp8, 36, 2},
        {Dialog::Pp8, 74, 2},
    };
    for (const DayCase& c : cases) {
        SCOPED_TRACE((c.dialog == Dialog::P4 ? "delivery list, " : "PP-8 list, ") + std::to_string(c.shipments));
        // Clears both tables; `storeDay` stores the day-before row again on each pass.
        db.exec("DELETE FROM data; DELETE FROM pp8;");
        storeDay(db, c.shipments);
        const Printed printed = print(c.dialog);
        EXPECT_EQ(static_cast<int>(printed.pages.size()), c.pages);
        std::map<std::string, int> seen;
        for (std::size_t p = 0; p < printed.pages.size(); ++p) {
            const std::string& page = printed.pages[p];
            int onPage = 0;
            // Counts every 'P' followed by six digits as a shipment number; words such as "Paket"
            // fail the digit check.
            for (std::size_t at = page.find('P'); at != std::string::npos; at = page.find('P', at + 1)) {
                const std::string word = page.substr(at, 7);
                if (word.size() == 7 && word.find_first_not_of("0123456789", 1) == std::string::npos) {
                    ++seen[word];
                    ++onPage;
                }
            }
            EXPECT_NE(page.find("Kantor Asal"), std::string::npos) << "headings on page " << p + 1;
            // An empty day's single page holds no shipment, so the rule is skipped there.
            if (c.shipments > 0) {
                EXPECT_GT(onPage, 0) << "page " << p + 1 << " holds no shipment";
            }
            EXPECT_EQ(page.find("X000000"), std::string::npos) << "a shipment of another day";
        }
        // The number of distinct shipment numbers seen must equal the number stored, and each may
        // appear only once.
        EXPECT_EQ(static_cast<int>(seen.size()), c.shipments);
        for (const auto& [number, times] : seen) EXPECT_EQ(times, 1) << number;
    }
}

// Each dialog shows its own layout: its title in the report header and its
// own column headings, left to right.
TEST_F(PrintedDay, EachDialogShowsItsOwnLayout) {
    storeDay(db, 2);
    // Each case holds the layout's title, a piece of the other layout's title that must be absent,
    // and its headings in left-to-right order.
    const struct {
        Dialog dialog;
        const char* title;
        const char* other;
        std::vector<std::string> headings;
    } cases[] = {
        {Dialog::P4, "DAFTAR ANTARAN KIRIMAN PAKET", "LAPORAN PENERIMAAN",
         {"Kantor Asal", "No Paket", "Kantor Tujuan", "Tgl Terima", "Biaya", "Berat Paket", "No kantung"}},
        {Dialog::Pp8, "LAPORAN PENERIMAAN DAN PENYERAHAN PAKET POS", "DAFTAR ANTARAN",
         {"Kantor Asal", "No Pengiriman", "Nama Penerima", "Alamat Tujuan", "Kantor Tujuan", "No Kantung"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        const Printed printed = print(c.dialog);
        ASSERT_EQ(printed.pages.size(), 1u);
        const std::string& page = printed.pages[0];
        EXPECT_NE(page.find(c.title), std::string::npos) << page;
        EXPECT_EQ(page.find(c.other), std::string::npos) << page;

        std::vector<std::string> headings;
        // Collects the Label texts whose top lies inside a PageHeader band of the first page, in
        // the order of the page's boxes.
        for (const auto& b : printed.report->pages().at(0).boxes)
            if (b.control->kind == banded::Control::Kind::Label &&
                std::find_if(printed.report->pages()[0].bands.begin(), printed.report->pages()[0].bands.end(),
                             [&](const banded::PlacedBand& band) {
                                 return band.section->kind == banded::SectionKind::PageHeader &&
                                        b.box.top >= band.top && b.box.top < band.top + band.section->height;
                             }) != printed.report->pages()[0].bands.end())
                headings.push_back(b.text.toStdString());
        EXPECT_EQ(headings, c.headings);
        // Each search starts past the previous heading, so the headings must also appear in this
        // order in the PDF text.
        std::size_t at = 0;
        for (const std::string& h : c.headings) {
            const std::size_t found = page.find(h, at);
            EXPECT_NE(found, std::string::npos) << h;
            if (found != std::string::npos) at = found + h.size();
        }
    }
}

}  // namespace
