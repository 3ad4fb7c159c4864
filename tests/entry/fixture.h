// The entry window over a temporary master.mdb, worked as a clerk works it.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QLabel>
#include <QString>
#include <QTableView>
#include <QTest>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/forms/form.h"
#include "register/bags/frmKantung.h"
#include "register/connections_service.h"
#include "register/entry/frmData.h"
#include "register/store/store.h"
#include "tests/support/support.h"

namespace entry_tests {

// The entry window's captions with the object name each carries, in the
// order they are made.
inline std::vector<std::pair<QLabel*, QString>> captions(const frmData* w) {
    return {{w->lblNoPengiriman, "lblNoPengiriman"},   {w->lblNoLoket, "lblNoLoket"},
            {w->lblKantorAsal, "lblKantorAsal"},       {w->lblKantorTujuan, "lblKantorTujuan"},
            {w->lblTanggal, "lblTanggal"},             {w->lblDariPengirim, "lblDariPengirim"},
            {w->lblNamaPeng, "lblNamaPeng"},           {w->lblAlamatPeng, "lblAlamatPeng"},
            {w->lblKodePosPeng, "lblKodePosPeng"},     {w->lblKotaPeng, "lblKotaPeng"},
            {w->lblTelpPeng, "lblTelpPeng"},           {w->lblKepadaPenerima, "lblKepadaPenerima"},
            {w->lblNamaPen, "lblNamaPen"},             {w->lblAlamatPen, "lblAlamatPen"},
            {w->lblKodePosPen, "lblKodePosPen"},       {w->lblKotaPen, "lblKotaPen"},
            {w->lblTelpPen, "lblTelpPen"},             {w->lblJenisPaket, "lblJenisPaket"},
            {w->lblBerat, "lblBerat"},                 {w->lblBiaya, "lblBiaya"},
            {w->lblKg, "lblKg"}};
}

using testing_support::MsgBoxRecorder;
using testing_support::TempDb;
using Rows = std::vector<std::vector<std::string>>;

// What a clerk sees of the controls the lookup, change mode, delete and save
// switch. Entry fields: all enabled, all disabled, or a mix.
struct Look {
    enum Fields { Disabled, Enabled, Mixed };
    Fields fields = Mixed;
    bool cbo = false, simpan = false, update = false, rubah = false, hapus = false;
    QWidget* focus = nullptr;
    QStringList texts;  // the 15 entry boxes, then the service type and the picker's date
    bool operator==(const Look&) const = default;
};

inline std::string describe(const Look& l) {
    const char* f[] = {"disabled", "enabled", "mixed"};
    std::string s = std::string("fields ") + f[l.fields] + " cbo " + (l.cbo ? "on" : "off") + " simpan " +
                    (l.simpan ? "on" : "off") + " update " + (l.update ? "shown" : "hidden") + " rubah " +
                    (l.rubah ? "on" : "off") + " hapus " + (l.hapus ? "on" : "off") + " focus " +
                    (l.focus ? l.focus->objectName().toStdString() : "-") + " texts [" +
                    l.texts.join('|').toStdString() + "]";
    return s;
}

// The fifteen text boxes of the entry fields, in their record order.
inline std::vector<QLineEdit*> entryBoxes(frmData* w) {
    return {w->txtNoLoket,     w->txtKantorAsal, w->txtKantorTujuan, w->txtNamaPeng, w->txtAlamatPeng,
            w->txtKodePosPeng, w->txtKotaPeng,   w->txtTelpPeng,     w->txtNamaPen,  w->txtAlamatPen,
            w->txtKodePosPen,  w->txtKotaPen,    w->txtTelpPen,      w->txtBerat,    w->txtBiaya};
}

class EntryWindow : public ::testing::Test {
protected:
    TempDb db;
    MsgBoxRecorder boxes;
    std::unique_ptr<forms::AppContext> app;
    frmData* w = nullptr;

    void SetUp() override {
        app = std::make_unique<forms::AppContext>(db.folder());
        store::ProvideConnections(*app);
        boxes.attach(*app);
    }

    void TearDown() override {
        for (forms::Form* f : app->forms().loaded()) f->Unload();
        testing_support::pump();
        app.reset();
    }

    // A fresh run over the same file, with the window closed: the file can
    // be changed in between as another program would.
    void restart() {
        EntryWindow::TearDown();
        w = nullptr;
        EntryWindow::SetUp();
    }

    // A press of the button that leaves the focus where it is, as a click
    // that the focus does not follow.
    static void press(QPushButton* b) {
        b->click();
        testing_support::pump();
    }

    store::Connections& connections() { return app->get<store::Connections>(); }
    dataaccess::Recordset& shipments() { return connections().deMasterData.rscmdData(); }
    dataaccess::Recordset& bags() { return connections().dePp8.rscmdPp8(); }

    frmData* open(QWidget* owner = nullptr) {
        w = app->forms().Show<frmData>(owner);
        EXPECT_TRUE(w) << boxes.prompts();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        testing_support::pump();
        return w;
    }

    // The title bar's close box.
    void closeWindow() {
        w->close();
        testing_support::pump();
        w = nullptr;
    }

    frmKantung* bagWindow() const { return app->forms().Loaded<frmKantung>(); }

    // Whether a new-shipment entry is under way: Enter in the counter-number
    // box (pressed here even where the box is disabled) begins a bag row.
    bool enterBeginsBagRow() {
        const std::size_t rows = bags().rowCount();
        w->txtNoLoket_KeyPress(forms::kEnter);
        return bags().pending() == dataaccess::Recordset::Pending::NewRow && bags().rowCount() == rows + 1;
    }

    // The clerk picks an entry of the service-type list with the mouse.
    void pick(const QString& service) {
        QComboBox* c = w->cboJenisPaket;
        const int i = c->findText(service);
        ASSERT_GE(i, 0) << service.toStdString();
        c->showPopup();
        testing_support::pump(50);
        QAbstractItemView* v = c->view();
        const QModelIndex index = v->model()->index(i, c->modelColumn(), v->rootIndex());
        v->scrollTo(index);
        // A release too soon after the popup opened is taken for the opening click.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(index).center());
        testing_support::pump(50);
    }

    // Picks a service type, puts the whole number into the number box as
    // typed over the prefix, and presses Enter there.
    void lookUp(const QString& number, const QString& service = QStringLiteral("Biasa")) {
        if (w->cboJenisPaket->isEnabled()) pick(service);
        QLineEdit* box = w->txtNoPengiriman;
        box->setFocus();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Delete);
        testing_support::keys(box, number);
        testing_support::enter(box);
    }


    Look look() const {
        Look l;
        std::vector<QWidget*> fields;
        for (QLineEdit* b : entryBoxes(w)) fields.push_back(b);
        fields.push_back(w->dtTanggal);
        int on = 0;
        for (QWidget* f : fields) on += f->isEnabled();
        l.fields = on == 0 ? Look::Disabled : on == int(fields.size()) ? Look::Enabled : Look::Mixed;
        l.cbo = w->cboJenisPaket->isEnabled();
        l.simpan = w->cmdSimpan->isEnabled();
        l.update = w->cmdUpdate->isVisible();
        l.rubah = w->cmdRubah->isEnabled();
        l.hapus = w->cmdHapus->isEnabled();
        l.focus = QApplication::focusWidget();
        for (QLineEdit* b : entryBoxes(w)) l.texts << b->text();
        l.texts << w->cboJenisPaket->currentText() << w->dtTanggal->date().toString(Qt::ISODate);
        return l;
    }

    Rows dataRows() const {
        return db.query("SELECT No_Pengiriman, No_Loket, Nm_Pengirim FROM data ORDER BY rowid");
    }
    Rows bagRows() const {
        return db.query("SELECT No_Pengiriman, No_Kantung, typeof(No_Kantung) FROM pp8 ORDER BY rowid");
    }
    // Every field of a shipment's rows as the file holds it: type and bytes.
    Rows rowBytes(const std::string& number) const {
        std::string cols;
        for (const std::string& f : store::dataFields())
            cols += (cols.empty() ? "" : ", ") + ("typeof(" + f + "), hex(" + f + ")");
        return db.query("SELECT " + cols + " FROM data WHERE No_Pengiriman='" + number + "' ORDER BY rowid");
    }

    // The line of the entry window's grid that shows this shipment number.
    int gridLine(const QString& number) const {
        QAbstractItemModel* m = w->DataGrid1->view()->model();
        for (int row = 0; row < m->rowCount(); ++row)
            if (m->index(row, 0).data().toString() == number) return row;
        return -1;
    }
    // A click on a line of a grid.
    static void clickLine(forms::DataGrid* grid, int row) {
        QTableView* v = grid->view();
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(row, 0)).center());
        testing_support::pump();
    }
};

// A trigger that makes the file refuse one kind of write, as a locked or
// read-only file would.
inline void refuse(const TempDb& db, const std::string& name, const std::string& when) {
    db.exec("CREATE TRIGGER " + name + " " + when + " BEGIN SELECT RAISE(ABORT, '" + name +
            ": the file refuses the change'); END;");
}

// File permissions bind an ordinary user only, not the administrator: while
// it lives, the files are the clerk's and the process acts as the clerk.
class AsClerk {
public:
    explicit AsClerk(const QString& folder) {
        if (geteuid() != 0) return;
        const uid_t nobody = 65534;
        for (const auto& e : std::filesystem::directory_iterator(folder.toStdString()))
            EXPECT_EQ(chown(e.path().c_str(), nobody, nobody), 0);
        EXPECT_EQ(chown(folder.toLocal8Bit().constData(), nobody, nobody), 0);
        switched_ = setegid(nobody) == 0 && seteuid(nobody) == 0;
        EXPECT_TRUE(switched_);
    }
    ~AsClerk() {
        if (!switched_) return;
        EXPECT_EQ(seteuid(0), 0);
        EXPECT_EQ(setegid(0), 0);
    }
    AsClerk(const AsClerk&) = delete;
    AsClerk& operator=(const AsClerk&) = delete;

private:
    bool switched_ = false;
};

inline void setMode(const std::string& path, mode_t mode) {
    for (const char* suffix : {"", "-wal", "-shm"}) chmod((path + suffix).c_str(), mode);
}

// A way to make the file refuse a write, and to take it back; the failure
// text names it.
struct Refusal {
    const char* name;
    std::function<void()> make, remove;
    QString says;
};

// The file made read-only for the clerk (clerk is switched to on first use).
inline Refusal readOnlyFile(const TempDb& db, std::optional<AsClerk>& clerk) {
    return {"a read-only file",
            [&db, &clerk] {
                if (!clerk) clerk.emplace(db.folder());
                setMode(db.path(), 0444);
            },
            [&db] { setMode(db.path(), 0644); }, QStringLiteral("read-only")};
}

}  // namespace entry_tests
