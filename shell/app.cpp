#include "shell/app.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "shell/frmMenuUTama.h"
#include "shell/settings.h"

namespace shell {

namespace {

// Benchmark only: notes when the main window has been painted (and flushed)
// for the first time, then ends the run.
class FirstPaintProbe : public QObject {
public:
    FirstPaintProbe(forms::AppContext& app, QWidget* window) : QObject(window), app_(app) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            QTimer::singleShot(0, this, [this] {
                const auto now = std::chrono::steady_clock::now().time_since_epoch();
                std::printf("first-paint %lld\n",
                            static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
                std::fflush(stdout);
                app_.EndProgram();
            });
        }
        return false;
    }

private:
    forms::AppContext& app_;
    bool seen_ = false;
};

// A maximised window is the window manager's to size; on a display without
// one (a bare X server at a counter) the window would keep its restored size.
// At its first paint the main window, shown maximised, is given the screen's
// free area itself when it does not fill it yet.
class FillScreenWhenUnmanaged : public QObject {
public:
    explicit FillScreenWhenUnmanaged(QWidget* window) : QObject(window), window_(window) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) {
            window_->removeEventFilter(this);
            QMetaObject::invokeMethod(this, [this] { fill(); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    void fill() {
        QScreen* screen = window_->screen();
        if (!screen) return;
        const QRect free = screen->availableGeometry();
        const QSize size = window_->frameGeometry().size();
        if (size.width() < free.width() && size.height() < free.height()) window_->setGeometry(free);
        deleteLater();
    }

    QWidget* window_;
};

// Windows still there when the event loop has ended go before the context
// they belong to.
void destroyWindows() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    std::vector<QPointer<QWidget>> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<forms::Form*>(w) && !w->parentWidget()) windows.emplace_back(w);
    for (const QPointer<QWidget>& w : windows) delete w.data();
}

}  // namespace

frmMenuUTama* OpenMainWindow(forms::AppContext& app) {
    auto* main = new frmMenuUTama(app);
    app.forms().setMainWindow(main);
    main->Form_Load();
    main->showMaximized();
    new FillScreenWhenUnmanaged(main);
    main->raise();
    main->activateWindow();
    return main;
}

int Run(const QString& settingsFile) {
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
        frmMenuUTama* main = OpenMainWindow(app);
        if (qEnvironmentVariableIsSet(kFirstPaintVariable)) new FirstPaintProbe(app, main);
        status = QApplication::exec();
        destroyWindows();
    }
    return status;
}

}  // namespace shell
