#pragma once
// The alarms of the running session (FixAlarms) as the window gives them:
// each goes out once per change as a monitor line, a line in the events log,
// a desktop notification (org.freedesktop.Notifications over the session
// bus; without a bus or a notification server nothing is shown and nothing
// fails) and an announcement to assistive technology (the status widget's
// accessible description changes, with a description-changed and an alert
// event, as a live region does).
//
// FIXWATCH_ALARM_SILENCE_MS, when set, shortens the silence time of the fix
// lost alarm (for tests).
#include "EventLog.h"
#include "FixAlarms.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <functional>
#include <string_view>

class GPSController;
class QWidget;

class AlarmCenter : public QObject {
    Q_OBJECT
  public:
    // `status`: the widget whose accessible description carries the last alarm.
    AlarmCenter(GPSController& gps, QWidget* status, QObject* parent = nullptr);

    // Every verified line, on the user-interface thread.
    void observe(std::string_view line);
    FixAlarms& alarms() { return alarms_; }
    const EventLog& log() const { return log_; }
    // Instead of the desktop's notification service (tests); empty: D-Bus.
    void setNotifier(std::function<void(const QString& summary, const QString& body)> notify) {
        notify_ = std::move(notify);
    }
    void setSilenceSeconds(double seconds);

  private:
    double now() const { return static_cast<double>(clock_.nsecsElapsed()) / 1e9; }
    void deliver(const std::vector<FixAlarmEvent>& events);
    void notifyDesktop(const QString& summary, const QString& body);

    GPSController& gps_;
    QWidget* status_;
    FixAlarms alarms_;
    EventLog log_;
    QElapsedTimer clock_;
    QTimer tick_;
    std::function<void(const QString&, const QString&)> notify_;
};
