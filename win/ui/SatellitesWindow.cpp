#include "SatellitesWindow.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace fixscope {

SatellitesWindow::SatellitesWindow(QWidget* parent)
    : QWidget(parent, Qt::Window), model_(new SatelliteTableModel(this)),
      proxy_(new QSortFilterProxyModel(this)), view_(new QTableView(this)),
      counts_(new QLabel(this)) {
    setWindowTitle(QStringLiteral("Satellites"));
    setObjectName(QStringLiteral("satellitesWindow"));
    setAccessibleName(QStringLiteral("Satellites"));
    proxy_->setSourceModel(model_);
    proxy_->setSortRole(SatelliteTableModel::kSortRole);
    proxy_->setDynamicSortFilter(true); // rows move when their values change
    view_->setObjectName(QStringLiteral("satelliteTable"));
    view_->setAccessibleName(QStringLiteral("Satellites in view"));
    view_->setAccessibleDescription(
        QStringLiteral("One row per satellite: system, number, elevation, azimuth, used, then "
                       "its signal in dB-Hz on each band. Ctrl+1 to Ctrl+9 sort by a column."));
    view_->setModel(proxy_);
    view_->setSortingEnabled(true);
    view_->sortByColumn(SatelliteTableModel::kSystem, Qt::AscendingOrder);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setAlternatingRowColors(true);
    view_->verticalHeader()->hide();
    view_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    view_->horizontalHeader()->setStretchLastSection(false);
    // A band seen for the first time adds a column: the selected row is
    // selected across it too.
    connect(proxy_, &QAbstractItemModel::columnsInserted, this, [this] {
        const QModelIndexList selected = view_->selectionModel()->selectedIndexes();
        if (!selected.isEmpty()) view_->selectRow(selected.first().row());
        widen_ = true;
    });
    counts_->setObjectName(QStringLiteral("satelliteCounts"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(view_);
    layout->addWidget(counts_);
    resize(640, 480);
}

void SatellitesWindow::Update(const SkyTable& sky) {
    model_->Update(sky);
    if (widen_) {
        widen_ = false;
        WidenToColumns();
    }
    const QString text = QStringLiteral("%1 satellites in view, %2 used, %3 signals")
                             .arg(sky.Count())
                             .arg(sky.UsedCount())
                             .arg(sky.SignalCount());
    if (counts_->text() != text) {
        counts_->setText(text);
        counts_->setAccessibleName(text);
    }
}

SkyTable SatellitesWindow::SkyOfGpsSlots(const DisplayState& state) {
    SkyTable sky;
    for (const SatelliteRecord& r : state.satellites) {
        // "00" is a slot hidden until its GSV cycle fills it; an empty number
        // one cleared by a measurement reset: the panel shows neither.
        int number = 0, digits = 0;
        for (int k = 0; k < kPrnWidth && r.prn[k] >= u'0' && r.prn[k] <= u'9'; ++k, ++digits)
            number = number * 10 + (r.prn[k] - u'0');
        if (digits == 0 || number == 0) continue;
        SkySatellite s;
        s.system = SatelliteSystem::Gps;
        s.number = number;
        s.snr = r.snr;
        s.placed = !r.unplaced;
        int elevation = 0, azimuth = 0;
        if (s.placed) SkyTable::PlotAngles(r.plotX, r.plotY, elevation, azimuth);
        s.elevation = elevation;
        s.azimuth = azimuth;
        sky.Report(SkyTable::SourceOf(u'G', u'P', 0), s);
        if (r.used) sky.MarkUsed(SatelliteSystem::Gps, number);
    }
    return sky;
}

void SatellitesWindow::Update(const DisplayState& state) {
    if (state.multiSystem)
        Update(state.sky);
    else
        Update(SkyOfGpsSlots(state));
}

void SatellitesWindow::WidenToColumns() {
    // Every band column readable without scrolling sideways: the window
    // grows to its columns (never shrinks, and stays on its screen).
    view_->resizeColumnsToContents();
    // The frame, the vertical scroll bar, and a pixel each side the header's
    // length leaves out of the viewport.
    const int frame = 2 * view_->frameWidth() + view_->verticalScrollBar()->sizeHint().width() + 2;
    const QMargins margins = layout()->contentsMargins();
    int wanted = view_->horizontalHeader()->length() + frame + margins.left() + margins.right();
    if (const QScreen* s = screen()) wanted = std::min(wanted, s->availableGeometry().width());
    if (wanted > width()) resize(wanted, height());
}

void SatellitesWindow::SortBy(int column) {
    if (column >= proxy_->columnCount()) return;
    QHeaderView* header = view_->horizontalHeader();
    const bool again = header->sortIndicatorSection() == column;
    const Qt::SortOrder order = again && header->sortIndicatorOrder() == Qt::AscendingOrder
                                    ? Qt::DescendingOrder
                                    : Qt::AscendingOrder;
    view_->sortByColumn(column, order);
}

void SatellitesWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        hide(); // kept, with its place and size, for the next opening
        return;
    }
    if (event->modifiers() == Qt::ControlModifier && event->key() >= Qt::Key_1 &&
        event->key() <= Qt::Key_9) {
        SortBy(event->key() - Qt::Key_1);
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace fixscope
