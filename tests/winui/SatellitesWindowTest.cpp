// View > Satellites in the main window: Ctrl+T opens the table, the lines the
// receiver sends fill it, Esc hides it and it opens again where it was.
#include "SatellitesWindow.h"
#include "CBaseWnd.h"
#include "QtTestApp.h"
#include "ResourceIds.h"
#include "Window.h"

#include <QAction>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using fixui::CBaseWnd;

TEST(SatellitesWindowTest, CtrlTOpensTheTableEscHidesItAndItComesBackInPlace) {
    fixtest::TestApp();
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    fixui::MainWindowOptions options;
    options.quitOnDestroy = false;
    options.watchDevices = false;
    options.listPorts = [] { return std::vector<std::string>{}; };
    options.chooseReplay = [] { return std::optional<std::string>(); };
    auto window = std::make_unique<CBaseWnd>(std::move(options));
    ASSERT_TRUE(window->Create());
    window->hwnd->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window->hwnd));
    window->hwnd->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window->hwnd));

    QAction* item =
        window->hwnd->findChild<QAction*>(QStringLiteral("menu%1").arg(fixres::IDM_SATELLITES));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(window->Satellites(), nullptr) << "made on first opening only";
    QTest::keyClick(window->hwnd, Qt::Key_T, Qt::ControlModifier);
    fixscope::SatellitesWindow* table = window->Satellites();
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(table->isVisible());

    // The receiver's lines reach the open table (two bands of GPS 1).
    for (const char16_t* line : {u"$GPTXT,first line\r\n", u"$GNRMC,,V,,,,,,,,,,N*4D\r\n",
                                 u"$GPGSV,1,1,02,01,40,100,45,03,20,200,30,1*63\r\n",
                                 u"$GPGSV,1,1,01,01,40,100,40,8*5C\r\n"})
        window->Session().DecodeLine(line);
    EXPECT_EQ(table->Model().rowCount(), 2);
    EXPECT_EQ(table->Model().headerData(6, Qt::Horizontal).toString(), QStringLiteral("L5-Q"));

    table->move(table->pos() + QPoint(40, 30));
    const QRect place = table->geometry();
    QTest::keyClick(&table->View(), Qt::Key_Escape);
    EXPECT_FALSE(table->isVisible());
    item->trigger();
    EXPECT_EQ(window->Satellites(), table) << "the same window, not a new one";
    EXPECT_TRUE(table->isVisible());
    EXPECT_EQ(table->geometry(), place);

    window.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
