#pragma once
// Where the navigation application Helmaro may be installed, in the order it is
// looked for: the system-wide installation, then the "Linux/Helmaro" folder of
// each mounted removable volume (the receiver's companion disc or stick), in
// mount order. The first candidate that is an executable file wins; on a
// volume only a program that may be started from there
// (Workspace::isLaunchableOnVolume).
#include <QString>
#include <optional>

class Workspace;

class HelmaroLocator {
  public:
    static constexpr const char* kInstalledPath = "/opt/Helmaro/Helmaro";
    static constexpr const char* kVolumePath = "Linux/Helmaro/Helmaro";

    // The program on a volume: the volume's path joined with kVolumePath,
    // without doubled separators.
    static QString onVolume(const QString& volume);
    // The first executable candidate, or nothing. Volumes are asked for only
    // when the installed path is not executable.
    static std::optional<QString> find(const Workspace& workspace);
};
