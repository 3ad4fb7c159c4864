// Modal message boxes: a prompt (plain text), buttons with an
// icon, a title; returns the button chosen. The boxes go through the
// message-box service of the run's application object, where tests install a
// responder that records every box and answers it.
#pragma once

#include <QString>
#include <exception>
#include <functional>

namespace forms {

inline const char* const kAppTitle = "prjTarvo";

// Buttons (low bits) and icons, combined with |.
enum MsgBoxStyle : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
};

// The button chosen.
enum MsgBoxResult : int { vbOK = 1, vbCancel = 2 };

struct MsgBoxCall {
    QString prompt;
    int style = vbOKOnly;
    QString title;  // as shown: the application title where none was given
    int buttons() const { return style & 15; }
    int icon() const { return style & 0x70; }
};

// Shown through the service of the run's application object; while there is
// none (the settings failing at start-up), as a real box.
int MsgBox(const QString& prompt, int style = vbOKOnly, const QString& title = QString());

// A failure of the store, a conversion or the report layer: its own text,
// critical icon, the application title.
void ReportError(const std::exception& e);

using MsgBoxResponder = std::function<int(const MsgBoxCall&)>;

// The message boxes of one application object.
class MsgBoxService {
public:
    int show(const MsgBoxCall& call);
    // Replaces the real boxes (tests); an empty responder restores them.
    void setResponder(MsgBoxResponder responder) { responder_ = std::move(responder); }

private:
    MsgBoxResponder responder_;
};

}  // namespace forms
