// "&Hapus" asked through a real message box: the clerk's answer, not the
// box's first button, decides whether the shipment goes.
#include "tests/entry/fixture.h"

namespace entry_tests {
namespace {

class DeleteThroughARealBox : public EntryWindow {};

TEST_F(DeleteThroughARealBox, CancelKeepsTheShipmentAndOkDeletesIt) {
    struct Case {
        QMessageBox::StandardButton pressed;
        Rows dataLeft, bagsLeft;
    };
    // Both cases start from two shipments with one bag each and delete 2350001. Cancel leaves both
    // shipments and both bags. Ok leaves only 2350002 with its bag 7, so the bag row goes with its
    // shipment.
    const Case cases[] = {
        {QMessageBox::Cancel, {{"2350001", "", ""}, {"2350002", "", ""}}, {{"2350001", "5"}, {"2350002", "7"}}},
        {QMessageBox::Ok, {{"2350002", "", ""}}, {{"2350002", "7"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pressed == QMessageBox::Ok ? "OK" : "Cancel");
        // A new window and wiped tables for each case, so the first case's outcome cannot carry
        // into the second.
        restart();
        db.exec("DELETE FROM data; DELETE FROM pp8;");
        db.addShipment("2350001");
        db.addShipment("2350002");
        db.addBag("2350001", "5");
        db.addBag("2350002", "7");
        open();
        lookUp(QStringLiteral("2350001"));
        ASSERT_TRUE(w->cmdHapus->isEnabled()) << boxes.prompts();

        testing_support::RealBoxes real;
        QString asked;
        // Receives the box that is actually shown and clicks this case's button. A failed ASSERT
        // inside returns only from this lambda.
        real.look = [&](QMessageBox* box) {
            asked = box->text();
            QAbstractButton* b = box->button(c.pressed);
            ASSERT_TRUE(b);
            b->click();
        };
        testing_support::click(w->cmdHapus);
        // Exactly one question per click.
        EXPECT_EQ(real.seen, 1);
        EXPECT_EQ(asked, QStringLiteral("Anda yakin Akan menghapus ??"));
        EXPECT_EQ(dataRows(), c.dataLeft);
        EXPECT_EQ(db.query("SELECT * FROM pp8 ORDER BY rowid"), c.bagsLeft);
    }
}

}  // namespace
}  // namespace entry_tests
