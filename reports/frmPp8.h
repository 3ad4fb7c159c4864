// The PP-8 dialog "Laporan Pp-8": asks for the receipt date of the
// receipt-and-handover report.
#pragma once

#include <QLabel>
#include <QPushButton>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"

class frmPp8 : public forms::Form {
    Q_OBJECT
public:
    frmPp8(forms::AppContext& app, QWidget* owner);

    void Form_Load() override;
    void cmdCetak_Click();   // "&Cetak"
    void cmdKeluar_Click();  // "&Keluar"

    QLabel* Label1;
    QPushButton* cmdCetak;
    QPushButton* cmdKeluar;
    forms::DatePicker* dtTanggal;
};
