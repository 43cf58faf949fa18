// The tests' own desktop notification server: owns org.freedesktop.Notifications
// on the session bus and writes each Notify it gets as one line, "summary<TAB>body",
// to the file named by its argument. Prints "ready" once it owns the name.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QFile>
#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <cstdio>

class NotifyServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
  public:
    explicit NotifyServer(const QString& path) : log_(path) {
        log_.open(QIODevice::WriteOnly | QIODevice::Append);
    }

  public slots:
    uint Notify(const QString& app, uint replaces, const QString& icon, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap& hints,
                int timeout) {
        Q_UNUSED(app);
        Q_UNUSED(replaces);
        Q_UNUSED(icon);
        Q_UNUSED(actions);
        Q_UNUSED(hints);
        Q_UNUSED(timeout);
        log_.write((summary + QLatin1Char('\t') + body + QLatin1Char('\n')).toUtf8());
        log_.flush();
        return ++id_;
    }
    QStringList GetCapabilities() { return {QStringLiteral("body")}; }

  private:
    QFile log_;
    uint id_ = 0;
};

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: fixwatch_notify_server LOGFILE\n");
        return 2;
    }
    NotifyServer server(QString::fromLocal8Bit(argv[1]));
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &server,
                            QDBusConnection::ExportAllSlots) ||
        !bus.registerService(QStringLiteral("org.freedesktop.Notifications"))) {
        std::fprintf(stderr, "fixwatch_notify_server: cannot own the name on the session bus\n");
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}

#include "NotifyServer.moc"
