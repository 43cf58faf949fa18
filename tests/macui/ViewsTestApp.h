#pragma once

#include <QApplication>

// The one QApplication of a widget test program, made on first use and never
// destroyed: widgets of every test may outlive any one test. Construct a
// ViewsTestApp as a fixture's first member, so it exists before any widget member.
struct ViewsTestApp {
    ViewsTestApp() {
        static int argc = 1;
        static char name[] = "macui_views_test";
        static char* argv[] = {name, nullptr};
        if (QApplication::instance() == nullptr) new QApplication(argc, argv);
    }
};
