// fixscope's window as assistive technology reads it: every control of the
// setup panel, the log view, the status panel's picture and the menu entries
// have a name and a description, with and without the engineering controls.
#include "AccessibleGaps.h"
#include "CBaseWnd.h"
#include "LogView.h"
#include "QtTestApp.h"
#include "ResourceIds.h"
#include "ResourceTables.h"
#include "Window.h"

#include <QAction>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(FixscopeAccessibleText, EveryControlAndPictureHasANameAndADescription) {
    fixtest::TestApp();
    const struct {
        const char* legend;
        bool engineering;
    } cases[] = {{"the panel as shipped", false}, {"with the engineering controls", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legend);
        fixui::MainWindowOptions options;
        options.quitOnDestroy = false;
        options.watchDevices = false;
        options.engineering = c.engineering;
        options.listPorts = [] { return std::vector<std::string>{"/dev/ttyUSB7"}; };
        auto window = std::make_unique<fixui::CBaseWnd>(std::move(options));
        ASSERT_TRUE(window->Create());
        QWidget* top = window->hwnd->window();
        top->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(top));

        const fixtest::AccessibleWalk walk = fixtest::WalkAccessibleTexts(top);
        EXPECT_TRUE(walk.gaps.isEmpty()) << walk.gaps.join('\n').toStdString();

        // The walk reached every shown control of the panel and both views.
        fixui::HWND panel = window->Setup().hwnd;
        for (const fixres::ControlTemplate& t : fixres::FindDialog(fixres::IDD_SETUP)->controls) {
            if (t.id == fixres::IDC_STATIC) continue;
            QWidget* control = panel->Control(t.id);
            ASSERT_NE(control, nullptr) << t.id;
            EXPECT_EQ(walk.checked.count(control), control->isVisible() ? 1u : 0u) << t.id;
        }
        EXPECT_EQ(walk.checked.count(window->Setup().Log()), 1u) << "log view";
        EXPECT_EQ(walk.checked.count(window->Status().hwnd), 1u) << "status panel";
        const QAction* about =
            top->findChild<QAction*>(QStringLiteral("menu%1").arg(fixres::IDM_ABOUT));
        EXPECT_EQ(walk.checked.count(about), 1u) << "menu entry";

        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
