// The P4 dialog "Cetak P4": asks for the receipt date of the delivery list.
#pragma once

#include <QLabel>
#include <QPushButton>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"

class frmP4 : public forms::Form {
    Q_OBJECT
public:
    frmP4(forms::AppContext& app, QWidget* owner);

    void Form_Load() override;
    void cmdCetak_Click();  // "&Cetak"
    void cmdBatal_Click();  // "&Batal"

    QPushButton* cmdCetak;
    QLabel* Label1;
    QPushButton* cmdBatal;
    forms::DatePicker* dtTanggal;
};
