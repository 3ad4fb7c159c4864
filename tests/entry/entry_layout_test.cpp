// The entry window's arrangement: every caption readable, every control
// inside its panel. With TARVO_SCREENSHOT set to a file name the window is
// also saved as a picture there, for a look by eye.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QHeaderView>
#include <QTest>
#include <algorithm>
#include <cstdlib>

#include "register/connections_service.h"
#include "platform/forms/controls.h"
#include "register/entry/frmData.h"
#include "tests/entry/fixture.h"
#include "tests/support/support.h"

namespace entry_tests {
namespace {

class EntryLayout : public EntryWindow {};

TEST_F(EntryLayout, TidyOverAFewRows) {
    // Three shipments, so the grid lays out with several rows of data.
    db.addShipment("1034001", "2026-01-02",
                   {{1, "L1"}, {2, "Wetankarsa"}, {3, "Bandung"}, {5, "Ani"}, {15, "Kilat"}, {16, "2"}, {17, "43900"}});
    db.addShipment("2350002", "2026-01-03", {{1, "L2"}, {3, "Surabaya"}, {15, "Biasa"}, {16, "4"}, {17, "15600"}});
    db.addShipment("2350003", "2026-01-04", {{1, "L3"}, {3, "Medan"}, {15, "Optima"}, {16, "35"}, {17, "64000"}});
    ASSERT_TRUE(open());
    testing_support::pump(100);

    // Direct children report geometry in this same coordinate system, so the containment checks
    // compare like with like.
    const QRect client = w->rect();
    const QList<QLabel*> panels{w->Label1, w->Label3, w->Label4, w->Label5, w->Label6};
    for (QLabel* p : panels) EXPECT_TRUE(client.contains(p->geometry())) << p->objectName().toStdString();
    // Panels tile the area above the grid without overlapping.
    for (QLabel* a : panels)
        for (QLabel* b : panels)
            if (a != b) {
                // Every ordered pair is checked, so each overlap is reported twice, once from each
                // side.
                EXPECT_FALSE(a->geometry().intersects(b->geometry()))
                    << a->objectName().toStdString() << " " << b->objectName().toStdString();
            }
    EXPECT_EQ(w->Label3->height(), w->Label4->height());
    EXPECT_LT(w->Label3->width(), w->Label4->width());
    EXPECT_EQ(w->Label5->height(), w->Label6->height());
    // The grid must reach the window's bottom edge and span its full width.
    EXPECT_EQ(w->DataGrid1->geometry().bottom(), client.bottom());
    EXPECT_EQ(w->DataGrid1->width(), client.width());

    // Every caption and control lies within one panel (the grid excepted).
    const auto panelOf = [&](QWidget* c) -> QLabel* {
        for (QLabel* p : panels)
            if (p->geometry().contains(c->geometry().center())) return p;
        return nullptr;
    };
    // Direct children only. The grid and the panels themselves are skipped. Every other control
    // must have its centre in some panel and then lie wholly inside that panel.
    for (QWidget* c : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (c == w->DataGrid1 || std::find(panels.begin(), panels.end(), c) != panels.end()) continue;
        QLabel* p = panelOf(c);
        ASSERT_TRUE(p) << c->objectName().toStdString();
        EXPECT_TRUE(p->geometry().contains(c->geometry())) << c->objectName().toStdString();
    }

    // Each caption in its place, in twips, beside the box it names.
    struct Place {
        QLabel* caption;
        const char* text;
        int left, top, width, height;
    };
    // Each position is given in twips, and each coordinate is converted separately with forms::Px.
    // The comparison is exact rectangle equality, so a one-pixel drift fails.
    const Place places[] = {
        {w->lblJenisPaket, "Jenis Paket", 2400, 210, 1560, 285},
        {w->lblNoPengiriman, "No. Pengiriman", 2400, 690, 1560, 285},
        {w->lblNoLoket, "No. Loket", 2400, 1170, 1560, 285},
        {w->lblKantorAsal, "Kantor Asal", 5400, 210, 1440, 285},
        {w->lblKantorTujuan, "Kantor Tujuan", 5400, 690, 1440, 285},
        {w->lblTanggal, "Tanggal", 8580, 210, 1560, 285},
        {w->lblDariPengirim, "Dari (Pengirim) :", 120, 1830, 4755, 300},
        {w->lblNamaPeng, "Nama", 120, 2220, 1000, 285},
        {w->lblAlamatPeng, "Alamat", 120, 2595, 1000, 285},
        {w->lblKodePosPeng, "Kode Pos", 120, 2970, 1000, 285},
        {w->lblKotaPeng, "Kota", 120, 3345, 1000, 285},
        {w->lblTelpPeng, "Telp/Fax", 120, 3720, 1000, 285},
        {w->lblKepadaPenerima, "Kepada (Penerima) :", 5115, 1830, 5040, 300},
        {w->lblNamaPen, "Nama", 5115, 2220, 1000, 285},
        {w->lblAlamatPen, "Alamat", 5115, 2595, 1000, 285},
        {w->lblKodePosPen, "Kode Pos", 5115, 2970, 1000, 285},
        {w->lblKotaPen, "Kota", 5115, 3345, 1000, 285},
        {w->lblTelpPen, "Telp/Fax", 5115, 3720, 1000, 285},
        {w->lblBerat, "Berat", 120, 4417, 660, 285},
        {w->lblKg, "Kg", 2040, 4417, 360, 285},
        {w->lblBiaya, "Biaya", 2520, 4417, 660, 285},
    };
    for (const Place& p : places) {
        EXPECT_EQ(p.caption->text(), p.text);
        EXPECT_EQ(p.caption->geometry(), QRect(forms::Px(p.left), forms::Px(p.top), forms::Px(p.width),
                                               forms::Px(p.height)))
            << p.text;
    }

    // No clipped captions or texts.
    for (const auto& [l, name] : captions(w)) {
        // The single-line size of the text in the label's own font must fit the contents
        // rectangle, which excludes the frame.
        const QSize need = l->fontMetrics().size(Qt::TextSingleLine, l->text());
        EXPECT_LE(need.width(), l->contentsRect().width()) << l->text().toStdString();
        EXPECT_LE(need.height(), l->contentsRect().height()) << l->text().toStdString();
    }
    // A button narrower than its minimum size hint would cut its caption.
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly))
        EXPECT_LE(b->minimumSizeHint().width(), b->width()) << b->text().toStdString();
    for (QWidget* c : std::initializer_list<QWidget*>{w->dtTanggal, w->cboJenisPaket, w->txtBerat})
        EXPECT_LE(c->minimumSizeHint().width(), c->width()) << c->objectName().toStdString();
    EXPECT_LE(w->dtTanggal->sizeHint().width(), w->dtTanggal->width());
    // The number box shows its seven characters.
    EXPECT_GE(w->txtNoPengiriman->width(), w->txtNoPengiriman->fontMetrics().horizontalAdvance("2350999") + 10);
    // Every field name fits its column.
    QHeaderView* headings = w->DataGrid1->view()->horizontalHeader();
    for (int c = 0; c < headings->count(); ++c) {
        const QString name = headings->model()->headerData(c, Qt::Horizontal).toString();
        QFont bold = headings->font();
        bold.setBold(true);
        // Measured in bold and given 8 spare pixels, so a name 60 pixels wide needs a column of at
        // least 68.
        EXPECT_LE(QFontMetrics(bold).horizontalAdvance(name) + 8, headings->sectionSize(c)) << name.toStdString();
    }
    // The grid shows its caption bar, headings and a few rows.
    EXPECT_GE(w->DataGrid1->view()->viewport()->height(), 3 * w->DataGrid1->view()->rowHeight(0));

    // Runs only when the variable is set. The second picture's name swaps ".png" for
    // "-change.png", so "win.png" gives "win-change.png".
    if (const char* file = std::getenv("TARVO_SCREENSHOT")) {
        EXPECT_TRUE(w->grab().save(QString::fromLocal8Bit(file)));
        // And in change mode on the first shipment.
        w->cboJenisPaket->setFocus();
        // Down picks the first service and writes its prefix. "001" completes 1034001, the first
        // shipment added above. Return looks it up, and Ubah switches to change mode.
        QTest::keyClick(w->cboJenisPaket, Qt::Key_Down);
        QTest::keyClicks(w->txtNoPengiriman, "001");
        QTest::keyClick(w->txtNoPengiriman, Qt::Key_Return);
        w->cmdRubah->click();
        testing_support::pump(100);
        EXPECT_TRUE(w->grab().save(QString::fromLocal8Bit(file).replace(".png", "-change.png")));
    }
}

}  // namespace
}  // namespace entry_tests
