#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class SatellitePanel;
}
class NSSatelliteView;

// The satellite drawer's content, laid out by satellites.ui: the sky and signal view.
class SatellitePanel : public QWidget {
    Q_OBJECT
  public:
    explicit SatellitePanel(QWidget* parent = nullptr);
    ~SatellitePanel() override;

    NSSatelliteView* satelliteView() const;

  private:
    std::unique_ptr<Ui::SatellitePanel> ui_;
};
