#include "AccuracyPanel.h"

#include "DeviationMapView.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <initializer_list>

namespace {

// The caption key and the description key of each figure, in Figure's order.
constexpr const char* kCaptionKeys[] = {
    "NSAccQuality",  "NSAccCep50",       "NSAccCep95",           "NSAcc2Drms",
    "NSAccEstimate", "NSAccHeightMsl",   "NSAccHeightEllipsoid", "NSAccGeoidSeparation",
    "NSAccDiffAge",  "NSAccDiffStation", "NSAccReference"};
static_assert(std::size(kCaptionKeys) == AccuracyPanel::kFigures);

// Room around a line edit's text: its frame and margins.
constexpr int kPlaceholderRoom = 16;

} // namespace

AccuracyPanel::AccuracyPanel(QWidget* parent)
    : QWidget(parent), map_(new DeviationMapView(this)), latitude_(new QLineEdit(this)),
      longitude_(new QLineEdit(this)), setReference_(new QPushButton(this)),
      useThisPosition_(new QPushButton(this)), useMean_(new QPushButton(this)),
      clear_(new QPushButton(this)) {
    setObjectName(QStringLiteral("accuracyPanel"));
    map_->setObjectName(QStringLiteral("deviationMapView"));
    // The map on the left, the figures and the reference on its right: the
    // drawer opens above the window, as wide as it.
    // Close rows: the drawer is as high as the window beside it.
    constexpr int kMargin = 6;
    constexpr int kRowSpacing = 2;
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    outer->addWidget(map_, 1);
    auto* layout = new QVBoxLayout;
    outer->addLayout(layout);

    auto* figures = new QFormLayout;
    figures->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    figures->setVerticalSpacing(kRowSpacing);
    for (std::size_t i = 0; i < kFigures; ++i) {
        captions_[i] = new QLabel(this);
        values_[i] = new QLabel(this);
        values_[i]->setObjectName(QLatin1String(kCaptionKeys[i]) + QStringLiteral("Value"));
        // Read by the keys (Tab) as well as by a screen reader's review.
        values_[i]->setTextInteractionFlags(Qt::TextSelectableByMouse |
                                            Qt::TextSelectableByKeyboard);
        values_[i]->setFocusPolicy(Qt::NoFocus);
        captions_[i]->setBuddy(values_[i]);
        figures->addRow(captions_[i], values_[i]);
    }
    layout->addLayout(figures);

    auto* typed = new QHBoxLayout;
    latitude_->setObjectName(QStringLiteral("referenceLatitudeEdit"));
    longitude_->setObjectName(QStringLiteral("referenceLongitudeEdit"));
    typed->addWidget(latitude_);
    typed->addWidget(longitude_);
    typed->addWidget(setReference_);
    layout->addLayout(typed);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(useThisPosition_);
    buttons->addWidget(useMean_);
    buttons->addStretch(1);
    buttons->addWidget(clear_);
    layout->addLayout(buttons);
    layout->addStretch(1);
    setReference_->setObjectName(QStringLiteral("setReferenceButton"));
    useThisPosition_->setObjectName(QStringLiteral("useThisPositionButton"));
    useMean_->setObjectName(QStringLiteral("useMeanButton"));
    clear_->setObjectName(QStringLiteral("accuracyClearButton"));
    // Return in a coordinate field sets the reference.
    setReference_->setAutoDefault(false);
    connect(latitude_, &QLineEdit::returnPressed, setReference_, &QPushButton::click);
    connect(longitude_, &QLineEdit::returnPressed, setReference_, &QPushButton::click);
    setTabOrder(latitude_, longitude_);
    setTabOrder(longitude_, setReference_);
    setTabOrder(setReference_, useThisPosition_);
    setTabOrder(useThisPosition_, useMean_);
    setTabOrder(useMean_, clear_);
}

void AccuracyPanel::setTextLookup(const TextLookup& text) {
    for (std::size_t i = 0; i < kFigures; ++i) {
        const QString caption = text(QLatin1String(kCaptionKeys[i]));
        captions_[i]->setText(caption);
        values_[i]->setAccessibleName(caption);
    }
    // Wide enough for their placeholders, which say what to type.
    for (QLineEdit* edit : {latitude_, longitude_}) {
        edit->setPlaceholderText(text(edit == latitude_ ? QStringLiteral("NSAccLatitude")
                                                        : QStringLiteral("NSAccLongitude")));
        edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(edit->placeholderText()) +
                              kPlaceholderRoom);
    }
    latitude_->setAccessibleName(text(QStringLiteral("NSAccLatitude")));
    longitude_->setAccessibleName(text(QStringLiteral("NSAccLongitude")));
    setReference_->setText(text(QStringLiteral("NSAccSetReference")));
    useThisPosition_->setText(text(QStringLiteral("NSAccUseThisPosition")));
    useMean_->setText(text(QStringLiteral("NSAccUseMean")));
    clear_->setText(text(QStringLiteral("NSAccClear")));
    const std::pair<QWidget*, const char*> helps[] = {
        {latitude_, "NSAXAccLatitudeHelp"},
        {longitude_, "NSAXAccLongitudeHelp"},
        {setReference_, "NSAXAccSetReferenceHelp"},
        {useThisPosition_, "NSAXAccUseThisPositionHelp"},
        {useMean_, "NSAXAccUseMeanHelp"},
        {clear_, "NSAXAccClearHelp"}};
    for (const auto& [widget, key] : helps) {
        const QString help = text(QLatin1String(key));
        widget->setAccessibleDescription(help);
        widget->setToolTip(help);
    }
    // The map's description says what it shows and changes with it (the
    // drawer's controller); its tool tip says what it is.
    map_->setAccessibleName(text(QStringLiteral("NSAXAccMap")));
    map_->setToolTip(text(QStringLiteral("NSAXAccMapHelp")));
}
