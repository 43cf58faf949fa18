#include "SatelliteTableModel.h"

#include "SignalBand.h"

#include <algorithm>

namespace fixscope {

namespace {

QString SystemName(SatelliteSystem s) {
    switch (s) {
    case SatelliteSystem::Gps:
        return QStringLiteral("GPS");
    case SatelliteSystem::Glonass:
        return QStringLiteral("GLONASS");
    case SatelliteSystem::Galileo:
        return QStringLiteral("Galileo");
    case SatelliteSystem::BeiDou:
        return QStringLiteral("BeiDou");
    case SatelliteSystem::Qzss:
        return QStringLiteral("QZSS");
    case SatelliteSystem::Navic:
        return QStringLiteral("NavIC");
    case SatelliteSystem::Sbas:
        return QStringLiteral("SBAS");
    default:
        return QStringLiteral("Other");
    }
}

// A band's column: its name ("L1 C/A", "E5a"), or "Signal" for the
// receiver's one band (no signal id).
QString BandName(SatelliteSystem system, char id) {
    if (id == 0) return QStringLiteral("Signal");
    const std::string_view name = SignalBand(system, id);
    if (name.empty()) return QStringLiteral("Signal %1").arg(QChar(id));
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

} // namespace

int SatelliteTableModel::BandColumn(const QString& band) {
    const auto at = std::find(bands_.begin(), bands_.end(), band);
    if (at != bands_.end()) return static_cast<int>(at - bands_.begin());
    const int column = kFirstBand + static_cast<int>(bands_.size());
    beginInsertColumns({}, column, column);
    bands_.push_back(band);
    for (Row& r : rows_)
        r.signals_.push_back(-1);
    endInsertColumns();
    return static_cast<int>(bands_.size()) - 1;
}

SatelliteTableModel::Row SatelliteTableModel::RowOf(const SkySatellite& s) {
    Row r;
    r.system = s.system;
    r.number = s.number;
    r.elevation = s.elevation;
    r.azimuth = s.azimuth;
    r.placed = s.placed;
    r.used = s.used;
    for (int k = 0; k < s.signalCount; ++k) {
        const int band = BandColumn(BandName(s.system, s.bands[k].id));
        r.signals_.resize(bands_.size(), -1);
        r.signals_[static_cast<std::size_t>(band)] = s.bands[k].snr;
    }
    r.signals_.resize(bands_.size(), -1);
    return r;
}

void SatelliteTableModel::Update(const SkyTable& sky) {
    // Rows out of view go first, bottom up; the others keep their place.
    for (int i = static_cast<int>(rows_.size()) - 1; i >= 0; --i) {
        const Row& r = rows_[static_cast<std::size_t>(i)];
        bool inView = false;
        for (int k = 0; k < sky.Count() && !inView; ++k)
            inView = sky.At(k).system == r.system && sky.At(k).number == r.number;
        if (inView) continue;
        beginRemoveRows({}, i, i);
        rows_.erase(rows_.begin() + i);
        endRemoveRows();
    }
    int firstChanged = -1, lastChanged = -1;
    for (int k = 0; k < sky.Count(); ++k) {
        const SkySatellite& s = sky.At(k);
        Row next = RowOf(s);
        const auto at = std::find_if(rows_.begin(), rows_.end(), [&](const Row& r) {
            return r.system == s.system && r.number == s.number;
        });
        if (at == rows_.end()) {
            const int row = static_cast<int>(rows_.size());
            beginInsertRows({}, row, row);
            rows_.push_back(std::move(next));
            endInsertRows();
            continue;
        }
        for (Row& r : rows_) // a column added by this satellite
            r.signals_.resize(bands_.size(), -1);
        if (*at == next) continue;
        *at = std::move(next);
        const int row = static_cast<int>(at - rows_.begin());
        firstChanged = firstChanged < 0 ? row : std::min(firstChanged, row);
        lastChanged = std::max(lastChanged, row);
    }
    // One signal for the changed rows: a view repaints them, nothing else.
    if (firstChanged >= 0)
        emit dataChanged(index(firstChanged, 0), index(lastChanged, columnCount() - 1));
}

int SatelliteTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int SatelliteTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kFirstBand + static_cast<int>(bands_.size());
}

QVariant SatelliteTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= static_cast<int>(rows_.size())) return {};
    const Row& r = rows_[static_cast<std::size_t>(index.row())];
    const int column = index.column();
    const bool display = role == Qt::DisplayRole || role == Qt::AccessibleTextRole;
    if (role == Qt::TextAlignmentRole)
        return column == kSystem ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                                 : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (!display && role != kSortRole) return {};
    switch (column) {
    case kSystem:
        return SystemName(r.system);
    case kNumber:
        return role == kSortRole ? QVariant(r.number) : QVariant(QString::number(r.number));
    case kElevation:
    case kAzimuth: {
        const int v = column == kElevation ? r.elevation : r.azimuth;
        if (role == kSortRole) return r.placed ? v : -1;
        return r.placed ? QString::number(v) : QString();
    }
    case kUsed:
        if (role == kSortRole) return r.used ? 1 : 0;
        return r.used ? QStringLiteral("Yes") : QStringLiteral("No");
    default: {
        const std::size_t band = static_cast<std::size_t>(column - kFirstBand);
        if (band >= r.signals_.size()) return {};
        const int snr = r.signals_[band];
        if (role == kSortRole) return snr;
        // A satellite listed on a band without a figure (an empty SNR) is not
        // received there either.
        if (snr <= 0)
            return role == Qt::AccessibleTextRole ? QStringLiteral("not received") : QString();
        return QString::number(snr);
    }
    }
}

QVariant SatelliteTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal) return {};
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole && role != Qt::ToolTipRole)
        return {};
    static const char* const kFixed[] = {"System", "Number", "Elevation", "Azimuth", "Used"};
    if (section < kFirstBand) return QString::fromLatin1(kFixed[section]);
    const std::size_t band = static_cast<std::size_t>(section - kFirstBand);
    if (band >= bands_.size()) return {};
    if (role == Qt::DisplayRole) return bands_[band];
    return QStringLiteral("Signal on %1, dB-Hz").arg(bands_[band]);
}

} // namespace fixscope
