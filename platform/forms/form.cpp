/*
 * Places windows on screen, loads and unloads them, and runs the application context's services
 * from first use to program end. Registry::Show files a form under its type. Unload first unloads
 * the windows the form owns, then releases bound controls, drops the registry entry, hides the
 * form and defers its deletion; the destructor drops the entry as well. Contexts are kept in a
 * static list, so current() gives the last one made. Services come from registered factories on
 * first get and are released last-made first; EndProgram closes them in reverse order and gathers
 * their failures into one message before quitting.
 */
#include "platform/forms/form.h"

#include "platform/data/value.h"

#include <QApplication>
#include <QCloseEvent>
#include <QScreen>
#include <QWindow>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace forms {

namespace {

std::string readableName(std::type_index type) {
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer and status 0 on success; the unique_ptr frees it
    // with std::free, and on failure the mangled name is returned as it stands.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

// The frame that the window manager draws around a window: its own once it
// is framed, else that of a framed window of the run (all are framed alike),
// else none (no window manager).
QMargins frameOf(const QWidget* w) {
    // A window with no native handle, or one that is hidden, gives null margins and so counts as
    // unframed.
    auto own = [](const QWidget* x) {
        const QWindow* handle = x->windowHandle();
        return handle && x->isVisible() ? handle->frameMargins() : QMargins();
    };
    if (const QMargins m = own(w); !m.isNull()) return m;
    // Another unmaximised top-level window lends its frame; the first one with non-null margins
    // wins.
    for (const QWidget* other : QApplication::topLevelWidgets())
        if (other != w && !other->isMaximized())
            if (const QMargins m = own(other); !m.isNull()) return m;
    return {};
}

void centre(QWidget* w) {
    QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    // With no screen at all, the window stays where it is.
    if (!screen) return;
    const QRect avail = screen->availableGeometry();
    // Example: an 800×600 window with margins of 1, 30, 1 and 1 is 802×631 outside; on an
    // available area of 1920×1040 at the origin it goes to (559, 204), since integer halves round
    // down.
    const QSize outer = w->size().grownBy(frameOf(w));
    // A window's position is that of its frame.
    const QPoint place(avail.x() + (avail.width() - outer.width()) / 2,
                       avail.y() + (avail.height() - outer.height()) / 2);
    // When the window is already at this place, no move is made.
    if (w->pos() != place) w->move(place);
}

class FirstPaint : public QObject {
public:
    // As a QObject child of w, this object is destroyed with w if w goes before its first paint.
    FirstPaint(QWidget* w, std::function<void()> f) : QObject(w), f_(std::move(f)) { w->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Paint && f_) {
            // Only the first paint counts, so the filter is removed at once.
            watched->removeEventFilter(this);
            // After the paint, once the window system's events of the
            // mapping have been taken in.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    // f is moved out before deleteLater so that it survives the pending deletion;
                    // the queued call is bound to this object and does not run if the object is
                    // destroyed first.
                    auto f = std::move(f_);
                    deleteLater();
                    f();
                },
                Qt::QueuedConnection);
        }
        // The paint is never consumed; it still reaches the widget.
        return false;
    }

private:
    std::function<void()> f_;
};

}  // namespace

void CenterOnScreen(QWidget* w) {
    centre(w);
    // The first centring uses a borrowed or empty frame; the second uses the window's own frame,
    // once it has been mapped and painted.
    AtFirstPaint(w, [w] { centre(w); });
}

// The caller owns nothing: the object belongs to w and deletes itself after f has run.
void AtFirstPaint(QWidget* w, std::function<void()> f) { new FirstPaint(w, std::move(f)); }

Qt::WindowFlags WindowFlagsFor(const QWidget* owner) {
    if (!owner) return Qt::Window;
    return Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
           Qt::WindowCloseButtonHint;
}

void UnbindAll(QWidget* root) {
    // root itself is checked as well as every descendant, because findChildren searches
    // recursively.
    if (auto* b = dynamic_cast<Binding*>(root)) b->unbind();
    for (QObject* o : root->findChildren<QObject*>())
        if (auto* b = dynamic_cast<Binding*>(o)) b->unbind();
}

void DestroyWindows() {
    // Windows already unloaded, whose deleteLater is pending, are deleted first so that none is
    // deleted twice.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    std::vector<QPointer<QWidget>> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<Form*>(w) && !w->parentWidget()) windows.emplace_back(w);
    for (const QPointer<QWidget>& w : windows) delete w.data();
}

Form::Form(AppContext& app, QWidget* owner) : QWidget(owner, WindowFlagsFor(owner)), app_(app) {}

// This also covers forms deleted without Unload; an entry that is already gone is simply not
// found.
Form::~Form() { app_.forms().forget(this); }

void Form::Unload() {
    // A repeated call does nothing; Show treats a form in this state as not loaded and makes a new
    // one.
    if (unloading_) return;
    unloading_ = true;
    aboutToUnload();
    // Owned windows close with their owner.
    for (QObject* o : children())
        if (auto* f = qobject_cast<Form*>(o); f && f->isWindow()) f->Unload();
    UnbindAll(this);
    app_.forms().forget(this);
    hide();
    // The form is hidden now but deleted only once control is back in the event loop, so the
    // calling handler may still use it.
    deleteLater();
}

void Form::closeEvent(QCloseEvent* e) {
    e->accept();
    Unload();
}

void Registry::present(QWidget* w) {
    // A minimised window is restored and a hidden one shown; either way it is then raised and
    // activated.
    if (w->isMinimized())
        w->showNormal();
    else if (!w->isVisible())
        w->show();
    w->raise();
    w->activateWindow();
}

void Registry::adopt(Form* w, QWidget* owner) {
    if (w->parentWidget() == owner) return;
    // The position is read before setParent and put back afterwards, so the window reappears where
    // it was.
    const QPoint place = w->pos();
    // Hides the window; the show that follows brings it back where it was.
    w->setParent(owner, WindowFlagsFor(owner));
    w->move(place);
}

void Registry::ShowMainWindow() {
    if (main_) present(main_);
}

void Registry::forget(Form* f) {
    // The form's type is unknown here, so the map is searched by value and the first match is
    // erased.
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

namespace {
std::vector<AppContext*>& alive() {
    static std::vector<AppContext*> contexts;
    return contexts;
}
}  // namespace

AppContext::AppContext(QString databaseFolder)
    : databaseFolder_(std::move(databaseFolder)), registry_(*this) {
    alive().push_back(this);
}

AppContext::~AppContext() {
    // Bound controls let go before the services are released.
    for (QWidget* w : QApplication::topLevelWidgets()) UnbindAll(w);
    releaseServices();
    std::erase(alive(), this);
}

AppContext* AppContext::current() { return alive().empty() ? nullptr : alive().back(); }

void AppContext::make(std::type_index type) {
    auto it = factories_.find(type);
    if (it == factories_.end())
        throw std::logic_error("no factory is registered for the service " + readableName(type));
    it->second(*this);
}

void AppContext::releaseServices() noexcept {
    while (!services_.empty()) services_.pop_back();
}

void AppContext::EndProgram() {
    // A second call does nothing.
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
            // Two failures give their texts separated by one empty line.
            unwritten += (unwritten.empty() ? "" : "\n\n") + std::string(e.what());
        }
    }
    // The message is shown while the services still exist, before they are released and the loop
    // quits.
    if (!unwritten.empty()) ReportError(dataaccess::Error(unwritten));
    releaseServices();
    if (quit_)
        quit_();
    else
        QCoreApplication::exit(0);
}

}  // namespace forms
