/*
 * Builds the login dialog: two masked boxes with captions, placed in twips, and two buttons. Enter
 * in the name box moves the focus to the password box, and Enter there moves it to Ok. Ok checks
 * the pair against the run's Settings. When the pair is accepted, it unlocks the main window's
 * data and report menus and hides the dialog. A refusal shows one message and leaves both boxes as
 * typed, while Keluar unloads the dialog.
 */
#include "shell/frmPass.h"

#include <limits>

#include "platform/forms/build.h"
#include "platform/forms/controls.h"
#include "platform/forms/msgbox.h"
#include "shell/frmMenuUTama.h"
#include "shell/settings.h"

namespace {

// Places of the controls, in twips.
constexpr int kLabelLeft = 360;
constexpr int kLabelWidth = 1215;
constexpr int kLabelHeight = 255;
constexpr int kBoxLeft = 1680;
constexpr int kBoxWidth = 2655;
constexpr int kBoxHeight = 375;
// The two lines of label and box start 540 twips apart, and the buttons sit below the second box
// (840 + 375 = 1215) with a gap up to 1560.
constexpr int kLine0Top = 300;
constexpr int kLine1Top = 840;
constexpr int kButtonTop = 1560;
constexpr int kButtonWidth = 1455;
constexpr int kButtonHeight = 495;
constexpr int kOkLeft = 600;
constexpr int kKeluarLeft = 2640;
constexpr int kClientWidth = 4695;
constexpr int kClientHeight = 2415;

// Both boxes show every character as "*" and keep input methods out, so that
// nothing typed is ever shown or offered as a completion.
void masked(QLineEdit* box) {
    // No length limit of its own: a configured login of any length fits.
    box->setMaxLength(std::numeric_limits<int>::max());
    box->setEchoMode(QLineEdit::Password);
    box->setStyleSheet("lineedit-password-character: 42");
    // Hints alone are requests an input method may ignore, so the attribute below also turns
    // input-method handling off for the box.
    box->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText |
                             Qt::ImhNoAutoUppercase);
    box->setAttribute(Qt::WA_InputMethodEnabled, false);
}

// The same text and buttons for every refusal, whatever the cause.
void refused() { forms::MsgBox("salah", forms::vbOKOnly); }

}  // namespace

frmPass::frmPass(forms::AppContext& app, QWidget* owner) : forms::Form(app, owner) {
    setObjectName("frmPass");
    setWindowTitle("Password");
    // The size is that of the client area, without frame or title bar.
    forms::ClientSizeTw(this, kClientWidth, kClientHeight);

    const QFont captionFont = forms::fontOf("MS Sans Serif", 9.75);
    txtNama = forms::control<QLineEdit>(this, "txtNama");
    txtpass = forms::control<QLineEdit>(this, "txtpass");
    cmdOk = forms::button(this, "cmdOk", "&Ok");
    Label1 = {forms::label(this, "Label1_0", "Nama", captionFont),
              forms::label(this, "Label1_1", "Password", captionFont)};
    cmdKeluar = forms::button(this, "cmdKeluar", "&Keluar");

    // Each caption is centred on its box's height, e.g. 300 + (375 - 255) / 2 = 360 twips for the
    // first line.
    forms::PlaceTw(Label1[0], kLabelLeft, kLine0Top + (kBoxHeight - kLabelHeight) / 2, kLabelWidth,
                   kLabelHeight);
    forms::PlaceTw(Label1[1], kLabelLeft, kLine1Top + (kBoxHeight - kLabelHeight) / 2, kLabelWidth,
                   kLabelHeight);
    forms::PlaceTw(txtNama, kBoxLeft, kLine0Top, kBoxWidth, kBoxHeight);
    forms::PlaceTw(txtpass, kBoxLeft, kLine1Top, kBoxWidth, kBoxHeight);
    masked(txtNama);
    masked(txtpass);
    forms::PlaceTw(cmdOk, kOkLeft, kButtonTop, kButtonWidth, kButtonHeight);
    forms::PlaceTw(cmdKeluar, kKeluarLeft, kButtonTop, kButtonWidth, kButtonHeight);

    // Tab goes from the name box to the password box, to Ok and to Keluar; the captions take no
    // focus stop here.
    forms::tabOrder({txtNama, txtpass, cmdOk, cmdKeluar});

    forms::OnKeyPress(txtNama, this, &frmPass::txtNama_KeyPress);
    forms::OnKeyPress(txtpass, this, &frmPass::txtpass_KeyPress);
    connect(cmdOk, &QPushButton::clicked, this, &frmPass::cmdOk_Click);
    connect(cmdKeluar, &QPushButton::clicked, this, &frmPass::cmdKeluar_Click);
}

// The key code is handed to focusOnEnter with the password box as the place the focus goes next.
void frmPass::txtNama_KeyPress(int keyAscii) { forms::focusOnEnter(keyAscii, txtpass); }

void frmPass::txtpass_KeyPress(int keyAscii) { forms::focusOnEnter(keyAscii, cmdOk); }

// One "salah" for a wrong name and a wrong password alike, after the same
// work: the password's hash is verified either way.
void frmPass::cmdOk_Click() {
    // A run without registered Settings gets the same refusal as a wrong login.
    const shell::Settings* settings = app().find<shell::Settings>();
    if (!settings || !settings->checkLogin(txtNama->text(), txtpass->text())) {
        refused();
        return;
    }
    // The menus are unlocked only when the registered main window is a frmMenuUTama; otherwise the
    // dialog still hides.
    if (auto* main = qobject_cast<frmMenuUTama*>(app().forms().mainWindow())) {
        main->mnuInputData->menuAction()->setEnabled(true);
        main->mnuTampilan->menuAction()->setEnabled(true);
    }
    // Hidden rather than unloaded, the dialog keeps its texts for the next Show.
    hide();
}

// Unload ends the dialog; a later Show builds a new one with empty boxes.
void frmPass::cmdKeluar_Click() { Unload(); }
