#pragma once

#include "GPSOutlets.h"
#include "SatelliteTable.h"

#include <QObject>

class NSSatelliteView;
class QWidget;
class SatelliteTableModel;

// The satellite drawer: twelve satellite records, the dilution of precision and the
// altitude, which the GPS controller's sentence handlers fill, and the view that
// draws them. The drawer is open when the program starts.
class GPSSatelliteController : public QObject, public GPSSatelliteOutlet {
    Q_OBJECT
  public:
    explicit GPSSatelliteController(QObject* parent = nullptr);

    // Connects the drawer panel and its view (neither is owned). The view draws
    // this controller's table from then on.
    void setOutlets(QWidget* satelliteDrawer, NSSatelliteView* satelliteView);
    // The drawer's table (not owned): it gets every system's satellites with
    // their bands, or a GPS-only receiver's twelve slots at each cycle's end.
    void setTableModel(SatelliteTableModel* model);
    // Once the outlets are set: empty records, dilution 0, drawer open.
    void awakeFromNib();

    void clear() override;
    // The record of a slot, or nullptr for an index outside 0..11. The record
    // stays owned by the drawer; fill it with Satellite::set.
    Satellite* satellite(int index);
    bool setSatellite(int slot, int number, int elevation, int degrees, int strength) override;
    void update() override;
    void setMeters(bool meters) override;
    void setDop(float pDop, float hDop, float vDop) override;
    void setAltitude(float feet) override;
    void setUsed(const std::vector<std::int32_t>& numbers) override;
    void reset() override;
    void setSky(const GPSSkyTable& sky) override;
    // The same, as the drawer shows them: redraws when they changed.
    void setSky(std::vector<SkySatellite> sky);

    // reset, then close the drawer.
    void close();
    // Fully opaque drawer window for true, 70 % opaque otherwise.
    void setTransparent(bool transparent);

    float pDop() const { return table_.pDop(); }
    float hDop() const { return table_.hDop(); }
    float vDop() const { return table_.vDop(); }
    float altitude() const { return table_.altitude(); }
    bool meters() const { return table_.meters(); }
    float epe() const { return table_.epe(); }
    const SatelliteTable& table() const { return table_; }

  private:
    SatelliteTable table_;
    QWidget* satelliteDrawer_ = nullptr;
    NSSatelliteView* satelliteView_ = nullptr;
    SatelliteTableModel* tableModel_ = nullptr;
    // The twelve slots as a table of one band, for the drawer's table.
    GPSSkyTable slotSky_;
};
