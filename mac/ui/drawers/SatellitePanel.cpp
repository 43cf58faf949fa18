#include "SatellitePanel.h"

#include "NSSatelliteView.h"
#include "SatelliteTableModel.h"
#include "ui_satellites.h"

#include <QAction>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QSortFilterProxyModel>
#include <QStyle>
#include <QTableView>
#include <QToolButton>

#include <algorithm>

namespace {
constexpr int kToggleMargin = 2;
} // namespace

SatellitePanel::SatellitePanel(QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::SatellitePanel>()) {
    ui_->setupUi(this);

    // The table takes the sky view's place in the layout; the model is
    // updated in place, and the sorting proxy keeps the selection on the
    // same satellite while rows move.
    model_ = new SatelliteTableModel(this);
    sorted_ = new QSortFilterProxyModel(this);
    sorted_->setSourceModel(model_);
    sorted_->setSortRole(SatelliteTableModel::kSortRole);
    sorted_->setDynamicSortFilter(true);
    tableView_ = new QTableView(this);
    tableView_->setObjectName(QStringLiteral("satelliteTable"));
    tableView_->setModel(sorted_);
    tableView_->setSortingEnabled(true);
    tableView_->sortByColumn(SatelliteTableModel::kSystem, Qt::AscendingOrder);
    tableView_->setSelectionBehavior(QAbstractItemView::SelectRows);
    tableView_->setSelectionMode(QAbstractItemView::SingleSelection);
    tableView_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tableView_->verticalHeader()->hide();
    tableView_->horizontalHeader()->setHighlightSections(false);
    tableView_->horizontalHeader()->setMinimumSectionSize(0);
    // Rows of the text's height, so that the drawer shows a dozen at once.
    tableView_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    tableView_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    tableView_->installEventFilter(this);
    tableView_->hide();
    tableBar_ = new QWidget(this);
    tableBarLayout_ = new QHBoxLayout(tableBar_);
    tableBarLayout_->setContentsMargins(2, 2, 2, 0);
    counts_ = new QLabel(tableBar_);
    counts_->setObjectName(QStringLiteral("satelliteCounts"));
    tableBarLayout_->addStretch(1);
    tableBarLayout_->addWidget(counts_);
    tableBar_->hide();
    ui_->satelliteLayout->addWidget(tableBar_);
    ui_->satelliteLayout->addWidget(tableView_);
    // Columns as narrow as their texts, so that the band columns of a
    // receiver of four systems on two bands fit the drawer's width.
    connect(model_, &QAbstractItemModel::columnsInserted, this, &SatellitePanel::fitColumns);
    connect(model_, &QAbstractItemModel::rowsInserted, this, &SatellitePanel::fitColumns);
    connect(tableView_->horizontalHeader(), &QHeaderView::sortIndicatorChanged, this,
            &SatellitePanel::fitColumns);
    connect(model_, &QAbstractItemModel::rowsInserted, this, &SatellitePanel::updateCounts);
    connect(model_, &QAbstractItemModel::rowsRemoved, this, &SatellitePanel::updateCounts);
    connect(model_, &QAbstractItemModel::dataChanged, this, &SatellitePanel::updateCounts);

    tableAction_ = new QAction(this);
    tableAction_->setCheckable(true);
    tableAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    tableAction_->setShortcutContext(Qt::WindowShortcut);
    addAction(tableAction_);
    connect(tableAction_, &QAction::toggled, this, &SatellitePanel::setShowsTable);

    // Over the empty corner left of the sky plot, so the drawer keeps its
    // size and the painted view its picture.
    toggle_ = new QToolButton(this);
    toggle_->setObjectName(QStringLiteral("satelliteTableToggle"));
    toggle_->setDefaultAction(tableAction_);
    toggle_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    toggle_->raise();
    retranslate();
    placeToggle();
}

SatellitePanel::~SatellitePanel() = default;

NSSatelliteView* SatellitePanel::satelliteView() const {
    return ui_->satelliteView;
}

bool SatellitePanel::showsTable() const {
    return tableAction_->isChecked();
}

void SatellitePanel::setShowsTable(bool table) {
    if (tableAction_->isChecked() != table) {
        tableAction_->setChecked(table); // comes back here through toggled
        return;
    }
    const bool hadFocus = ui_->satelliteView->hasFocus() || tableView_->hasFocus();
    ui_->satelliteView->setVisible(!table);
    tableView_->setVisible(table);
    tableBar_->setVisible(table);
    // The toggle sits in the bar above the table, over the sky view's empty
    // corner otherwise.
    if (table) {
        tableBarLayout_->insertWidget(0, toggle_);
    } else {
        tableBarLayout_->removeWidget(toggle_);
        toggle_->setParent(this);
    }
    toggle_->show();
    retranslate();
    placeToggle();
    if (table && (hadFocus || isVisible())) tableView_->setFocus(Qt::ShortcutFocusReason);
}

void SatellitePanel::retranslate() {
    const bool table = tableAction_->isChecked();
    tableAction_->setText(table ? tr("Sky Plot") : tr("Table"));
    tableAction_->setToolTip(table ? tr("Show the sky plot and signal bars (Ctrl+T)")
                                   : tr("Show the satellites as a table (Ctrl+T)"));
    toggle_->setAccessibleName(tr("Satellite table"));
    toggle_->setAccessibleDescription(
        tr("Switches the drawer between the sky plot and a table of the satellites"));
    counts_->setAccessibleName(tr("Satellites and signals"));
    counts_->setAccessibleDescription(
        tr("How many satellites are in view, and how many signals on all their bands"));
    updateCounts();
    tableView_->setAccessibleName(tr("Satellites"));
    tableView_->setAccessibleDescription(
        tr("One row per satellite: system, number, elevation, azimuth, whether the fix uses "
           "it, and its signal on each band. Ctrl+S sorts by the current column."));
}

void SatellitePanel::updateCounts() {
    counts_->setText(
        tr("%1 satellites, %2 signals").arg(model_->rowCount()).arg(model_->signalCount()));
}

void SatellitePanel::fitColumns() {
    QHeaderView* header = tableView_->horizontalHeader();
    const QFontMetrics cells(tableView_->font());
    const QFontMetrics titles(header->font());
    const int margin = 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) + 6;
    const int mark = style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header);
    for (int c = 0; c < model_->columnCount(); ++c) {
        int width = titles.horizontalAdvance(model_->headerData(c, Qt::Horizontal).toString());
        for (int r = 0; r < model_->rowCount(); ++r)
            width = std::max(width, cells.horizontalAdvance(model_->index(r, c).data().toString()));
        // The sorted column's title shares its room with the sort mark.
        width += margin + (header->sortIndicatorSection() == c ? mark : 0);
        header->resizeSection(c, width);
    }
}

void SatellitePanel::placeToggle() {
    if (tableAction_->isChecked()) return; // laid out in the bar
    toggle_->adjustSize();
    toggle_->move(kToggleMargin, kToggleMargin);
    toggle_->raise();
}

void SatellitePanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeToggle();
}

void SatellitePanel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslate();
    QWidget::changeEvent(event);
}

// Ctrl+S in the table sorts by the column of the current cell, and again the
// other way round: the header's click for the keyboard.
bool SatellitePanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == tableView_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_S && key->modifiers() == Qt::ControlModifier) {
            const int column = tableView_->currentIndex().isValid()
                                   ? tableView_->currentIndex().column()
                                   : SatelliteTableModel::kSystem;
            QHeaderView* header = tableView_->horizontalHeader();
            const Qt::SortOrder order = header->sortIndicatorSection() == column &&
                                                header->sortIndicatorOrder() == Qt::AscendingOrder
                                            ? Qt::DescendingOrder
                                            : Qt::AscendingOrder;
            tableView_->sortByColumn(column, order);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
