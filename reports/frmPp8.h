// The PP-8 dialog "Laporan Pp-8": asks for the receipt date of the
// receipt-and-handover report.
#pragma once

#include "reports/datewindow.h"

class frmPp8 : public reports::DateWindow {
    Q_OBJECT
public:
    frmPp8(forms::AppContext& app, QWidget* owner);

    void cmdCetak_Click();   // "&Cetak"
    void cmdKeluar_Click();  // "&Keluar"

    QPushButton* cmdKeluar;
};
