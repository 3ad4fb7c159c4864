/*
 * Builds the date-asking window that the P4 and PP-8 dialogs share, from a DateWindowLayout, and
 * runs their common print step. The constructor makes the controls, places them in twips and sets
 * the tab order. Form_Load sets the picker to today. showShipmentsOfDate filters the report
 * connection's recordset on the chosen date and hands it on.
 */
#include "reports/datewindow.h"

#include <exception>

#include "platform/forms/build.h"
#include "platform/forms/controls.h"
#include "platform/forms/msgbox.h"
#include "platform/locale/locale.h"
#include "register/store/store.h"

namespace reports {

namespace {
void place(QWidget* w, const QRect& r) { forms::PlaceTw(w, r.x(), r.y(), r.width(), r.height()); }
}  // namespace

DateWindow::DateWindow(forms::AppContext& app, QWidget* owner, const DateWindowLayout& layout)
    : forms::Form(app, owner) {
    setWindowTitle(layout.title);
    forms::ClientSizeTw(this, layout.width, layout.height);

    auto makeCaption = [&] {
        Label1 = forms::label(this, "Label1", QStringLiteral("Tanggal Pengirim"), layout.captionFont);
    };
    // Only the creation order depends on captionFirst, which is false in the P4 layout and true in
    // the PP-8 layout.
    if (layout.captionFirst) makeCaption();
    cmdCetak = forms::button(this, "cmdCetak", QStringLiteral("&Cetak"));
    if (!layout.captionFirst) makeCaption();
    closing_ = forms::button(this, layout.closeName, layout.closeCaption);
    dtTanggal = forms::control<forms::DatePicker>(this, "dtTanggal");

    place(Label1, layout.caption);
    place(dtTanggal, layout.date);
    place(cmdCetak, layout.print);
    place(closing_, layout.close);
    forms::tabOrder({cmdCetak, closing_, dtTanggal});
}

void DateWindow::Form_Load() { dtTanggal->setToday(); }

bool DateWindow::showShipmentsOfDate(const char* dateField,
                                     const std::function<void(ReportRecordset&)>& show) {
    // The date the picker shows, never one it held under a text being typed.
    if (!dtTanggal->takeTypedDate()) return false;
    try {
        auto& rs = app().get<DeAntarPos>().rscmdData();
        // The date goes in as short-date text because Filter parses that same form back and
        // queries with its ISO text.
        rs.Filter(store::Criterion(dateField, regional::shortDateText(dtTanggal->Value()).toStdString()));
        show(rs);
        return true;
    } catch (const std::exception& e) {
        forms::ReportError(e);
        return false;
    }
}

}  // namespace reports
