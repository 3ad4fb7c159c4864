// Painting of laid-out pages on any paint device: the screen's preview, a
// printer, a PDF file. The same code draws all three.
#pragma once

#include <QFont>
#include <QPageLayout>
#include <QString>
#include <vector>

#include "platform/report/paginate.h"

class QPagedPaintDevice;
class QPainter;

namespace banded {

// The Qt font of a layout font, sized in twips (the painting coordinates).
QFont twipsFont(const FontSpec& fs);

// Paints one page with the paper's top-left corner at the painter's origin,
// mapping twips to the device's units through the painter's transform (on
// top of whatever transform the caller set, e.g. a zoom). The painter's
// state is left as it was found.
void paintPage(QPainter* painter, const Page& page);

// Paints every page on a paged device, a new page for each one after the
// first. The device must start at the paper's corner (full page, no margins).
void paintPages(QPainter* painter, QPagedPaintDevice* device, const std::vector<Page>& pages);

// The paper of the pages as a full-page layout without margins.
QPageLayout paperLayout(const Page& page);

// Writes the pages to a PDF file; throws dataaccess::Error with the file's name
// when it cannot be written (an incomplete file is removed).
void writePdf(const std::vector<Page>& pages, const QString& path);

}  // namespace banded
