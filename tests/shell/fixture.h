// A whole application over a temporary master.mdb and settings file: the main
// window as start-up leaves it, message boxes recorded, the end of the
// program counted instead of quitting.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QTemporaryDir>
#include <memory>

#include "platform/forms/form.h"
#include "shell/app.h"
#include "shell/frmMenuUTama.h"
#include "shell/frmPass.h"
#include "shell/settings.h"
#include "tests/support/support.h"

namespace shell_tests {

// A copy of a settings file with the delivered login (kp / pos) in folder;
// the hash is made once per test program.
QString deliveredSettings(const QString& folder);
// The same file with the value of one key replaced by text, written as an
// administrator types it into the file.
QString settingsWith(const QString& folder, const char* key, const QByteArray& text);

// Destroys every window left, then lets deferred deletes run.
void destroyWindows();

// The menu open on screen, or nullptr.
inline QMenu* openMenu() { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // "&Password" chosen in the main window.
    frmPass* showLogin();
    // Types name and password into the dialog as a clerk does (each ended
    // by Enter) and presses "&Ok" with Enter.
    void typeLogin(frmPass* dlg, const QString& name, const QString& password);
    bool unlocked() const;
    bool locked() const;

    QTemporaryDir dir;
    testing_support::TempDb db;
    testing_support::MsgBoxRecorder boxes;
    QString settingsFile;
    std::unique_ptr<forms::AppContext> app;
    frmMenuUTama* main = nullptr;
    int ends = 0;
};

}  // namespace shell_tests
