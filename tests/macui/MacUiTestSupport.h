#pragma once
// What the widget tests of fixwatch's user interface share: one QApplication
// for the test program, and a temporary $XDG_CONFIG_HOME for the stored
// settings, restored afterwards.
#include <QApplication>
#include <QByteArray>
#include <QTemporaryDir>

inline QApplication& testApp() {
    static int argc = 1;
    static char name[] = "macui_test";
    static char* argv[] = {name, nullptr};
    static QApplication instance(argc, argv);
    return instance;
}

class ScopedConfigHome {
  public:
    ScopedConfigHome()
        : hadOld_(qEnvironmentVariableIsSet("XDG_CONFIG_HOME")), old_(qgetenv("XDG_CONFIG_HOME")) {
        qputenv("XDG_CONFIG_HOME", dir_.path().toUtf8());
    }
    ~ScopedConfigHome() {
        if (hadOld_)
            qputenv("XDG_CONFIG_HOME", old_);
        else
            qunsetenv("XDG_CONFIG_HOME");
    }
    ScopedConfigHome(const ScopedConfigHome&) = delete;
    ScopedConfigHome& operator=(const ScopedConfigHome&) = delete;

    bool isValid() const { return dir_.isValid(); }
    QString path() const { return dir_.path(); }

  private:
    QTemporaryDir dir_;
    bool hadOld_;
    QByteArray old_;
};
