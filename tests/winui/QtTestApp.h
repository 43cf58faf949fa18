#pragma once
// One QApplication for a widget test program (offscreen platform), made on
// first use and never destroyed: destroying it from an exit handler runs after
// some of Qt's own globals are gone and crashes.
#include <QApplication>

namespace fixtest {

inline QApplication& TestApp() {
    static int argc = 1;
    static char name[] = "fixscope-test";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

} // namespace fixtest
