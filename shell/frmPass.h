// The login dialog "Password": a valid user name and password unlock the main
// window's data and report menus. After a valid login it is hidden, keeping
// its texts; its exit button and close box unload it.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <array>

#include "platform/forms/form.h"

class frmPass : public forms::Form {
    Q_OBJECT
public:
    frmPass(forms::AppContext& app, QWidget* owner);

    void txtNama_KeyPress(int keyAscii);
    void txtpass_KeyPress(int keyAscii);
    void cmdOk_Click();
    void cmdKeluar_Click();

    // Controls, in tab order.
    QLineEdit* txtNama;
    QLineEdit* txtpass;
    QPushButton* cmdOk;
    std::array<QLabel*, 2> Label1{};
    QPushButton* cmdKeluar;
};
