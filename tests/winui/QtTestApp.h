#pragma once
// One QApplication for a widget test program (offscreen platform), made on
// first use and kept to the end of the program.
#include <QApplication>

namespace fixtest {

inline QApplication& TestApp() {
    static int argc = 1;
    static char name[] = "fixscope-test";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

} // namespace fixtest
