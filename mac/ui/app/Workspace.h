#pragma once
// What the splash drawer needs of the desktop: whether a file is an executable
// program, the mounted removable volumes, starting a program, and opening a web
// address with the desktop's handler. SystemWorkspace is the real one; tests
// put in their own.
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

class Workspace {
  public:
    virtual ~Workspace() = default;
    // A regular file that this process may execute.
    virtual bool isExecutableFileAtPath(const QString& path) const = 0;
    // A program on the removable volume mounted at `volume` that may be
    // started from there (see VolumeProgram::isLaunchable).
    virtual bool isLaunchableOnVolume(const QString& path, const QString& volume) const = 0;
    // The mount points of the mounted removable volumes, in mount order; no
    // value when the mount table cannot be read.
    virtual std::optional<QStringList> mountedRemovableMedia() const = 0;
    // Starts the program on its own (it outlives this one), in the user's home
    // folder (never on the volume it came from); false when it could not be
    // started.
    virtual bool launchApplication(const QString& path) = 0;
    virtual bool openURL(const QUrl& url) = 0;
};

class SystemWorkspace : public Workspace {
  public:
    bool isExecutableFileAtPath(const QString& path) const override;
    bool isLaunchableOnVolume(const QString& path, const QString& volume) const override;
    std::optional<QStringList> mountedRemovableMedia() const override;
    bool launchApplication(const QString& path) override;
    bool openURL(const QUrl& url) override;
};
