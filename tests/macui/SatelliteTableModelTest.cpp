// The satellite drawer's table: a column per band as bands are seen, cells
// empty where a satellite is not received, sorting by click and by key, and
// updates in place that keep the selected satellite selected.
#include "SatelliteTableModel.h"
#include "SatellitePanel.h"

#include "NSSatelliteView.h"
#include "QStringPrinter.h"
#include "ViewsTestApp.h"

#include <QAction>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using S = GPSSatelliteSystem;

// One satellite block of a GSV cycle: talker, signal id (0: none), satellite.
struct Block {
    const char* talker;
    char id;
    S system;
    int number;
    int strength;
    int elevation = 30;
};

// The cycles of one second, each (talker, id) begun and ended in the order
// the blocks name them.
void feed(GPSSkyTable& sky, const std::vector<Block>& blocks) {
    std::vector<std::uint32_t> sources;
    for (const Block& b : blocks) {
        const std::uint32_t source = GPSSkyTable::sourceOf(b.talker[0], b.talker[1], b.id);
        if (std::find(sources.begin(), sources.end(), source) == sources.end())
            sources.push_back(source);
    }
    for (const std::uint32_t source : sources) {
        sky.beginCycle(source);
        for (const Block& b : blocks) {
            if (GPSSkyTable::sourceOf(b.talker[0], b.talker[1], b.id) != source) continue;
            GPSSkySatellite s;
            s.system = b.system;
            s.number = b.number;
            s.elevation = b.elevation;
            s.degrees = 100 + b.number;
            s.placed = true;
            s.strength = b.strength;
            sky.report(source, s);
        }
        sky.endCycle(source);
    }
}

QString cell(const QAbstractItemModel& m, int row, int column) {
    return m.data(m.index(row, column)).toString();
}

QStringList headers(const QAbstractItemModel& m) {
    QStringList out;
    for (int c = 0; c < m.columnCount(); ++c)
        out << m.headerData(c, Qt::Horizontal).toString();
    return out;
}

// "GPS 1" for each row of a view's model, top to bottom.
QStringList rowsOf(const QAbstractItemModel& m) {
    QStringList out;
    for (int r = 0; r < m.rowCount(); ++r)
        out << cell(m, r, SatelliteTableModel::kSystem) + u' ' +
                   cell(m, r, SatelliteTableModel::kNumber);
    return out;
}

class SatelliteTableTest : public ::testing::Test {
  protected:
    ViewsTestApp app;
};

TEST_F(SatelliteTableTest, BandColumnsAppearAsBandsAreSeenAndCellsStayEmptyWithout) {
    SatelliteTableModel model;
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy columns(&model, &QAbstractItemModel::columnsInserted);
    GPSSkyTable sky;
    const struct {
        const char* legend;
        std::vector<Block> second;
        QStringList headers;
        QStringList gps1; // GPS 1's band cells
    } rows[] = {
        {"GPS L1 and GLONASS G1",
         {{"GP", '1', S::gps, 1, 33}, {"GP", '1', S::gps, 3, 29}, {"GL", '1', S::glonass, 70, 37}},
         {"System", "No.", "El.", "Az.", "Used", "L1 C/A", "G1 C/A"},
         {"33", ""}},
        {"L5 comes for GPS 1: a column of its own, at the end",
         {{"GP", '1', S::gps, 1, 33},
          {"GP", '1', S::gps, 3, 29},
          {"GL", '1', S::glonass, 70, 37},
          {"GP", '8', S::gps, 1, 39}},
         {"System", "No.", "El.", "Az.", "Used", "L1 C/A", "G1 C/A", "L5-Q"},
         {"33", "", "39"}},
        {"L5 leaves: its column stays, the cell empties",
         {{"GP", '1', S::gps, 1, 31}, {"GL", '1', S::glonass, 70, 37}, {"GP", '8', S::gps, 3, 20}},
         {"System", "No.", "El.", "Az.", "Used", "L1 C/A", "G1 C/A", "L5-Q"},
         {"31", "", ""}},
        {"GPS 1 listed on L5 without a figure: not received there, the cell stays empty",
         {{"GP", '1', S::gps, 1, 31}, {"GL", '1', S::glonass, 70, 37}, {"GP", '8', S::gps, 1, 0}},
         {"System", "No.", "El.", "Az.", "Used", "L1 C/A", "G1 C/A", "L5-Q"},
         {"31", "", ""}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.legend);
        feed(sky, r.second);
        model.setSky(sky);
        EXPECT_EQ(headers(model), r.headers);
        int gps1 = -1;
        for (int row = 0; row < model.rowCount(); ++row)
            if (rowsOf(model)[row] == QLatin1String("GPS 1")) gps1 = row;
        ASSERT_GE(gps1, 0);
        QStringList bands;
        for (int c = SatelliteTableModel::kFirstBand; c < model.columnCount(); ++c)
            bands << cell(model, gps1, c);
        EXPECT_EQ(bands, r.gps1);
        EXPECT_EQ(model.rowCount(), sky.count()) << "one row per satellite";
        EXPECT_EQ(model.signalCount(), sky.signalCount()) << "signals counted apart";
    }
    EXPECT_EQ(columns.count(), 3); // L1 C/A, G1 C/A, L5-Q
    EXPECT_EQ(resets.count(), 0);
}

class SatellitePanelTest : public SatelliteTableTest {
  protected:
    void SetUp() override {
        panel.resize(600, 216);
        panel.show();
        panel.setShowsTable(true);
        // Shortcuts reach only the active window.
        panel.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&panel));
    }
    QTableView& table() { return *panel.tableView(); }
    QAbstractItemModel& shown() { return *table().model(); }
    SatellitePanel panel;
};

// The receiver's next second changes strengths, brings a satellite and takes
// one away while the table is sorted by signal: the selected satellite stays
// selected wherever it moves, and no update resets the model.
TEST_F(SatellitePanelTest, UpdatesInPlaceKeepTheSelectedSatellite) {
    SatelliteTableModel& model = *panel.tableModel();
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy layoutResets(&shown(), &QAbstractItemModel::modelReset);
    GPSSkyTable sky;
    feed(sky, {{"GP", '1', S::gps, 1, 40},
               {"GP", '1', S::gps, 4, 30},
               {"GP", '1', S::gps, 9, 20},
               {"GA", '7', S::galileo, 11, 35}});
    model.setSky(sky);
    table().sortByColumn(SatelliteTableModel::kFirstBand, Qt::DescendingOrder);
    // By L1 C/A, strongest first; Galileo, not received there, last.
    ASSERT_EQ(rowsOf(shown()), QStringList({"GPS 1", "GPS 4", "GPS 9", "Galileo 11"}));
    table().selectRow(1); // GPS 4
    const struct {
        const char* legend;
        std::vector<Block> second;
        QStringList order;
    } seconds[] = {
        {"GPS 4 grows strongest",
         {{"GP", '1', S::gps, 1, 40},
          {"GP", '1', S::gps, 4, 45},
          {"GP", '1', S::gps, 9, 20},
          {"GA", '7', S::galileo, 11, 35}},
         {"GPS 4", "GPS 1", "GPS 9", "Galileo 11"}},
        {"GPS 1 sets, GPS 17 rises above GPS 4",
         {{"GP", '1', S::gps, 4, 45},
          {"GP", '1', S::gps, 9, 20},
          {"GP", '1', S::gps, 17, 48},
          {"GA", '7', S::galileo, 11, 35}},
         {"GPS 17", "GPS 4", "GPS 9", "Galileo 11"}},
    };
    for (const auto& s : seconds) {
        SCOPED_TRACE(s.legend);
        feed(sky, s.second);
        model.setSky(sky);
        EXPECT_EQ(rowsOf(shown()), s.order);
        const QModelIndexList selected = table().selectionModel()->selectedRows();
        ASSERT_EQ(selected.size(), 1);
        EXPECT_EQ(cell(shown(), selected[0].row(), SatelliteTableModel::kNumber), "4");
        EXPECT_EQ(cell(shown(), table().currentIndex().row(), SatelliteTableModel::kNumber), "4");
    }
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(layoutResets.count(), 0);
}

TEST_F(SatellitePanelTest, SortsByAColumnsHeaderClickAndByCtrlS) {
    GPSSkyTable sky;
    feed(sky, {{"GP", '1', S::gps, 9, 20, 10},
               {"GL", '1', S::glonass, 70, 37, 60},
               {"GP", '1', S::gps, 1, 40, 45}});
    panel.tableModel()->setSky(sky);
    QHeaderView* header = table().horizontalHeader();
    const auto clickHeader = [&](int column) {
        const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    };
    clickHeader(SatelliteTableModel::kElevation);
    EXPECT_EQ(rowsOf(shown()), QStringList({"GPS 9", "GPS 1", "GLONASS 70"}));
    clickHeader(SatelliteTableModel::kElevation);
    EXPECT_EQ(rowsOf(shown()), QStringList({"GLONASS 70", "GPS 1", "GPS 9"}));

    // The keyboard: the column of the current cell, then the other way round.
    table().setFocus();
    table().setCurrentIndex(shown().index(0, SatelliteTableModel::kNumber));
    QTest::keyClick(&table(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(rowsOf(shown()), QStringList({"GPS 1", "GPS 9", "GLONASS 70"}));
    QTest::keyClick(&table(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(rowsOf(shown()), QStringList({"GLONASS 70", "GPS 9", "GPS 1"}));
}

// Ctrl+T and the drawer's button switch between the sky plot and the table.
TEST_F(SatellitePanelTest, CtrlTAndTheButtonSwitchBetweenSkyPlotAndTable) {
    panel.setShowsTable(false);
    ASSERT_TRUE(panel.satelliteView()->isVisible());
    ASSERT_FALSE(table().isVisible());
    const struct {
        const char* legend;
        std::function<void()> act;
        bool table;
    } steps[] = {
        {"Ctrl+T shows the table",
         [&] { QTest::keyClick(panel.satelliteView(), Qt::Key_T, Qt::ControlModifier); }, true},
        {"Ctrl+T again the sky plot",
         [&] { QTest::keyClick(&table(), Qt::Key_T, Qt::ControlModifier); }, false},
        {"the button shows the table", [&] { panel.toggleButton()->click(); }, true},
        {"and the sky plot again", [&] { panel.toggleButton()->click(); }, false},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.legend);
        s.act();
        EXPECT_EQ(table().isVisible(), s.table);
        EXPECT_EQ(panel.satelliteView()->isVisible(), !s.table);
        EXPECT_EQ(panel.tableAction()->isChecked(), s.table);
        EXPECT_TRUE(panel.toggleButton()->isVisible());
        EXPECT_FALSE(panel.toggleButton()->accessibleName().isEmpty());
    }
}

} // namespace
