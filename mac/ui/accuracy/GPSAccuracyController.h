#pragma once
// The accuracy drawer: the GPS controller tells it of every change of what the
// receiver says of its fix; it keeps the last hour's fixes in metres east and
// north of a local plane, measures their scatter, and shows both in the panel.
// The reference at the map's centre is the mean of the fixes, or a point the
// user set (the last fix, or typed coordinates), kept in the settings.
// User-interface thread only.
#include "DeviationStatistics.h"
#include "GPSAccuracyOutlet.h"
#include "LocalEastNorth.h"
#include "TextLookup.h"

#include <QObject>
#include <functional>
#include <memory>
#include <optional>

class AccuracyPanel;

struct ReferencePoint {
    double latitude = 0.0;
    double longitude = 0.0;
    bool operator==(const ReferencePoint&) const = default;
};

class GPSAccuracyController : public QObject, public GPSAccuracyOutlet {
    Q_OBJECT
  public:
    // Seconds on a steady clock; tests give their own.
    using Clock = std::function<double()>;

    // Settings keys: "mean" or "point" under kReferenceKey, the point's
    // degrees under the two others.
    static constexpr const char* kReferenceKey = "accuracyReference";
    static constexpr const char* kLatitudeKey = "accuracyReferenceLatitude";
    static constexpr const char* kLongitudeKey = "accuracyReferenceLongitude";

    explicit GPSAccuracyController(QObject* parent = nullptr);
    ~GPSAccuracyController() override;

    // The panel (not owned) and its buttons are wired here.
    void setOutlets(AccuracyPanel* panel);
    void setTextLookup(TextLookup lookup);
    void setClock(Clock clock) { clock_ = std::move(clock); }
    // Reads the stored reference; the drawer starts closed.
    void awakeFromNib();

    void accuracyChanged(const GPSFixAccuracy& accuracy) override;

    // The buttons. Clear forgets every fix (the statistics start again).
    void clear();
    // The last fix becomes the reference; false without a fix.
    bool useThisPosition();
    void useMean();
    // The typed coordinates become the reference; false (and the fields
    // marked) when either cannot be read.
    bool setTypedReference();

    const DeviationStatistics& statistics() const { return statistics_; }
    const std::optional<ReferencePoint>& reference() const { return reference_; }

  private:
    void setReference(std::optional<ReferencePoint> reference);
    void addFix(const GPSFixPosition& position);
    void showFigures();
    void showMap();
    QString text(const char* key) const;

    AccuracyPanel* panel_ = nullptr;
    TextLookup text_;
    Clock clock_;
    DeviationStatistics statistics_;
    // The plane's origin is the first fix after a start or a Clear.
    std::unique_ptr<LocalEastNorth> plane_;
    std::optional<ReferencePoint> reference_;
    std::optional<GPSFixPosition> lastFix_;
    std::uint64_t fixCount_ = 0;
    const GPSFixAccuracy* accuracy_ = nullptr;
};
