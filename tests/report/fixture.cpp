/*
 * Builds in-memory shipment rows for the report tests and reads PDFs back by running poppler's
 * pdftotext and pdfinfo. Day::add fills each printed field from a shipment number, and Day::value
 * finds fields by name regardless of case. run starts a program, fails the test when it does not
 * finish cleanly, and returns its standard output. words, layoutText and pageCount parse that
 * output.
 */
#include "tests/report/fixture.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <algorithm>
#include <cctype>

namespace report_fixture {

namespace {
// The cast to unsigned char keeps std::tolower defined for bytes above 127.
std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}
}  // namespace

Day& Day::add(const std::string& number, std::size_t bags) {
    Shipment s;
    s.bags = bags;
    // kantung is "K" plus the number's last three characters, so "1234567" gives "K567". The
    // number needs at least three characters.
    s.fields = {
        {"No_Pengiriman", dataaccess::text(number)},
        {"Kantor_Asal", dataaccess::text("Wetankarsa")},
        {"Kantor_Tujuan", dataaccess::text("Bandung")},
        {"Tgl_Terima", dataaccess::Date{2026, 1, 2}},
        {"Nm_Penerima", dataaccess::text("Siti")},
        {"Alm_Tujuan", dataaccess::text("Jl Merdeka 1")},
        {"Berat", dataaccess::text("2")},
        {"Biaya", dataaccess::text("15000")},
        {"kantung", dataaccess::text("K" + number.substr(number.size() - 3))},
    };
    return add(std::move(s));
}

// A linear scan that compares lower-cased names. A field the row lacks gives an empty Value, and a
// parent out of range throws from at().
dataaccess::Value Day::value(std::size_t parent, const std::string& field) const {
    const std::string key = lower(field);
    for (const auto& [name, v] : rows_.at(parent).fields)
        if (lower(name) == key) return v;
    return {};
}

Day manyShipments(int n, int first) {
    Day d;
    // Numbers run first, first+1 and so on. With the default first they stay seven digits until n
    // passes 8999999.
    for (int i = 0; i < n; ++i) d.add(std::to_string(first + i));
    return d;
}

std::string run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    // Waits up to 60 seconds. On a timeout, crash or nonzero exit the expectation fails with the
    // program's stderr, but whatever stdout was read is still returned.
    const bool done = p.waitForFinished(60000);
    EXPECT_TRUE(done && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
        << program.toStdString() << ": " << p.readAllStandardError().toStdString();
    return p.readAllStandardOutput().toStdString();
}

std::vector<Word> words(const QString& pdf) {
    const QString xml = QString::fromStdString(run("pdftotext", {"-bbox", pdf, "-"}));
    // The alternation matches either a page tag or a word element. Captures 1 to 4 are the box
    // corners and capture 5 is the word.
    static const QRegularExpression pageRe(QStringLiteral("<page |<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" "
                                                          "xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    std::vector<Word> out;
    int page = 0;
    for (auto it = pageRe.globalMatch(xml); it.hasNext();) {
        const auto m = it.next();
        // Each page tag advances the counter, so the words that follow carry a page number from 1.
        if (m.captured(0).startsWith(QStringLiteral("<page"))) {
            ++page;
            continue;
        }
        QString text = m.captured(5);
        // Only &amp; is turned back into its character; any other entity stays as written.
        text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        out.push_back({page, text.toStdString(), m.captured(1).toDouble(), m.captured(2).toDouble(),
                       m.captured(3).toDouble(), m.captured(4).toDouble()});
    }
    return out;
}

std::string layoutText(const QString& pdf, int page) {
    QStringList args{QStringLiteral("-layout")};
    // -f and -l limit the output to that one page; zero or a negative page gives the whole
    // document.
    if (page > 0) args << "-f" << QString::number(page) << "-l" << QString::number(page);
    args << pdf << "-";
    return run("pdftotext", args);
}

int pageCount(const QString& pdf) {
    const QString info = QString::fromStdString(run("pdfinfo", {pdf}));
    static const QRegularExpression re(QStringLiteral("Pages:\\s+(\\d+)"));
    const auto m = re.match(info);
    // Gives -1 when pdfinfo prints no Pages line.
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

}  // namespace report_fixture
