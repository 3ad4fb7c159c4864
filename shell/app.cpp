#include "shell/app.h"

#include <QApplication>
#include <QIcon>
#include <QScreen>
#include <memory>

#include "register/connections_service.h"
#include "reports/layouts.h"
#include "shell/frmMenuUTama.h"
#include "shell/settings.h"

namespace shell {

namespace {

// A maximised window is the window manager's to size; on a display without
// one (a bare X server at a counter) the window would keep its restored size.
// At its first paint the main window, shown maximised, is given the screen's
// free area itself when it does not fill it yet.
void fillScreenWhenUnmanaged(QWidget* window) {
    forms::AtFirstPaint(window, [window] {
        QScreen* screen = window->screen();
        if (!screen) return;
        const QRect free = screen->availableGeometry();
        const QSize size = window->frameGeometry().size();
        if (size.width() < free.width() && size.height() < free.height()) window->setGeometry(free);
    });
}

}  // namespace

void ProvideServices(forms::AppContext& app) {
    store::ProvideConnections(app);
    reports::ProvideReports(app);
}

frmMenuUTama* OpenMainWindow(forms::AppContext& app) {
    // Every window of the run, message boxes and report previews included,
    // carries the icon that the desktop entry shows.
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/prjTarvo.png")));
    auto* main = new frmMenuUTama(app);
    app.forms().setMainWindow(main);
    main->Form_Load();
    main->showMaximized();
    fillScreenWhenUnmanaged(main);
    main->raise();
    main->activateWindow();
    return main;
}

int Run(const QString& settingsFile, const Started& started) {
    std::unique_ptr<Settings> settings;
    try {
        settings = std::make_unique<Settings>(settingsFile);
    } catch (const SettingsError& e) {
        forms::ReportError(e);
        return 1;
    }
    int status = 0;
    {
        forms::AppContext app(settings->databaseLocation());
        app.put<Settings>(std::move(settings));
        ProvideServices(app);
        frmMenuUTama* main = OpenMainWindow(app);
        if (started) started(app, main);
        status = QApplication::exec();
        forms::DestroyWindows();
    }
    return status;
}

}  // namespace shell
