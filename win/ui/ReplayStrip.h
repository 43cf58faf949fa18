#pragma once
// The player strip under the log view while a replay is open: Play/Pause
// (Space), the pace, a position slider over the file (Home, End, Page keys),
// a step of one receiver second (Right), the next event (N), and the
// receiver's time with the position in the file. It drives the replay's gate
// and shows what the gate says, a few times a second.
#include "ReplayGate.h"

#include <QWidget>

#include <memory>

class QComboBox;
class QLabel;
class QPushButton;
class QSlider;
class QTimer;

namespace fixui {

class ReplayStrip : public QWidget {
    Q_OBJECT
  public:
    // The strip's height in the window's layout.
    static constexpr int kHeight = 56;
    // How often the strip shows the gate's state.
    static constexpr int kRefreshMs = 200;

    explicit ReplayStrip(QWidget* parent);

    // The replay being played; null: none (the strip is hidden by its owner).
    void SetGate(std::shared_ptr<fixscope::ReplayGate> gate);
    const std::shared_ptr<fixscope::ReplayGate>& Gate() const { return gate_; }
    // Reads the gate's state into the controls now.
    void Refresh();

    // The texts shown, for tests and the screen reader.
    QString TimeText() const;
    QString PositionText() const;

  private:
    void SeekToSlider(int value);
    void Say(const QString& text);

    std::shared_ptr<fixscope::ReplayGate> gate_;
    QPushButton* play_;
    QComboBox* pace_;
    QPushButton* step_;
    QPushButton* next_;
    QSlider* slider_;
    QLabel* time_;
    QLabel* position_;
    QTimer* refresh_;
    bool updating_ = false;
};

// "12:34:56.7": a receiver time of day in ms (days dropped); "--:--:--" for none.
QString ReceiverTimeText(std::optional<std::int64_t> ms);
// The name of a "next event" stop, as the strip says it.
QString ReplayEventName(fixscope::ReplayEventKind kind);

} // namespace fixui
