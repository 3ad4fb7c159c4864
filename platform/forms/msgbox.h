// Modal message boxes: a prompt (plain text), buttons with an
// icon, a title; returns the button chosen. Tests install a responder that
// records every box and answers it.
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

int MsgBox(const QString& prompt, int style = vbOKOnly, const QString& title = QString());

// A failure of the store, a conversion or the report layer: its own text,
// critical icon, the application title.
void ReportError(const std::exception& e);

using MsgBoxResponder = std::function<int(const MsgBoxCall&)>;
// Replaces the real boxes (tests); an empty responder restores them.
void setMsgBoxResponder(MsgBoxResponder responder);

}  // namespace forms
