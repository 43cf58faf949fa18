#pragma once
// The satellite drawer's table: one row per satellite in view (system,
// number, elevation, azimuth, used), then one column per band seen since the
// table was last emptied, with the satellite's signal there (empty where the
// satellite is not received on that band). Updates change the rows in place
// (dataChanged, row and column inserts and removals, never a reset), so a
// view over it keeps its selection, its sort and its scroll position while
// the receiver reports every second.
#include "GPSSkyTable.h"

#include <QAbstractTableModel>
#include <QString>

#include <vector>

class SatelliteTableModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    enum Column { kSystem, kNumber, kElevation, kAzimuth, kUsed, kFirstBand };
    // What a cell sorts by: numbers as numbers, an empty band cell below 0 dB-Hz.
    static constexpr int kSortRole = Qt::UserRole;

    explicit SatelliteTableModel(QObject* parent = nullptr);

    // The satellites of every system, as the receiver reported them last.
    void setSky(const GPSSkyTable& sky);
    // No satellites and no band columns (the link closed).
    void clear();

    // The band columns' titles, in the order the bands were first seen.
    const std::vector<QString>& bands() const { return bandNames_; }
    // The signals in the table: cells of a band that hold a strength.
    int signalCount() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

  private:
    struct Row {
        GPSSatelliteSystem system = GPSSatelliteSystem::unknown;
        std::int32_t number = 0;
        std::int32_t elevation = 0;
        std::int32_t degrees = 0;
        bool placed = false;
        bool used = false;
        std::vector<std::int32_t> strengths; // per band column; -1: not received
        bool operator==(const Row&) const = default;
    };
    // The band column of a signal; a new band gets a column at the end.
    int bandColumn(GPSSatelliteSystem system, char id);
    int findRow(GPSSatelliteSystem system, std::int32_t number, int hint) const;

    std::vector<Row> rows_;
    std::vector<QString> bandNames_;
};
