#pragma once
// The Satellites window's table: one row per satellite in view (system,
// number, elevation, azimuth, used), then one column per band seen so far with
// the satellite's signal on it (empty where not received). Update() changes
// the model in place (dataChanged, row and column inserts and removals, never a
// reset), so a view keeps its selection and scroll place at every epoch.
#include "SkyTable.h"

#include <QAbstractTableModel>
#include <QString>
#include <vector>

namespace fixscope {

class SatelliteTableModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    enum Column { kSystem, kNumber, kElevation, kAzimuth, kUsed, kFirstBand };
    // The value a column sorts by (numbers as numbers, -1 for an empty band).
    static constexpr int kSortRole = Qt::UserRole;

    explicit SatelliteTableModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    void Update(const SkyTable& sky);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

  private:
    struct Row {
        SatelliteSystem system = SatelliteSystem::Unknown;
        int number = 0;
        int elevation = 0;
        int azimuth = 0;
        bool placed = false;
        bool used = false;
        std::vector<int> signals_; // per band column; -1 not received
        bool operator==(const Row&) const = default;
    };
    Row RowOf(const SkySatellite& s);
    int BandColumn(const QString& band); // adds the column when new

    std::vector<QString> bands_; // band column headers, in the order first seen
    std::vector<Row> rows_;
};

} // namespace fixscope
