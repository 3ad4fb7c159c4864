#include "platform/forms/form.h"

#include "platform/data/value.h"

#include <QApplication>
#include <QCloseEvent>
#include <QScreen>

namespace forms {

void CenterOnScreen(QWidget* w) {
    QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect avail = screen->availableGeometry();
    const QSize frame = w->frameGeometry().size();
    const QSize size = frame.isValid() && frame.width() >= w->width() ? frame : w->size();
    w->move(avail.x() + (avail.width() - size.width()) / 2,
            avail.y() + (avail.height() - size.height()) / 2);
}

void UnbindAll(QWidget* root) {
    if (auto* b = dynamic_cast<Binding*>(root)) b->unbind();
    for (QObject* o : root->findChildren<QObject*>())
        if (auto* b = dynamic_cast<Binding*>(o)) b->unbind();
}

Form::Form(AppContext& app, QWidget* owner) : QWidget(owner, Qt::Window), app_(app) {}

Form::~Form() { app_.forms().forget(this); }

void Form::Unload() {
    if (unloading_) return;
    unloading_ = true;
    aboutToUnload();
    // Owned windows close with their owner.
    for (QObject* o : children())
        if (auto* f = qobject_cast<Form*>(o); f && f->isWindow()) f->Unload();
    UnbindAll(this);
    app_.forms().forget(this);
    hide();
    deleteLater();
}

void Form::closeEvent(QCloseEvent* e) {
    e->accept();
    Unload();
}

void Registry::present(QWidget* w) {
    if (w->isMinimized())
        w->showNormal();
    else if (!w->isVisible())
        w->show();
    w->raise();
    w->activateWindow();
}

void Registry::ShowMainWindow() {
    if (main_) present(main_);
}

void Registry::forget(Form* f) {
    for (auto it = forms_.begin(); it != forms_.end(); ++it)
        if (it->second == f) {
            forms_.erase(it);
            return;
        }
}

std::vector<Form*> Registry::loaded() const {
    std::vector<Form*> out;
    for (const auto& [type, f] : forms_)
        if (f) out.push_back(f);
    return out;
}

AppContext::AppContext(QString databaseFolder)
    : databaseFolder_(std::move(databaseFolder)), registry_(*this) {}

AppContext::~AppContext() {
    for (QWidget* w : QApplication::topLevelWidgets()) UnbindAll(w);
    releaseServices();
}

void AppContext::releaseServices() noexcept {
    while (!services_.empty()) services_.pop_back();
}

void AppContext::EndProgram() {
    if (ended_) return;
    ended_ = true;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        UnbindAll(w);
        w->hide();
    }
    // The store tells what it could not write; the clerk learns it here,
    // before the program is gone.
    std::string unwritten;
    for (auto it = services_.rbegin(); it != services_.rend(); ++it) {
        if (!it->closing) continue;
        try {
            it->closing->closeAtEnd();
        } catch (const std::exception& e) {
            unwritten += (unwritten.empty() ? "" : "\n\n") + std::string(e.what());
        }
    }
    if (!unwritten.empty()) ReportError(data::Error(unwritten));
    releaseServices();
    if (quit_)
        quit_();
    else
        QCoreApplication::exit(0);
}

}  // namespace forms
