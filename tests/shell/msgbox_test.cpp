// Message boxes show their text as it stands: markup in a database location
// that a failure names is neither rendered nor followed.
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QTemporaryDir>

#include "register/connections_service.h"
#include "register/entry/frmData.h"
#include "tests/shell/fixture.h"

namespace {

TEST(MessageBox, MarkupInAFailureTextIsShownAsItStandsAndLoadsNothing) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A picture that an <img> in the text would load into the box.
    const QString picture = dir.path() + "/big.png";
    QImage big(400, 400, QImage::Format_RGB32);
    big.fill(Qt::red);
    ASSERT_TRUE(big.save(picture));
    const QString folder = dir.path() + "/<b>kantor</b><img src=\"" + picture + "\">";

    forms::AppContext app(folder);
    store::ProvideConnections(app);
    testing_support::RealBoxes real;
    QString shown;
    int height = 0;
    real.look = [&](QMessageBox* box) {
        auto* label = box->findChild<QLabel*>("qt_msgbox_label");
        ASSERT_TRUE(label);
        shown = label->text();
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
        height = label->sizeHint().height();
    };
    EXPECT_EQ(app.forms().Show<frmData>(nullptr), nullptr);  // master.mdb is not there
    ASSERT_EQ(real.seen, 1);
    EXPECT_TRUE(shown.contains(folder)) << shown.toStdString();
    EXPECT_LT(height, 200) << "the picture was loaded into the box";
}

}  // namespace
