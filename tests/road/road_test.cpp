// One shipment from login to bag number, as a clerk walks it at the counter,
// over a real temporary master.mdb.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QMenu>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "platform/forms/form.h"
#include "platform/locale/locale.h"
#include "register/bags/frmKantung.h"
#include "register/entry/frmData.h"
#include "shell/app.h"
#include "shell/frmMenuUTama.h"
#include "shell/frmPass.h"
#include "shell/settings.h"
#include "tests/support/support.h"

namespace {

using testing_support::enter;
using testing_support::keys;
using testing_support::pump;
using Rows = std::vector<std::vector<std::string>>;

QWidget* focused() { return QApplication::focusWidget(); }

// Keys go where the focus is, as at the counter.
void typeHere(const QString& text) { keys(focused(), text); }
void enterHere() { enter(focused()); }

// Alt+letter opens a menu of the bar, a letter chooses in it.
void menuChoice(QWidget* window, char menuKey, char entryKey) {
    QTest::keyClick(window, menuKey, Qt::AltModifier);
    pump(250);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_TRUE(menu) << "no menu opened by Alt+" << menuKey;
    QTest::keyClick(menu, entryKey);
    pump(250);
}

// The clerk goes back to a window. Its owned windows count as it for
// qWaitForWindowActive, so wait for the window itself.
bool backTo(QWidget* window) {
    window->activateWindow();
    return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; });
}

class Road : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        // No run touches the real user's folders.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path() + "/config"));
        qputenv("XDG_DATA_HOME", QFile::encodeName(home.path() + "/data"));
        app = std::make_unique<forms::AppContext>(db.folder());
        app->put(std::make_unique<shell::Settings>(home.path() + "/prjTarvo.ini"));  // the delivered login
        shell::ProvideServices(*app);
        boxes.attach(*app);
        app->setQuit([this] { ++ends; });
        main = shell::OpenMainWindow(*app);
        ASSERT_TRUE(QTest::qWaitForWindowActive(main));
        pump();
    }

    void TearDown() override {
        for (forms::Form* f : app->forms().loaded()) f->Unload();
        delete main.data();  // with the windows it owns
        pump();
        app.reset();
    }

    QTemporaryDir home;
    testing_support::TempDb db;
    testing_support::MsgBoxRecorder boxes;
    std::unique_ptr<forms::AppContext> app;
    QPointer<frmMenuUTama> main;
    int ends = 0;
};

TEST_F(Road, OneShipmentFromLoginToBagNumber) {
    // Login.
    menuChoice(main, 'l', 'p');
    frmPass* login = app->forms().Loaded<frmPass>();
    ASSERT_TRUE(login);
    ASSERT_TRUE(QTest::qWaitForWindowActive(login));
    typeHere(QString::fromLatin1(shell::Settings::kDefaultUserName));
    enterHere();
    typeHere(QString::fromLatin1(shell::Settings::kDefaultPassword));
    enterHere();
    enterHere();  // "&Ok"
    ASSERT_EQ(boxes.count(), 0u) << boxes.prompts();
    ASSERT_TRUE(main->mnuInputData->menuAction()->isEnabled());

    // "Data &Pengiriman".
    ASSERT_TRUE(backTo(main));
    menuChoice(main, 'i', 'p');
    frmData* entry = app->forms().Loaded<frmData>();
    ASSERT_TRUE(entry);
    ASSERT_TRUE(QTest::qWaitForWindowActive(entry));
    ASSERT_EQ(focused(), entry->cboJenisPaket);

    // "Kilat" from the service list, with the keyboard.
    QTest::keyClick(focused(), Qt::Key_F4);
    pump(50);
    QAbstractItemView* list = entry->cboJenisPaket->view();
    ASSERT_TRUE(list->isVisible());
    const QModelIndex kilat = list->model()->index(entry->cboJenisPaket->findText("Kilat"), 0);
    list->setCurrentIndex(kilat);
    QTest::keyClick(list, Qt::Key_Return);
    pump(50);
    ASSERT_EQ(entry->txtNoPengiriman->text(), QStringLiteral("1034"));
    ASSERT_EQ(focused(), entry->txtNoPengiriman);

    // The number completed; it is not stored yet.
    QTest::keyClick(focused(), Qt::Key_End);
    typeHere("567");
    enterHere();
    ASSERT_EQ(boxes.prompts(), "Data belum ada, silahkan kita lanjutkan ??");
    boxes.clear();

    // The Enter chain, a value typed into every box it visits.
    const std::vector<std::pair<QWidget*, QString>> chain = {
        {entry->txtNoLoket, "07"},           {entry->txtKantorTujuan, "Cirebon"},
        {entry->txtNamaPeng, "Budi"},         {entry->txtAlamatPeng, "Jl. Siliwangi 3"},
        {entry->txtKodePosPeng, "45571"},     {entry->txtKotaPeng, "Kuningan"},
        {entry->txtTelpPeng, "0232-871"},     {entry->txtNamaPen, "Sari"},
        {entry->txtAlamatPen, "Jl. Kartini 9"}, {entry->txtKodePosPen, "45111"},
        {entry->txtKotaPen, "Cirebon"},       {entry->txtTelpPen, "0231-200"},
        {entry->txtBerat, "2"}};
    for (const auto& [box, text] : chain) {
        ASSERT_EQ(focused(), box) << "expected " << box->objectName().toStdString() << ", focus in "
                                  << testing_support::focusName().toStdString();
        typeHere(text);
        enterHere();
    }
    EXPECT_EQ(entry->txtKantorAsal->text(), QStringLiteral("Wetankarsa"));
    EXPECT_EQ(entry->txtBiaya->text(), QStringLiteral("43900"));
    ASSERT_EQ(focused(), entry->cmdSimpan);
    enterHere();
    ASSERT_EQ(boxes.count(), 0u) << boxes.prompts();

    // The bag window, on the new bag row.
    frmKantung* bag = app->forms().Loaded<frmKantung>();
    ASSERT_TRUE(bag);
    ASSERT_TRUE(QTest::qWaitForWindowActive(bag));
    EXPECT_EQ(bag->txtNo_Pengiriman->text(), QStringLiteral("1034567"));
    EXPECT_EQ(bag->txtNo_Kantung->text(), QStringLiteral("0"));
    testing_support::click(bag->Command3);  // "Edit"
    ASSERT_EQ(focused(), bag->txtNo_Kantung);
    typeHere("K-17");
    enterHere();
    ASSERT_EQ(focused(), bag->Command2);
    enterHere();  // "Simpan"
    EXPECT_EQ(boxes.count(), 0u) << boxes.prompts();

    const std::string today = regional::today().toString(Qt::ISODate).toStdString();
    const Rows stored = {{"1034567", "07", "Wetankarsa", "Cirebon", today, "Budi", "Jl. Siliwangi 3", "45571",
                          "Kuningan", "0232-871", "Sari", "Jl. Kartini 9", "45111", "Cirebon", "0231-200",
                          "Kilat", "2", "43900"}};
    Rows shipment = db.query("SELECT * FROM data");
    ASSERT_EQ(shipment.size(), 1u);
    EXPECT_EQ(shipment[0].back(), "<null>");  // the bag number waits on the connection
    shipment[0].pop_back();
    EXPECT_EQ(shipment, stored);
    EXPECT_EQ(db.query("SELECT * FROM pp8"), (Rows{{"1034567", "K-17"}}));

    // "&Keluar" in the main menu ends the run, writing what waited.
    ASSERT_TRUE(backTo(main));
    menuChoice(main, 'l', 'k');
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(db.query("SELECT Jns_Pembayaran FROM data"), (Rows{{"K-17"}}));
    EXPECT_EQ(db.count("data"), 1u);
    EXPECT_EQ(db.query("SELECT * FROM pp8"), (Rows{{"1034567", "K-17"}}));
}

}  // namespace
