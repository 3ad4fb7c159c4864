// The P4 dialog "Cetak P4": asks for the receipt date of the delivery list.
#pragma once

#include "reports/datewindow.h"

class frmP4 : public reports::DateWindow {
    Q_OBJECT
public:
    frmP4(forms::AppContext& app, QWidget* owner);

    void cmdCetak_Click();  // "&Cetak"
    void cmdBatal_Click();  // "&Batal"

    QPushButton* cmdBatal;
};
