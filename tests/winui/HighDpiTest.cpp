// fixscope on a screen of device pixel ratio 2 (QT_SCALE_FACTOR=2, set before
// the application starts): the sky plot is drawn for that ratio rather than
// scaled up blocky, the window icon comes in every size of the icon theme, and
// the window, larger than the offscreen screen's 400 x 400 units at that
// scale, is cut to the screen with every control scrolled to on demand.
#include <QByteArray>
#include <QtGlobal>

namespace {
// Before any QApplication of this program exists.
const bool kScaled = qputenv("QT_SCALE_FACTOR", QByteArray("2"));
} // namespace

#include "CBaseWnd.h"
#include "QtTestApp.h"
#include "ResourceIds.h"
#include "ResourceTables.h"
#include "SkyPlotPicture.h"
#include "Window.h"

#include <QComboBox>
#include <QIcon>
#include <QPixmap>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

class FixscopeHighDpiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(kScaled);
        fixtest::TestApp();
        fixui::MainWindowOptions options;
        options.quitOnDestroy = false;
        options.watchDevices = false;
        options.listPorts = [] { return std::vector<std::string>{}; };
        window = std::make_unique<fixui::CBaseWnd>(std::move(options));
        ASSERT_TRUE(window->Create());
        window->hwnd->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window->hwnd));
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->Status().PaintCount() > 0; }, 2000));
        ASSERT_EQ(window->hwnd->devicePixelRatioF(), 2.0)
            << "QT_SCALE_FACTOR did not reach the window";
    }
    void TearDown() override {
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    std::unique_ptr<fixui::CBaseWnd> window;
};

TEST_F(FixscopeHighDpiTest, SkyPlotIsDrawnForTheScreensRatio) {
    const QImage& sky = window->Status().Background();
    EXPECT_EQ(sky.devicePixelRatio(), 2.0);
    EXPECT_EQ(sky.size(), QSize(310, 310)) << "device pixels for 155 x 155 units";

    // On screen: where the picture at scale 2 differs from the scale-1
    // picture doubled (ring edges, coast lines, the globe's rim), the panel
    // shows the fine one. Primitives painted over the sky (texts, rings of
    // satellites) may cover some of those pixels, not most of them.
    const QImage shown =
        window->Status().hwnd->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.devicePixelRatio(), 2.0);
    const QImage fine = sky.convertToFormat(QImage::Format_RGB32);
    const QImage coarse = fixres::SkyPlotPicture(1).convertToFormat(QImage::Format_RGB32);
    int differing = 0, shownFine = 0;
    for (int y = 0; y < 310; ++y)
        for (int x = 0; x < 310; ++x) {
            if (fine.pixel(x, y) == coarse.pixel(x / 2, y / 2)) continue;
            ++differing;
            shownFine += shown.pixel(x, y) == fine.pixel(x, y);
        }
    ASSERT_GT(differing, 1000) << "the scale-2 picture has detail of its own";
    EXPECT_GT(shownFine, differing * 9 / 10);
}

TEST_F(FixscopeHighDpiTest, PictureMadeForAnotherRatioIsDrawnAgainAtTheNextPaint) {
    // As after a move from a screen of ratio 1.
    window->Status().SetBackground(fixres::SkyPlotPicture(1));
    window->Status().hwnd->repaint();
    EXPECT_EQ(window->Status().Background().devicePixelRatio(), 2.0);
    EXPECT_EQ(window->Status().Background().size(), QSize(310, 310));
}

TEST_F(FixscopeHighDpiTest, WindowIconComesInEverySizeOfTheIconTheme) {
    const QList<QSize> sizes = window->hwnd->windowIcon().availableSizes();
    for (int size : fixres::kIconSizes) {
        SCOPED_TRACE(size);
        EXPECT_TRUE(sizes.contains(QSize(size, size)));
        const QImage file(QString::fromUtf8(fixres::kIconPath).arg(size));
        EXPECT_EQ(file.size(), QSize(size, size));
    }
}

TEST_F(FixscopeHighDpiTest, WindowLargerThanTheScreenFitsItAndEveryControlCanBeScrolledTo) {
    fixui::Window* frame = window->hwnd;
    QWidget* client = frame->Client();
    const QRect available = frame->screen()->availableGeometry();
    ASSERT_LT(available.height(), client->height()) << "the screen is not smaller than the window";
    EXPECT_TRUE(available.contains(frame->frameGeometry()))
        << "window " << frame->frameGeometry().width() << "x" << frame->frameGeometry().height()
        << " on a screen of " << available.width() << "x" << available.height();

    auto* scroll = frame->findChild<QScrollArea*>(QStringLiteral("clientScroll"));
    ASSERT_NE(scroll, nullptr) << "the client area does not scroll";
    QWidget* viewport = scroll->viewport();
    ASSERT_TRUE(
        frame->rect().contains(QRect(viewport->mapTo(frame, QPoint(0, 0)), viewport->size())));
    const QRect seen = viewport->rect();

    // Every control shown on the two panels, and the status panel with the
    // signal bars: scrolled to, as much of it as the view can hold is in view.
    std::vector<QWidget*> controls{window->Status().hwnd};
    for (fixui::Window* panel : {window->Setup().hwnd, window->Status().hwnd})
        for (QWidget* w : panel->Client()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (w->isVisibleTo(frame)) controls.push_back(w);
    std::size_t shownInTemplate = 0;
    for (const fixres::ControlTemplate& c : fixres::FindDialog(fixres::IDD_SETUP)->controls)
        shownInTemplate += !c.hidden;
    ASSERT_GT(shownInTemplate, 0u);
    ASSERT_GE(controls.size(), shownInTemplate + 1);
    for (QWidget* w : controls) {
        SCOPED_TRACE(w->metaObject()->className() + (" " + w->objectName().toStdString()));
        if (auto* list = qobject_cast<QComboBox*>(w); list && list->isEditable()) {
            // For an editable list (the port list) ensureWidgetVisible shows
            // only its text cursor: the whole list, by its rectangle.
            const QPoint centre = w->mapTo(scroll->widget(), w->rect().center());
            scroll->ensureVisible(centre.x(), centre.y(), w->width() / 2 + 1, w->height() / 2 + 1);
        } else {
            scroll->ensureWidgetVisible(w, 0, 0);
        }
        // Only the part inside the client area is ever shown (the status
        // panel reaches below it).
        const QRect rect =
            QRect(w->mapTo(viewport, QPoint(0, 0)), w->size())
                .intersected(QRect(client->mapTo(viewport, QPoint(0, 0)), client->size()));
        const QRect shown = rect.intersected(seen);
        EXPECT_GE(shown.width(), std::min(rect.width(), seen.width()));
        EXPECT_GE(shown.height(), std::min(rect.height(), seen.height()));
    }

    // The bottom right corner of the client area (the signal bars') is in view
    // at the end of both scroll bars.
    scroll->horizontalScrollBar()->setValue(scroll->horizontalScrollBar()->maximum());
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    EXPECT_TRUE(
        seen.contains(client->mapTo(viewport, QPoint(client->width() - 1, client->height() - 1))));
}

TEST(SkyPlotPicture, ScaleOneIsTheCommittedPictureAndOtherScalesCoverTheSameUnits) {
    fixtest::TestApp();
    const QImage committed =
        QImage(QString::fromUtf8(fixres::kSkyPlotBitmapPath)).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(committed.size(), QSize(155, 155));
    EXPECT_EQ(fixres::SkyPlotPicture(1).convertToFormat(QImage::Format_RGB32), committed);
    const struct {
        double scale;
        int pixels;
    } table[] = {{1, 155}, {1.25, 194}, {1.5, 233}, {2, 310}, {3, 465}};
    for (const auto& row : table) {
        SCOPED_TRACE(row.scale);
        const QImage sky = fixres::SkyPlotPicture(row.scale);
        EXPECT_EQ(sky.size(), QSize(row.pixels, row.pixels));
        EXPECT_EQ(sky.devicePixelRatio(), row.scale);
        // The centre of the cross is white at every scale, the corner black.
        const int centre = int((77 + 0.5) * row.scale);
        EXPECT_EQ(sky.pixel(centre, int((78 + 0.5) * row.scale)), qRgb(255, 255, 255));
        EXPECT_EQ(sky.pixel(0, 0) & 0xFFFFFF, 0u);
    }
}

} // namespace
