#pragma once
// What the widget tests of fixwatch's user interface share: one QApplication
// for the test program, and a temporary $XDG_CONFIG_HOME for the stored
// settings, restored afterwards.
#include <QApplication>
#include <QByteArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Made on first use and destroyed when the last test has run, through a global
// test environment: left to the exit handlers it would go after Qt Test's own
// input devices, which it refers to, and left alone it would leak font caches.
class TestAppEnvironment : public ::testing::Environment {
  public:
    static QApplication& app() {
        static int argc = 1;
        static char name[] = "macui_test";
        static char* argv[] = {name, nullptr};
        if (!instance_) instance_ = new QApplication(argc, argv);
        return *instance_;
    }
    void TearDown() override {
        delete instance_;
        instance_ = nullptr;
    }

  private:
    static inline QApplication* instance_ = nullptr;
};

inline ::testing::Environment* const kTestAppEnvironment =
    ::testing::AddGlobalTestEnvironment(new TestAppEnvironment);

inline QApplication& testApp() {
    return TestAppEnvironment::app();
}

class ScopedConfigHome {
  public:
    ScopedConfigHome()
        : hadOld_(qEnvironmentVariableIsSet("XDG_CONFIG_HOME")), old_(qgetenv("XDG_CONFIG_HOME")),
          hadOldState_(qEnvironmentVariableIsSet("XDG_STATE_HOME")),
          oldState_(qgetenv("XDG_STATE_HOME")) {
        qputenv("XDG_CONFIG_HOME", dir_.path().toUtf8());
        // The alarms' events log goes there too, not into the user's home.
        qputenv("XDG_STATE_HOME", dir_.path().toUtf8());
    }
    ~ScopedConfigHome() {
        if (hadOld_)
            qputenv("XDG_CONFIG_HOME", old_);
        else
            qunsetenv("XDG_CONFIG_HOME");
        if (hadOldState_)
            qputenv("XDG_STATE_HOME", oldState_);
        else
            qunsetenv("XDG_STATE_HOME");
    }
    ScopedConfigHome(const ScopedConfigHome&) = delete;
    ScopedConfigHome& operator=(const ScopedConfigHome&) = delete;

    bool isValid() const { return dir_.isValid(); }
    QString path() const { return dir_.path(); }

  private:
    QTemporaryDir dir_;
    bool hadOld_;
    QByteArray old_;
    bool hadOldState_;
    QByteArray oldState_;
};
