// Start-up and end of the counter application.
#pragma once

#include <QString>
#include <functional>

#include "platform/forms/form.h"

class frmMenuUTama;

namespace shell {

// Registers how the services of the run are made: the store's connections,
// the report connection and the two reports.
void ProvideServices(forms::AppContext& app);

// Creates the main window over app with every menu enabled, runs its
// Form_Load (which locks the data and report menus), makes it the
// registry's main window and shows it maximised and active.
frmMenuUTama* OpenMainWindow(forms::AppContext& app);

// Called once the main window is open, before the event loop runs.
using Started = std::function<void(forms::AppContext&, frmMenuUTama*)>;

// The whole run on an existing QApplication: reads the settings (a failure
// is shown and ends the run with status 1), opens the main window and runs
// the event loop until the program ends. Returns the exit status.
int Run(const QString& settingsFile, const Started& started = {});

// The program: without a display one line says so (status 1); else the
// toolkit starts and the run goes over the user's settings file.
int Main(int argc, char** argv, const Started& started = {});

}  // namespace shell
