#include "register/bags/frmKantung.h"

frmKantung::frmKantung(forms::AppContext& app, QWidget* owner) : forms::Form(app, owner) {
    lblFieldLabel = {new QLabel(this), new QLabel(this)};
    txtNo_Pengiriman = new forms::BoundTextBox(this);
    txtNo_Kantung = new forms::BoundTextBox(this);
    DataGrid1 = new forms::DataGrid(this);
    Frame1 = new QFrame(this);
    Command1 = new QPushButton(Frame1);
    Command2 = new QPushButton(Frame1);
    Command3 = new QPushButton(Frame1);
    Command4 = new QPushButton(Frame1);
    txtNo = new QLineEdit(this);
}

void frmKantung::Form_Load() {}
void frmKantung::Command1_Click() {}
void frmKantung::txtNo_KeyPress(int) {}
void frmKantung::Command3_Click() {}
void frmKantung::txtNo_Kantung_KeyPress(int) {}
void frmKantung::Command2_Click() {}
void frmKantung::Command4_Click() {}
