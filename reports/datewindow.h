// The two report windows ask for one receipt date: the caption "Tanggal
// Pengirim", a date picker, "&Cetak" and a button that closes the window.
#pragma once

#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QRect>
#include <QString>
#include <functional>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "reports/deAntarPos.h"

namespace reports {

// What sets one report window apart from the other. Places are in twips.
struct DateWindowLayout {
    QString title;
    int width, height;  // the client area
    QFont captionFont;
    const char* closeName;
    QString closeCaption;
    bool captionFirst;  // the caption is made before "&Cetak"
    QRect caption, date, print, close;
};

class DateWindow : public forms::Form {
public:
    // Today's date.
    void Form_Load() override;

    QLabel* Label1;
    QPushButton* cmdCetak;
    forms::DatePicker* dtTanggal;

protected:
    // Tab walks "&Cetak", the closing button, the date.
    DateWindow(forms::AppContext& app, QWidget* owner, const DateWindowLayout& layout);

    // The shipments received on the chosen date, filtered on dateField of
    // the report connection, handed to show; false when a step failed (it is
    // reported) or the picker holds a text that is no date (it beeps).
    bool showShipmentsOfDate(const char* dateField, const std::function<void(ReportRecordset&)>& show);

    QPushButton* closing_;
};

}  // namespace reports
