// The main window "Menu Utama": the logo and the menu bar from which every
// other window of the counter is opened. Its data and report menus stay
// locked until the clerk's first valid login.
#pragma once

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>

#include "platform/forms/form.h"

class frmMenuUTama : public forms::Form {
    Q_OBJECT
public:
    frmMenuUTama(forms::AppContext& app, QWidget* owner = nullptr);

    // Locks the data and report menus.
    void Form_Load() override;
    // Shown maximised; restored, it takes the place the desktop gives it.
    bool startsCentred() const override { return false; }

    void mnuPassword_Click();
    void mnuKeluar_Click();
    void mnuDataPengiriman_Click();
    void mnuNoKantung_Click();
    void mnuP4_Click();
    void mnuPp8_Click();

    QLabel* Image1;
    QMenuBar* menuBar;
    // A menu on the bar is locked through its menuAction().
    QMenu* mnuLogin;
    QAction* mnuPassword;
    QAction* mnuGaris1;
    QAction* mnuKeluar;
    QMenu* mnuInputData;
    QAction* mnuDataPengiriman;
    QAction* mnuNoKantung;
    QMenu* mnuTampilan;
    QAction* mnuP4;
    QAction* mnuPp8;

protected:
    // The close box ends the program, as "&Keluar" does.
    void closeEvent(QCloseEvent* e) override;

private:
    // The entry window closes first, as by its close box, so that a shipment
    // given up there leaves nothing in the file; then the program ends.
    void endProgram();
};
