#pragma once
// Twin of fixwatch's mac/core/GPSGpsdProbe.h. Asks, off the window thread,
// whether a gpsd answers on this machine, and hands the answer to the window
// thread. The question takes a name look-up and a connection (a quarter of a
// second at most, see LocalGpsdAnswers), which a window never waits for: the
// port list is shown at once and gains "gpsd (localhost)" when the answer comes.
#include <QObject>

#include <functional>
#include <memory>

namespace fixui {

class GpsdProbe : public QObject {
  public:
    // `probe` runs on a helper thread and must own what it uses (it may
    // outlive this object); `answered` runs on this object's thread.
    GpsdProbe(std::function<bool()> probe, std::function<void(bool)> answered);
    // Never waits for a probe still running: its answer is dropped.
    ~GpsdProbe() override;
    GpsdProbe(const GpsdProbe&) = delete;
    GpsdProbe& operator=(const GpsdProbe&) = delete;

    // Asks again; the answer of an earlier question that comes later is dropped.
    void Start();

  private:
    struct Shared;
    std::function<bool()> probe_;
    std::shared_ptr<Shared> shared_;
};

} // namespace fixui
