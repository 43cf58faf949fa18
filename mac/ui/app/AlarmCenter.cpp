#include "AlarmCenter.h"

#include "GPSController.h"
#include "GPSSatelliteSystem.h"
#include "NMEAFields.h"

#include <QAccessible>
#include <QAccessibleEvent>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDateTime>
#include <QVariantMap>
#include <QWidget>
#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <map>
#include <string>

namespace {

std::optional<double> number(std::string_view text) {
    double value = 0.0;
    if (text.empty()) return std::nullopt;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<double> degrees(std::string_view value, std::string_view hemisphere, char negative) {
    const auto raw = number(value);
    if (!raw || hemisphere.size() != 1) return std::nullopt;
    const double whole = static_cast<double>(static_cast<long long>(*raw / 100.0));
    const double result = whole + (*raw - whole * 100.0) / 60.0;
    return hemisphere[0] == negative ? -result : result;
}

} // namespace

AlarmCenter::AlarmCenter(GPSController& gps, QWidget* status, QObject* parent)
    : QObject(parent), gps_(gps), status_(status),
      log_(EventLog::defaultPath(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"))) {
    clock_.start();
    double silence = FixAlarms::kSilenceSeconds;
    if (const char* ms = std::getenv("FIXWATCH_ALARM_SILENCE_MS"))
        if (const auto value = number(ms); value && *value > 0) silence = *value / 1000.0;
    setSilenceSeconds(silence);
    connect(&tick_, &QTimer::timeout, this, [this] { deliver(alarms_.tick(now())); });
    tick_.start();
}

void AlarmCenter::setSilenceSeconds(double seconds) {
    alarms_.setSilenceSeconds(seconds);
    // A silence is seen within a fifth of its length, at most a second late.
    tick_.setInterval(std::clamp(static_cast<int>(seconds * 200.0), 20, 1000));
}

void AlarmCenter::observe(std::string_view text) {
    if (text.size() < 6) return;
    const double t = now();
    const std::string line(text);
    if (line.compare(3, 3, "GGA") != 0) {
        deliver(alarms_.sentence(t));
        return;
    }
    const NMEAFields fields(line);
    FixEpoch epoch;
    epoch.seconds = t;
    epoch.quality = static_cast<int>(number(fields.view(6)).value_or(0));
    epoch.satellitesUsed = number(fields.view(7));
    epoch.hdop = number(fields.view(8));
    epoch.latitude = degrees(fields.view(2), fields.view(3), 'S');
    epoch.longitude = degrees(fields.view(4), fields.view(5), 'W');
    std::vector<FixAlarmEvent> events = alarms_.epoch(epoch);
    // The sky as the satellite drawer has it, once an epoch.
    if (alarms_.settings().interference) {
        std::vector<std::string> inView;
        std::map<std::string, double> strengths;
        const GPSSkyTable& sky = gps_.sky();
        for (int i = 0; i < sky.count(); ++i) {
            const GPSSkySatellite& s = sky.at(i);
            const std::string id = GPSSystemCode(s.system) + std::to_string(s.number);
            inView.push_back(id);
            if (s.strength > 0) strengths[id] = s.strength;
        }
        for (auto& e : alarms_.sky(t, inView, strengths))
            events.push_back(std::move(e));
    }
    deliver(events);
}

void AlarmCenter::deliver(const std::vector<FixAlarmEvent>& events) {
    for (const FixAlarmEvent& event : events) {
        const QString text = QString::fromStdString(event.text);
        // After the line being handled: the monitor shows the alarm below it.
        QMetaObject::invokeMethod(
            this,
            [this, text] { gps_.updateMonitor(std::optional<QString>(tr("Alarm: ") + text)); },
            Qt::QueuedConnection);
        log_.append(QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toStdString(),
                    event.text);
        if (notify_)
            notify_(QStringLiteral("fixwatch"), text);
        else
            notifyDesktop(QStringLiteral("fixwatch"), text);
        if (status_) {
            status_->setAccessibleDescription(text);
            QAccessibleEvent changed(status_, QAccessible::DescriptionChanged);
            QAccessible::updateAccessibility(&changed);
            QAccessibleEvent alert(status_, QAccessible::Alert);
            QAccessible::updateAccessibility(&alert);
        }
    }
}

void AlarmCenter::notifyDesktop(const QString& summary, const QString& body) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"),
        QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    call << QStringLiteral("fixwatch") << 0u << QString() << summary << body << QStringList()
         << QVariantMap() << -1;
    // No wait for the answer: without a server the bus answers with an error
    // nobody reads.
    call.setAutoStartService(false);
    bus.send(call);
}
