#pragma once
// The user-interface side of GPSUiHandOff: when the reader rings, it runs the
// hand-off's queue in order.
#include "GPSUiHandOff.h"

#include <QObject>
#include <memory>

class QSocketNotifier;

class GPSUiHandOffDelivery : public QObject {
    Q_OBJECT
  public:
    GPSUiHandOffDelivery(std::shared_ptr<GPSUiHandOff::State> state, QObject* parent);

  public slots:
    // Runs every queued work item. Called by the bell's notifier, or by name
    // as a queued call when the hand-off has no bell.
    void runQueue();

  private:
    std::shared_ptr<GPSUiHandOff::State> state_;
    QSocketNotifier* notifier_ = nullptr;
};
