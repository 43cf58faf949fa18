#pragma once
// The accuracy drawer's content: the deviation map, the figures measured from
// it and those the receiver sends (quality, its error estimate, heights,
// differential corrections), and the reference: the mean of the fixes, the
// last fix ("Use this position") or typed coordinates. Laid out in code; the
// texts come from the message-text table through setTextLookup().
#include "TextLookup.h"

#include <QWidget>

#include <array>

class DeviationMapView;
class QLabel;
class QLineEdit;
class QPushButton;

class AccuracyPanel : public QWidget {
    Q_OBJECT
  public:
    // The figures, one row each: a caption and its value.
    enum class Figure {
        quality,
        cep50,
        cep95,
        twoDrms,
        estimate,
        altitudeMsl,
        altitudeEllipsoid,
        geoidSeparation,
        diffAge,
        diffStation,
        reference,
    };
    static constexpr std::size_t kFigures = 11;

    explicit AccuracyPanel(QWidget* parent = nullptr);

    // Captions, buttons, placeholders, accessible names and descriptions.
    void setTextLookup(const TextLookup& text);

    DeviationMapView* mapView() const { return map_; }
    QLabel* value(Figure figure) const { return values_[static_cast<std::size_t>(figure)]; }
    QLabel* caption(Figure figure) const { return captions_[static_cast<std::size_t>(figure)]; }
    QLineEdit* latitudeEdit() const { return latitude_; }
    QLineEdit* longitudeEdit() const { return longitude_; }
    QPushButton* setReferenceButton() const { return setReference_; }
    QPushButton* useThisPositionButton() const { return useThisPosition_; }
    QPushButton* useMeanButton() const { return useMean_; }
    QPushButton* clearButton() const { return clear_; }

  private:
    DeviationMapView* map_;
    std::array<QLabel*, kFigures> captions_{};
    std::array<QLabel*, kFigures> values_{};
    QLineEdit* latitude_;
    QLineEdit* longitude_;
    QPushButton* setReference_;
    QPushButton* useThisPosition_;
    QPushButton* useMean_;
    QPushButton* clear_;
};
