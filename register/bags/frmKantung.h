// The bag window "Input Nomor Kantung": records the mail bag of a shipment.
#pragma once

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <array>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"

class frmKantung : public forms::Form {
    Q_OBJECT
public:
    frmKantung(forms::AppContext& app, QWidget* owner);

    void Form_Load() override;
    void Command1_Click();            // "Cari"
    void txtNo_KeyPress(int keyAscii);  // the search
    void Command3_Click();            // "Edit"
    void txtNo_Kantung_KeyPress(int keyAscii);
    void Command2_Click();            // "Simpan"
    void Command4_Click();            // "Keluar"

    // A bag number typed after "Edit" and not stored by "Simpan" is dropped:
    // the bag box shows the current row's stored number again.
    void dropUnstoredBagNumber();

    std::array<QLabel*, 2> lblFieldLabel{};
    forms::BoundTextBox* txtNo_Pengiriman;
    forms::BoundTextBox* txtNo_Kantung;
    forms::DataGrid* DataGrid1;
    QFrame* Frame1;
    QPushButton* Command1;
    QPushButton* Command2;
    QPushButton* Command3;
    QPushButton* Command4;
    QLineEdit* txtNo;  // the search box
};
