#include "SatelliteTableModel.h"

#include "GPSSignalBand.h"

#include <QCoreApplication>

namespace {

constexpr const char* kContext = "SatelliteTableModel";
// Short titles, so that the drawer's width holds the band columns of a
// receiver of four systems on two bands; the hints say them in full.
constexpr const char* kTitles[] = {
    QT_TRANSLATE_NOOP("SatelliteTableModel", "System"),
    QT_TRANSLATE_NOOP("SatelliteTableModel", "No."),
    QT_TRANSLATE_NOOP("SatelliteTableModel", "El."),
    QT_TRANSLATE_NOOP("SatelliteTableModel", "Az."),
    QT_TRANSLATE_NOOP("SatelliteTableModel", "Used"),
};
constexpr const char* kTitleHints[] = {
    QT_TRANSLATE_NOOP("SatelliteTableModel", "Satellite system"),
    QT_TRANSLATE_NOOP("SatelliteTableModel", "Satellite number"),
    QT_TRANSLATE_NOOP("SatelliteTableModel", "Elevation in degrees above the horizon"),
    QT_TRANSLATE_NOOP("SatelliteTableModel", "Azimuth in degrees clockwise from north"),
    QT_TRANSLATE_NOOP("SatelliteTableModel", "Whether the fix uses the satellite"),
};
constexpr const char* kYes = QT_TRANSLATE_NOOP("SatelliteTableModel", "yes");
constexpr const char* kNo = QT_TRANSLATE_NOOP("SatelliteTableModel", "no");
// The column of a receiver that names no band (no signal id, or id 0).
constexpr const char* kSignal = QT_TRANSLATE_NOOP("SatelliteTableModel", "Signal");
constexpr const char* kBandHint =
    QT_TRANSLATE_NOOP("SatelliteTableModel", "Signal in dB-Hz on the band %1");

QString text(const char* source) {
    return QCoreApplication::translate(kContext, source);
}

// The systems' own names, the same in every language.
const char* systemName(GPSSatelliteSystem system) {
    switch (system) {
    case GPSSatelliteSystem::gps:
        return "GPS";
    case GPSSatelliteSystem::glonass:
        return "GLONASS";
    case GPSSatelliteSystem::galileo:
        return "Galileo";
    case GPSSatelliteSystem::beidou:
        return "BeiDou";
    case GPSSatelliteSystem::qzss:
        return "QZSS";
    case GPSSatelliteSystem::navic:
        return "NavIC";
    case GPSSatelliteSystem::sbas:
        return "SBAS";
    case GPSSatelliteSystem::unknown:
        break;
    }
    return "?";
}

} // namespace

SatelliteTableModel::SatelliteTableModel(QObject* parent) : QAbstractTableModel(parent) {}

int SatelliteTableModel::bandColumn(GPSSatelliteSystem system, char id) {
    QString name;
    if (id == 0 || id == '0') {
        name = text(kSignal);
    } else {
        const std::string_view band = GPSSignalBand(system, id);
        name = band.empty() ? text(kSignal) + QLatin1Char(' ') + QLatin1Char(id)
                            : QString::fromLatin1(band.data(), qsizetype(band.size()));
    }
    for (std::size_t c = 0; c < bandNames_.size(); ++c)
        if (bandNames_[c] == name) return kFirstBand + int(c);
    const int column = kFirstBand + int(bandNames_.size());
    beginInsertColumns({}, column, column);
    bandNames_.push_back(name);
    for (Row& row : rows_)
        row.strengths.push_back(-1);
    endInsertColumns();
    return column;
}

int SatelliteTableModel::findRow(GPSSatelliteSystem system, std::int32_t number, int hint) const {
    const int n = int(rows_.size());
    // The receiver lists its satellites in the same order every second.
    if (hint >= 0 && hint < n && rows_[std::size_t(hint)].system == system &&
        rows_[std::size_t(hint)].number == number)
        return hint;
    for (int r = 0; r < n; ++r)
        if (rows_[std::size_t(r)].system == system && rows_[std::size_t(r)].number == number)
            return r;
    return -1;
}

void SatelliteTableModel::setSky(const GPSSkyTable& sky) {
    // The satellites as rows, their band columns made first so that every
    // row below has a cell for each.
    std::vector<Row> fresh(std::size_t(sky.count()));
    std::vector<std::pair<int, std::int32_t>> cells; // column, strength of one satellite
    for (int i = 0; i < sky.count(); ++i) {
        const GPSSkySatellite& s = sky.at(i);
        Row& row = fresh[std::size_t(i)];
        row.system = s.system;
        row.number = s.number;
        row.elevation = s.elevation;
        row.degrees = s.degrees;
        row.placed = s.placed;
        row.used = s.used;
        cells.clear();
        for (int k = 0; k < s.signalCount; ++k) {
            const GPSSkySignal& signal = s.bands[std::size_t(k)];
            cells.emplace_back(bandColumn(GPSSkyTable::bandSystem(s, signal), signal.id()),
                               signal.strength);
        }
        row.strengths.assign(bandNames_.size(), -1);
        for (const auto& [column, strength] : cells) {
            std::int32_t& cell = row.strengths[std::size_t(column - kFirstBand)];
            // Two ids of one name (QZSS and GPS share names) keep the stronger.
            if (strength > cell) cell = strength;
        }
    }
    for (Row& row : fresh)
        row.strengths.resize(bandNames_.size(), -1);

    // Rows that left, from the bottom up so that the indexes stay right.
    for (int r = int(rows_.size()) - 1; r >= 0; --r) {
        const Row& old = rows_[std::size_t(r)];
        bool kept = false;
        for (const Row& row : fresh)
            if (row.system == old.system && row.number == old.number) {
                kept = true;
                break;
            }
        if (kept) continue;
        beginRemoveRows({}, r, r);
        rows_.erase(rows_.begin() + r);
        endRemoveRows();
    }
    // Rows that stayed change in place; new ones join at the end.
    int hint = 0;
    for (const Row& row : fresh) {
        const int r = findRow(row.system, row.number, hint);
        if (r < 0) {
            const int at = int(rows_.size());
            beginInsertRows({}, at, at);
            rows_.push_back(row);
            endInsertRows();
            hint = at + 1;
            continue;
        }
        hint = r + 1;
        if (rows_[std::size_t(r)] == row) continue;
        rows_[std::size_t(r)] = row;
        emit dataChanged(index(r, 0), index(r, columnCount() - 1));
    }
}

void SatelliteTableModel::clear() {
    if (!rows_.empty()) {
        beginRemoveRows({}, 0, int(rows_.size()) - 1);
        rows_.clear();
        endRemoveRows();
    }
    if (!bandNames_.empty()) {
        beginRemoveColumns({}, kFirstBand, kFirstBand + int(bandNames_.size()) - 1);
        bandNames_.clear();
        endRemoveColumns();
    }
}

int SatelliteTableModel::signalCount() const {
    int n = 0;
    for (const Row& row : rows_)
        for (const std::int32_t strength : row.strengths)
            n += strength >= 0 ? 1 : 0;
    return n;
}

int SatelliteTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(rows_.size());
}

int SatelliteTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kFirstBand + int(bandNames_.size());
}

QVariant SatelliteTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(rows_.size())) return {};
    const Row& row = rows_[std::size_t(index.row())];
    const int column = index.column();
    if (role == Qt::TextAlignmentRole)
        return column == kSystem ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                                 : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    const bool display = role == Qt::DisplayRole || role == Qt::AccessibleTextRole;
    if (!display && role != kSortRole) return {};
    switch (column) {
    case kSystem:
        if (role == kSortRole) return int(row.system);
        return QString::fromLatin1(systemName(row.system));
    case kNumber:
        return row.number;
    case kElevation:
        if (!row.placed) return role == kSortRole ? QVariant(-1) : QVariant(QString());
        return row.elevation;
    case kAzimuth:
        if (!row.placed) return role == kSortRole ? QVariant(-1) : QVariant(QString());
        return row.degrees;
    case kUsed:
        if (role == kSortRole) return row.used ? 1 : 0;
        return text(row.used ? kYes : kNo);
    default:
        break;
    }
    const std::size_t band = std::size_t(column - kFirstBand);
    if (band >= row.strengths.size()) return {};
    const std::int32_t strength = row.strengths[band];
    if (role == kSortRole) return strength;
    // A satellite listed on a band without a figure (an empty signal field)
    // is not received there either.
    return strength <= 0 ? QVariant(QString()) : QVariant(strength);
}

QVariant SatelliteTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
    if (section < kFirstBand) {
        if (role == Qt::DisplayRole) return text(kTitles[section]);
        if (role == Qt::ToolTipRole || role == Qt::AccessibleDescriptionRole ||
            role == Qt::AccessibleTextRole)
            return text(kTitleHints[section]);
        return {};
    }
    const QString& band = bandNames_[std::size_t(section - kFirstBand)];
    if (role == Qt::DisplayRole) return band;
    if (role == Qt::ToolTipRole || role == Qt::AccessibleDescriptionRole)
        return text(kBandHint).arg(band);
    return {};
}
