#include "ReplayStrip.h"

#include <QAccessible>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>

namespace fixui {

namespace {

// The slider's steps over the file: fine enough for a 100 MB capture to land
// within 100 kB, and Page Up/Down move a twentieth.
constexpr int kSliderSteps = 1000;
constexpr int kSliderPage = 50;

QString PaceName(int pace) {
    return pace == 0 ? QStringLiteral("At once") : QStringLiteral("x%1").arg(pace);
}

} // namespace

QString ReceiverTimeText(std::optional<std::int64_t> ms) {
    if (!ms) return QStringLiteral("--:--:--");
    const std::int64_t day = *ms % 86'400'000;
    const auto h = static_cast<int>(day / 3'600'000);
    const auto m = static_cast<int>(day / 60'000 % 60);
    const auto s = static_cast<int>(day / 1000 % 60);
    const auto tenths = static_cast<int>(day / 100 % 10);
    return QStringLiteral("%1:%2:%3.%4")
        .arg(h, 2, 10, QLatin1Char('0'))
        .arg(m, 2, 10, QLatin1Char('0'))
        .arg(s, 2, 10, QLatin1Char('0'))
        .arg(tenths);
}

QString ReplayEventName(fixscope::ReplayEventKind kind) {
    using K = fixscope::ReplayEventKind;
    switch (kind) {
    case K::FirstFix:
        return QStringLiteral("first fix");
    case K::FixLost:
        return QStringLiteral("fix lost");
    case K::FixRegained:
        return QStringLiteral("fix regained");
    case K::FixTypeChanged:
        return QStringLiteral("fix type changed");
    case K::Gap:
        return QStringLiteral("gap in the receiver's time");
    }
    return {};
}

ReplayStrip::ReplayStrip(QWidget* parent)
    : QWidget(parent), play_(new QPushButton(QStringLiteral("Play"), this)),
      pace_(new QComboBox(this)), step_(new QPushButton(QStringLiteral("Step"), this)),
      next_(new QPushButton(QStringLiteral("Next event"), this)),
      slider_(new QSlider(Qt::Horizontal, this)), time_(new QLabel(this)),
      position_(new QLabel(this)), refresh_(new QTimer(this)) {
    setObjectName(QStringLiteral("replayStrip"));
    setAccessibleName(QStringLiteral("Replay player"));
    play_->setObjectName(QStringLiteral("replayPlay"));
    play_->setAccessibleName(QStringLiteral("Play or pause"));
    play_->setAccessibleDescription(QStringLiteral("Plays or pauses the replay (Space)"));
    pace_->setObjectName(QStringLiteral("replayPace"));
    pace_->setAccessibleName(QStringLiteral("Pace"));
    pace_->setAccessibleDescription(
        QStringLiteral("How fast the replay goes, by the receiver's own times"));
    for (const int pace : fixscope::ReplayPlayer::kPaces)
        pace_->addItem(PaceName(pace), pace);
    step_->setObjectName(QStringLiteral("replayStep"));
    step_->setAccessibleName(QStringLiteral("Step"));
    step_->setAccessibleDescription(
        QStringLiteral("Pauses and plays one receiver second (Right arrow)"));
    next_->setObjectName(QStringLiteral("replayNextEvent"));
    next_->setAccessibleName(QStringLiteral("Next event"));
    next_->setAccessibleDescription(
        QStringLiteral("Pauses at the next fix lost or regained, fix type change, first fix or "
                       "gap of more than 5 seconds (N)"));
    slider_->setObjectName(QStringLiteral("replayPosition"));
    slider_->setAccessibleName(QStringLiteral("Position in the file"));
    slider_->setAccessibleDescription(
        QStringLiteral("Seeks in the replayed file (Home, End, Page Up, Page Down)"));
    slider_->setRange(0, kSliderSteps);
    slider_->setPageStep(kSliderPage);
    slider_->setTracking(false); // a drag seeks once, where it is let go
    time_->setObjectName(QStringLiteral("replayTime"));
    time_->setAccessibleName(QStringLiteral("Receiver time"));
    time_->setMinimumWidth(time_->fontMetrics().horizontalAdvance(QStringLiteral("00:00:00.0 ")));
    position_->setObjectName(QStringLiteral("replayLine"));
    position_->setAccessibleName(QStringLiteral("Line in the file"));

    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(6, 2, 6, 2);
    rows->setSpacing(2);
    auto* controls = new QHBoxLayout;
    controls->addWidget(play_);
    controls->addWidget(pace_);
    controls->addWidget(step_);
    controls->addWidget(next_);
    controls->addStretch(1);
    controls->addWidget(time_);
    rows->addLayout(controls);
    // The position beside the slider: "line 1596000 of 1596000, indexing
    // 40%" needs the room the buttons leave none of.
    auto* seekRow = new QHBoxLayout;
    seekRow->addWidget(slider_, 1);
    seekRow->addWidget(position_);
    rows->addLayout(seekRow);

    connect(play_, &QPushButton::clicked, this, [this] {
        if (gate_) gate_->TogglePlay();
        Refresh();
    });
    connect(pace_, &QComboBox::activated, this, [this](int i) {
        if (gate_) gate_->SetPace(pace_->itemData(i).toInt());
        Refresh();
    });
    connect(step_, &QPushButton::clicked, this, [this] {
        if (gate_) gate_->Step();
        Refresh();
    });
    connect(next_, &QPushButton::clicked, this, [this] {
        if (!gate_) return;
        const auto event = gate_->NextEvent();
        Refresh();
        Say(event ? QStringLiteral("Stopped at %1, %2")
                        .arg(ReplayEventName(event->kind), PositionText())
                  : QStringLiteral("No further event"));
    });
    connect(slider_, &QSlider::valueChanged, this, [this](int value) {
        if (!updating_) SeekToSlider(value);
    });
    // The keys act wherever the focus is inside the strip.
    const auto key = [this](QKeySequence sequence, QPushButton* button) {
        auto* shortcut = new QShortcut(sequence, this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, button, &QPushButton::click);
    };
    key(QKeySequence(Qt::Key_Space), play_);
    key(QKeySequence(Qt::Key_Right), step_);
    key(QKeySequence(Qt::Key_N), next_);
    connect(refresh_, &QTimer::timeout, this, &ReplayStrip::Refresh);
    setFixedHeight(kHeight);
}

void ReplayStrip::SetGate(std::shared_ptr<fixscope::ReplayGate> gate) {
    gate_ = std::move(gate);
    if (gate_)
        refresh_->start(kRefreshMs);
    else
        refresh_->stop();
    Refresh();
}

void ReplayStrip::SeekToSlider(int value) {
    if (!gate_) return;
    gate_->SeekToShare(static_cast<double>(value) / kSliderSteps);
    Refresh();
}

QString ReplayStrip::TimeText() const {
    return time_->text();
}

QString ReplayStrip::PositionText() const {
    return position_->text();
}

void ReplayStrip::Say(const QString& text) {
    setAccessibleDescription(text);
    QAccessibleEvent event(this, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&event);
}

void ReplayStrip::Refresh() {
    const bool on = gate_ != nullptr;
    for (QWidget* w : std::initializer_list<QWidget*>{play_, pace_, step_, next_, slider_})
        w->setEnabled(on);
    if (!on) return;
    const auto view = gate_->Snapshot();
    play_->setText(view.playing && !view.atEnd ? QStringLiteral("Pause") : QStringLiteral("Play"));
    const int paceItem = pace_->findData(view.pace);
    if (paceItem >= 0 && paceItem != pace_->currentIndex()) pace_->setCurrentIndex(paceItem);
    time_->setText(ReceiverTimeText(view.receiverTime));
    // While the file is indexed the count grows, and the share indexed says
    // how far a seek can reach.
    QString position = QStringLiteral("line %1 of %2").arg(view.position).arg(view.lines);
    if (view.indexing)
        position += QStringLiteral(", indexing %1%")
                        .arg(view.fileBytes == 0 ? 0 : view.indexedBytes * 100 / view.fileBytes);
    position_->setText(position);
    if (!slider_->isSliderDown()) {
        const std::uint64_t end = view.fileBytes;
        const double share = end == 0 ? 0.0 : static_cast<double>(view.positionOffset) / end;
        updating_ = true;
        slider_->setValue(static_cast<int>(share * kSliderSteps + 0.5));
        updating_ = false;
    }
}

} // namespace fixui
