/*
 * Paints pages from paginate on any QPainter, with twips as the units. paintPage scales twips to
 * the device's logical dots and then draws each placed box: images stretched to their box, text on
 * one line cut at the box's right edge. paintPages and writePdf add paging and the PDF file around
 * it. twipsFont sizes fonts in pixels equal to twips, so text matches the boxes on every device.
 */
#include "platform/report/paint.h"

#include <QFile>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <cmath>
#include <deque>

#include "platform/data/value.h"

namespace banded {

namespace {

constexpr double kTwipsPerInch = 1440.0;

// Fonts of one painting, made and measured once per layout font.
class FontCache {
public:
    // fs points at the layout's own FontSpec, from which the font and its metrics are made.
    struct Entry {
        const FontSpec* fs;
        QFont font;
        QFontMetricsF metrics;
    };
    const Entry& get(const FontSpec* fs) {
        for (const Entry& e : entries_)
            if (e.fs == fs || *e.fs == *fs) return e;
        QFont f = twipsFont(*fs);
        entries_.push_back({fs, f, QFontMetricsF(f)});
        return entries_.back();
    }

private:
    // A deque keeps references to earlier entries valid as later ones are added.
    std::deque<Entry> entries_;
};

// The part of a one-line text that shows in a box of this width: every
// character that begins inside the box (the last may be cut at its edge).
QString visiblePart(const QString& text, const QFontMetricsF& fm, double width) {
    if (fm.horizontalAdvance(text) <= width) return text;
    // A binary search over the width of the first lo and hi characters, keeping the invariant
    // shown.
    qsizetype lo = 0, hi = text.size();  // advance(left(lo)) < width <= advance(left(hi))
    while (hi - lo > 1) {
        const qsizetype mid = (lo + hi) / 2;
        if (fm.horizontalAdvance(text.left(mid)) < width)
            lo = mid;
        else
            hi = mid;
    }
    // Example: width 100 and characters 30 wide. lo ends at 3 (90 < 100) and hi at 4, so 4
    // characters are kept, the fourth cut at the edge.
    qsizetype n = lo + 1;  // the character starting at advance(left(lo)) < width
    // Ending on a high surrogate would split a pair, so its low half is taken too.
    if (n < text.size() && text.at(n - 1).isHighSurrogate()) ++n;
    return text.left(n);
}

void paintText(QPainter* p, const PlacedBox& b, FontCache& fonts) {
    if (b.text.isEmpty() || !b.font) return;
    const FontCache::Entry& f = fonts.get(b.font);
    const QRectF r(b.box.left, b.box.top, b.box.width, b.box.height);
    const QString shown = visiblePart(b.text, f.metrics, r.width());
    // A clip costs a save and a restore, so it is set only when the text or the line height goes
    // past the box.
    const bool clip = shown.size() < b.text.size() || f.metrics.height() > r.height() ||
                      f.metrics.horizontalAdvance(shown) > r.width();
    if (p->font() != f.font) p->setFont(f.font);
    if (clip) {
        p->save();
        p->setClipRect(r, Qt::IntersectClip);
    }
    // TextDontClip, since clipping is set above only where it is needed.
    p->drawText(r, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip, shown);
    if (clip) p->restore();
}

}  // namespace

QFont twipsFont(const FontSpec& fs) {
    installFontSubstitutes();
    QFont f(fs.family);
    // The painting units are twips and a point is 20 twips, so 8.25 points gives a pixel size of
    // 165; tiny sizes are held at 1.
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(fs.points * 20.0))));
    // The layout's 100..900 scale is the one QFont::Weight uses.
    f.setWeight(static_cast<QFont::Weight>(fs.weight));
    // Outline metrics, so that the page measures the same on every device.
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(true);
    return f;
}

void paintPage(QPainter* painter, const Page& page) {
    painter->save();
    const QPaintDevice* dev = painter->device();
    // At 1200 dpi one twip is 1200/1440, about 0.83 device dots.
    painter->scale(dev->logicalDpiX() / kTwipsPerInch, dev->logicalDpiY() / kTwipsPerInch);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter->setRenderHint(QPainter::TextAntialiasing, true);
    painter->setPen(Qt::black);
    painter->setBrush(Qt::NoBrush);
    FontCache fonts;
    for (const PlacedBox& b : page.boxes) {
        switch (b.control->kind) {
            case Control::Kind::Image:
                if (!b.control->image.isNull())
                    painter->drawImage(QRectF(b.box.left, b.box.top, b.box.width, b.box.height),
                                       b.control->image);
                break;
            case Control::Kind::Label:
            case Control::Kind::TextBox:
                paintText(painter, b, fonts);
                break;
        }
    }
    painter->restore();
}

void paintPages(QPainter* painter, QPagedPaintDevice* device, const std::vector<Page>& pages) {
    for (std::size_t i = 0; i < pages.size(); ++i) {
        // The device already stands on the first page, so only later pages call newPage.
        if (i > 0) device->newPage();
        paintPage(painter, pages[i]);
    }
}

QPageLayout paperLayout(const Page& page) {
    // Twips divided by 20 give points: A4's 11906 by 16838 becomes 595.3 by 841.9, which
    // FuzzyMatch may snap to the standard size.
    const QSizeF points(page.paperWidth / 20.0, page.paperHeight / 20.0);
    QPageSize size(points, QPageSize::Point, QString(), QPageSize::FuzzyMatch);
    return QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Point);
}

void writePdf(const std::vector<Page>& pages, const QString& path) {
    auto fail = [&](const QString& why) {
        return dataaccess::Error(
            QStringLiteral("Cannot write the PDF file %1: %2").arg(path, why).toStdString());
    };
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw fail(file.errorString());
    {
        QPdfWriter writer(&file);
        writer.setCreator(QStringLiteral("prjTarvo"));
        writer.setResolution(1200);
        // Every page is written on the first page's paper.
        if (!pages.empty()) writer.setPageLayout(paperLayout(pages.front()));
        QPainter painter;
        if (!painter.begin(&writer)) {
            file.close();
            file.remove();
            throw fail(QStringLiteral("the PDF could not be started"));
        }
        paintPages(&painter, &writer, pages);
        painter.end();
    }
    const bool ok = file.flush() && file.error() == QFileDevice::NoError;
    const QString why = file.errorString();
    file.close();
    if (!ok || file.error() != QFileDevice::NoError) {
        file.remove();
        throw fail(why);
    }
}

}  // namespace banded
