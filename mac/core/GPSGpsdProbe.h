#pragma once
// Twin of fixscope's win/ui/GpsdProbe.h. Asks, off the window thread,
// whether a gpsd answers on this machine, and hands the answer to the window
// thread. The question takes a name look-up and a connection (a quarter of a
// second at most, see SerialPortList::localGpsdAnswers), which a window never
// waits for: the port list is shown at once and gains "gpsd (localhost)" when
// the answer comes.
#include <QObject>

#include <functional>
#include <memory>

class GPSGpsdProbe : public QObject {
  public:
    // `probe` runs on a helper thread and must own what it uses (it may
    // outlive this object); `answered` runs on this object's thread.
    GPSGpsdProbe(std::function<bool()> probe, std::function<void(bool)> answered);
    // Never waits for a probe still running: its answer is dropped.
    ~GPSGpsdProbe() override;
    GPSGpsdProbe(const GPSGpsdProbe&) = delete;
    GPSGpsdProbe& operator=(const GPSGpsdProbe&) = delete;

    // Asks again; the answer of an earlier question that comes later is dropped.
    void start();

  private:
    struct Shared;
    std::function<bool()> probe_;
    std::shared_ptr<Shared> shared_;
};
