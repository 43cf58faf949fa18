#include "GPSAccuracyController.h"

#include "AccuracyPanel.h"
#include "AccuracyTexts.h"
#include "DeviationMapView.h"
#include "ErrorEllipse.h"
#include "Settings.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <chrono>
#include <cmath>

namespace {

constexpr double kMaxLatitude = 90.0;
constexpr double kMaxLongitude = 180.0;
// Digits of a stored or shown reference: 1e-9 degrees is a tenth of a millimetre.
constexpr int kDegreeDecimals = 9;
constexpr int kShownDegreeDecimals = 7;

double steadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

const QString& dash() {
    static const QString text = QStringLiteral("–");
    return text;
}

} // namespace

GPSAccuracyController::GPSAccuracyController(QObject* parent)
    : QObject(parent), clock_(steadySeconds) {}

GPSAccuracyController::~GPSAccuracyController() = default;

QString GPSAccuracyController::text(const char* key) const {
    const QString k = QLatin1String(key);
    return text_ ? text_(k) : k;
}

void GPSAccuracyController::setOutlets(AccuracyPanel* panel) {
    panel_ = panel;
    connect(panel->clearButton(), &QPushButton::clicked, this, [this] { clear(); });
    connect(panel->useThisPositionButton(), &QPushButton::clicked, this,
            [this] { useThisPosition(); });
    connect(panel->useMeanButton(), &QPushButton::clicked, this, [this] { useMean(); });
    connect(panel->setReferenceButton(), &QPushButton::clicked, this,
            [this] { setTypedReference(); });
}

void GPSAccuracyController::setTextLookup(TextLookup lookup) {
    text_ = std::move(lookup);
    if (panel_) panel_->setTextLookup(text_);
    showFigures();
    showMap();
}

void GPSAccuracyController::awakeFromNib() {
    const auto kind = Settings::item(QLatin1String(kReferenceKey), Settings::Type::String);
    const auto lat = Settings::item(QLatin1String(kLatitudeKey), Settings::Type::Number);
    const auto lon = Settings::item(QLatin1String(kLongitudeKey), Settings::Type::Number);
    std::optional<ReferencePoint> stored;
    if (kind && kind->toString() == QLatin1String("point") && lat && lon &&
        std::fabs(lat->toDouble()) <= kMaxLatitude && std::fabs(lon->toDouble()) <= kMaxLongitude)
        stored = ReferencePoint{lat->toDouble(), lon->toDouble()};
    reference_ = stored;
    if (panel_) panel_->hide();
    showFigures();
    showMap();
}

void GPSAccuracyController::accuracyChanged(const GPSFixAccuracy& accuracy) {
    accuracy_ = &accuracy;
    const bool newFix = accuracy.fixCount() != fixCount_ && accuracy.position();
    fixCount_ = accuracy.fixCount();
    if (newFix) addFix(*accuracy.position());
    showFigures();
    // The map changes with a fix and with the receiver's estimate.
    showMap();
}

void GPSAccuracyController::addFix(const GPSFixPosition& position) {
    lastFix_ = position;
    if (!plane_) plane_ = std::make_unique<LocalEastNorth>(position.latitude, position.longitude);
    statistics_.add(clock_(), plane_->project(position.latitude, position.longitude));
}

void GPSAccuracyController::clear() {
    statistics_.clear();
    plane_.reset();
    showFigures();
    showMap();
}

bool GPSAccuracyController::useThisPosition() {
    if (!lastFix_) return false;
    setReference(ReferencePoint{lastFix_->latitude, lastFix_->longitude});
    return true;
}

void GPSAccuracyController::useMean() {
    setReference(std::nullopt);
}

bool GPSAccuracyController::setTypedReference() {
    if (!panel_) return false;
    const auto lat = AccuracyDegreesOfText(panel_->latitudeEdit()->text(), kMaxLatitude,
                                           QLatin1Char('N'), QLatin1Char('S'));
    const auto lon = AccuracyDegreesOfText(panel_->longitudeEdit()->text(), kMaxLongitude,
                                           QLatin1Char('E'), QLatin1Char('W'));
    // A field that cannot be read keeps its text and says so.
    panel_->latitudeEdit()->setStyleSheet(lat ? QString() : QStringLiteral("color: red"));
    panel_->longitudeEdit()->setStyleSheet(lon ? QString() : QStringLiteral("color: red"));
    if (!lat || !lon) return false;
    setReference(ReferencePoint{*lat, *lon});
    return true;
}

void GPSAccuracyController::setReference(std::optional<ReferencePoint> reference) {
    reference_ = reference;
    Settings::setItem(QLatin1String(kReferenceKey),
                      reference ? QStringLiteral("point") : QStringLiteral("mean"));
    if (reference) {
        Settings::setItem(QLatin1String(kLatitudeKey), reference->latitude);
        Settings::setItem(QLatin1String(kLongitudeKey), reference->longitude);
        if (panel_) {
            panel_->latitudeEdit()->setText(
                QString::number(reference->latitude, 'f', kDegreeDecimals));
            panel_->longitudeEdit()->setText(
                QString::number(reference->longitude, 'f', kDegreeDecimals));
        }
    }
    showFigures();
    showMap();
}

void GPSAccuracyController::showFigures() {
    if (!panel_) return;
    using F = AccuracyPanel::Figure;
    auto show = [this](F figure, const QString& value) {
        panel_->value(figure)->setText(value.isEmpty() ? dash() : value);
    };
    auto metres = [](const std::optional<std::string>& t) {
        return t ? QString::fromStdString(*t) + QStringLiteral(" m") : QString();
    };
    const GPSFixAccuracy* a = accuracy_;
    show(F::quality, a && a->quality() ? text(GPSFixQualityTextKey(*a->quality())) : QString());
    const auto figures = statistics_.figures();
    show(F::cep50, figures ? AccuracyDistanceText(figures->cep50) : QString());
    show(F::cep95, figures ? AccuracyDistanceText(figures->cep95) : QString());
    show(F::twoDrms, figures ? AccuracyDistanceText(figures->twoDrms) : QString());
    QString estimate;
    if (a && a->errorEstimate()) {
        if (const auto e = ErrorEllipse::fromEstimate(*a->errorEstimate()))
            estimate =
                text("NSAccEstimateValues")
                    .arg(AccuracyDistanceText(e->semiMajor), AccuracyDistanceText(e->semiMinor),
                         QString::number(e->orientation, 'f', 1));
    }
    show(F::estimate, estimate);
    show(F::altitudeMsl, a ? metres(a->altitudeMsl()) : QString());
    show(F::altitudeEllipsoid, a ? metres(a->altitudeEllipsoid()) : QString());
    show(F::geoidSeparation, a ? metres(a->geoidSeparation()) : QString());
    show(F::diffAge, a && a->diffAge()
                         ? QString::fromStdString(*a->diffAge()) + QStringLiteral(" s")
                         : QString());
    show(F::diffStation,
         a && a->diffStation() ? QString::fromStdString(*a->diffStation()) : QString());
    show(F::reference, reference_
                           ? QString::number(reference_->latitude, 'f', kShownDegreeDecimals) +
                                 QStringLiteral(", ") +
                                 QString::number(reference_->longitude, 'f', kShownDegreeDecimals)
                           : text("NSAccReferenceMean"));
}

void GPSAccuracyController::showMap() {
    if (!panel_) return;
    DeviationMapState state;
    state.texts = {text("NSAccNorth"), text("NSAccEast"), text("NSAccEstimateLegend"),
                   text("NSAccFixes"), text("NSAccNoFix")};
    const auto figures = statistics_.figures();
    // The reference in the plane: the mean, or the user's point projected.
    EastNorth centre;
    if (reference_ && plane_)
        centre = plane_->project(reference_->latitude, reference_->longitude);
    else if (figures)
        centre = figures->mean;
    state.points.reserve(statistics_.samples().size());
    for (const auto& s : statistics_.samples())
        state.points.push_back({s.point.east - centre.east, s.point.north - centre.north});
    if (figures)
        state.mean =
            EastNorth{figures->mean.east - centre.east, figures->mean.north - centre.north};
    if (accuracy_ && accuracy_->errorEstimate())
        state.ellipse = ErrorEllipse::fromEstimate(*accuracy_->errorEstimate());
    DeviationMapView* map = panel_->mapView();
    map->setState(std::move(state));
    map->setAccessibleDescription(figures ? text("NSAXAccMapState")
                                                .arg(figures->count)
                                                .arg(AccuracyDistanceText(figures->cep50),
                                                     AccuracyDistanceText(figures->cep95),
                                                     AccuracyDistanceText(figures->twoDrms))
                                          : text("NSAccNoFix"));
}
