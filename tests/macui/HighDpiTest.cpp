// fixwatch on a screen of device pixel ratio 2 (QT_SCALE_FACTOR=2, set before
// the application starts): the splash picture is drawn for that ratio rather
// than scaled up, the painted views paint in the window's units at the
// screen's resolution, and the application icon comes in every size of the
// icon theme.
#include <QByteArray>
#include <QtGlobal>

namespace {
// Before any QApplication of this program exists.
const bool kScaled = qputenv("QT_SCALE_FACTOR", QByteArray("2"));
} // namespace

#include "AppController.h"
#include "AppTestSupport.h"
#include "FixwatchPictures.h"
#include "MacUiTestSupport.h"
#include "MainWindow.h"
#include "SplashController.h"
#include "SplashPanel.h"
#include "ui_main.h"

#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class HighDpiTest : public AppFixture {};

TEST_F(HighDpiTest, SplashPictureIsDrawnForTheScreensRatio) {
    ASSERT_TRUE(kScaled);
    FixwatchLayout& layout = make({"/dev/ttyUSB0"});
    layout.awakeFromNib();
    QLabel* view = layout.splashPanel().splashImageView();
    ASSERT_TRUE(waitFor([&] { return view->isVisible(); }));
    ASSERT_EQ(view->devicePixelRatioF(), 2.0) << "QT_SCALE_FACTOR did not reach the window";
    const QPixmap picture = view->pixmap();
    EXPECT_EQ(picture.devicePixelRatio(), 2.0);
    EXPECT_EQ(picture.size(), QSize(400, 400)) << "device pixels";
    EXPECT_EQ(picture.deviceIndependentSize(), QSizeF(200, 200)) << "the window's units";
}

TEST_F(HighDpiTest, SplashPictureAtTwiceTheScaleHasItsOwnDetail) {
    // A picture drawn at scale 2 is not the scale-1 picture with each pixel
    // doubled: anti-aliased edges fall inside the 2 x 2 blocks.
    const QImage fine = fixwatch_pictures::splashPicture(2);
    const QImage coarse = fixwatch_pictures::splashPicture(1);
    ASSERT_EQ(fine.size(), QSize(400, 400));
    ASSERT_EQ(coarse.size(), QSize(200, 200));
    int mixedBlocks = 0;
    for (int y = 0; y < 400; y += 2)
        for (int x = 0; x < 400; x += 2) {
            const QRgb p = fine.pixel(x, y);
            mixedBlocks += fine.pixel(x + 1, y) != p || fine.pixel(x, y + 1) != p ||
                           fine.pixel(x + 1, y + 1) != p;
        }
    EXPECT_GT(mixedBlocks, 1000);
    // And it is the same picture: scaled down, it differs little from the
    // scale-1 one.
    const QImage down = fine.scaled(200, 200, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    double difference = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) {
            const QRgb a = down.pixel(x, y), b = coarse.pixel(x, y);
            difference += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                          std::abs(qBlue(a) - qBlue(b));
        }
    EXPECT_LT(difference / (200 * 200 * 3), 8.0) << "mean difference per channel";
}

TEST_F(HighDpiTest, PaintedViewsPaintInTheWindowsUnitsAtFullResolution) {
    FixwatchLayout& layout = make({"/dev/ttyUSB0"});
    layout.awakeFromNib();
    MainWindow& window = layout.window();
    ASSERT_TRUE(waitFor([&] { return window.isVisible(); }));
    for (QWidget* view : {static_cast<QWidget*>(window.form().compassView),
                          static_cast<QWidget*>(window.form().dataReadyView)}) {
        SCOPED_TRACE(view->objectName().toStdString());
        const QPixmap shot = view->grab();
        EXPECT_EQ(shot.devicePixelRatio(), 2.0);
        EXPECT_EQ(shot.size(), view->size() * 2);
    }
}

TEST_F(HighDpiTest, ApplicationIconComesInEverySizeOfTheIconTheme) {
    FixwatchLayout& layout = make({"/dev/ttyUSB0"});
    layout.awakeFromNib();
    const QIcon icon = QApplication::windowIcon();
    const QList<QSize> sizes = icon.availableSizes();
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        SCOPED_TRACE(size);
        EXPECT_TRUE(sizes.contains(QSize(size, size)));
        const QImage file(QString::fromLatin1(AppController::kApplicationIcon).arg(size));
        EXPECT_EQ(file.size(), QSize(size, size));
    }
}

} // namespace
