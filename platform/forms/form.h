// Windows of the counter application: the application context that owns the
// settings' values, the window registry, the message-box service and the
// lazily created connections, and the base class of every window.
//
// A window is loaded when it is shown and not loaded (its Form_Load runs
// then), hidden windows keep their contents, unload destroys it; at most one
// instance of each window class exists. An owned window is a top-level window
// whose Qt parent is its owner, and the window system is told so (it is
// transient for its owner): it stays in front of it, is minimised with it and
// is unloaded with it. A window without owner stands on its own.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/data/closing.h"
#include "platform/forms/msgbox.h"

namespace forms {

class AppContext;

// A control bound to a recordset; it lets go of it when its window unloads or
// the program ends.
class Binding {
public:
    virtual ~Binding() = default;
    virtual void unbind() = 0;
};

// Every bound control below this widget lets go of its recordset.
void UnbindAll(QWidget* root);

// Destroys every window of the run still there (after the deferred deletes
// due), owned ones with their owners: windows go before the application
// context they belong to.
void DestroyWindows();

// Places a window centred on the screen that holds it, its frame counted.
// Before the window manager has framed it, the frame of a framed window of
// the run stands in; once it is framed and first painted, it is centred once
// more on its own frame.
void CenterOnScreen(QWidget* w);

// Runs f once, after the first paint of w (a shown, framed window).
void AtFirstPaint(QWidget* w, std::function<void()> f);

// The window flags of a window with or without an owner: an owned window is
// dialog-typed, which alone makes the window system keep it with its owner,
// and keeps the title bar of an ordinary sizable window.
Qt::WindowFlags WindowFlagsFor(const QWidget* owner);

class Form : public QWidget {
    Q_OBJECT
public:
    Form(AppContext& app, QWidget* owner);
    ~Form() override;

    AppContext& app() const { return app_; }

    // Runs once per loading, before the window is first shown.
    virtual void Form_Load() {}
    // Whether a show places the window centred on the screen.
    virtual bool startsCentred() const { return true; }

    // Closes and destroys the window (later, once its handler has returned);
    // windows it owns are unloaded first. Bound controls let go of their
    // recordsets at once, dropping text not yet in a field.
    void Unload();
    bool unloading() const { return unloading_; }

protected:
    // Last step of the window's own bookkeeping before it unloads (no
    // handler of the clerk's runs here).
    virtual void aboutToUnload() {}
    // The title bar's close box unloads, as the exit buttons do.
    void closeEvent(QCloseEvent* e) override;

private:
    AppContext& app_;
    bool unloading_ = false;
};

class Registry {
public:
    explicit Registry(AppContext& app) : app_(app) {}

    // Shows window W modeless: loads it (owned by owner, Form_Load, centred)
    // when not loaded, else makes it visible and brings it to the front.
    // A failure in Form_Load is reported and leaves the window unloaded:
    // nullptr.
    template <class W>
    W* Show(QWidget* owner = nullptr);
    // As Show, and an open window that another window owns becomes owner's,
    // keeping its place and contents.
    template <class W>
    W* ShowOwnedBy(QWidget* owner);

    // The loaded instance of W, or nullptr.
    template <class W>
    W* Loaded() const {
        auto it = forms_.find(std::type_index(typeid(W)));
        return it == forms_.end() ? nullptr : static_cast<W*>(it->second.data());
    }

    // The start-up window, loaded for the whole run.
    void setMainWindow(QWidget* w) { main_ = w; }
    QWidget* mainWindow() const { return main_; }
    // Brings the main window to the front and activates it.
    void ShowMainWindow();

    void forget(Form* f);
    std::vector<Form*> loaded() const;

private:
    static void present(QWidget* w);
    static void adopt(Form* w, QWidget* owner);
    AppContext& app_;
    QPointer<QWidget> main_;
    std::map<std::type_index, QPointer<Form>> forms_;
};

class AppContext {
public:
    explicit AppContext(QString databaseFolder);
    ~AppContext();
    AppContext(const AppContext&) = delete;
    AppContext& operator=(const AppContext&) = delete;

    const QString& databaseFolder() const { return databaseFolder_; }
    Registry& forms() { return registry_; }
    MsgBoxService& msgBoxes() { return msgBoxes_; }

    // The application object of the run: the one made last of those alive
    // (a run has one; tests may make a second for a while), or nullptr.
    static AppContext* current();

    // How a service of the run (a connection, a report) is made on its first
    // use; registered at start-up, before any window asks for it.
    template <class T>
    void provide(std::function<std::unique_ptr<T>(AppContext&)> make);
    // The service of the run, made on first use by its factory; a type
    // without one is a fault of the program (std::logic_error).
    template <class T>
    T& get();
    template <class T>
    void put(std::unique_ptr<T> service);
    template <class T>
    T* find() const;

    // Ends the program at once: no window is asked; services are closed
    // (pending edits tried once, new rows dropped), what could not be written
    // is told in one message box, and the event loop quits.
    void EndProgram();
    // Tests replace the final quit of the event loop.
    void setQuit(std::function<void()> quit) { quit_ = std::move(quit); }

    // Releases every service in the reverse order of creation.
    void releaseServices() noexcept;

private:
    struct Slot {
        std::type_index type;
        std::shared_ptr<void> ptr;
        dataaccess::ClosedAtEnd* closing = nullptr;
    };
    void make(std::type_index type);
    QString databaseFolder_;
    Registry registry_;
    MsgBoxService msgBoxes_;
    std::map<std::type_index, std::function<void(AppContext&)>> factories_;
    std::vector<Slot> services_;
    std::function<void()> quit_;
    bool ended_ = false;
};

template <class T>
T* AppContext::find() const {
    for (const auto& s : services_)
        if (s.type == std::type_index(typeid(T))) return static_cast<T*>(s.ptr.get());
    return nullptr;
}

template <class T>
void AppContext::put(std::unique_ptr<T> service) {
    dataaccess::ClosedAtEnd* closing = nullptr;
    if constexpr (std::is_base_of_v<dataaccess::ClosedAtEnd, T>) closing = service.get();
    for (auto& s : services_)
        if (s.type == std::type_index(typeid(T))) {
            s.ptr = std::shared_ptr<T>(std::move(service));
            s.closing = closing;
            return;
        }
    services_.push_back({std::type_index(typeid(T)), std::shared_ptr<T>(std::move(service)), closing});
}

template <class T>
void AppContext::provide(std::function<std::unique_ptr<T>(AppContext&)> make) {
    factories_[std::type_index(typeid(T))] = [make = std::move(make)](AppContext& app) { app.put<T>(make(app)); };
}

template <class T>
T& AppContext::get() {
    if (T* t = find<T>()) return *t;
    make(std::type_index(typeid(T)));
    return *find<T>();
}

template <class W>
W* Registry::Show(QWidget* owner) {
    const std::type_index key(typeid(W));
    auto it = forms_.find(key);
    if (it != forms_.end() && it->second && !it->second->unloading()) {
        present(it->second);
        return static_cast<W*>(it->second.data());
    }
    W* w = new W(app_, owner);
    forms_[key] = w;
    try {
        w->Form_Load();
    } catch (const std::exception& e) {
        forms_.erase(key);
        delete w;
        ReportError(e);
        return nullptr;
    }
    if (w->startsCentred()) CenterOnScreen(w);
    present(w);
    return w;
}

template <class W>
W* Registry::ShowOwnedBy(QWidget* owner) {
    if (W* open = Loaded<W>(); open && !open->unloading()) adopt(open, owner);
    return Show<W>(owner);
}

}  // namespace forms
