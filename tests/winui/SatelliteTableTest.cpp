// The Satellites window's table on the offscreen platform: one row per
// satellite, a column per band as bands appear, sorting by any column, and an
// update in place that keeps the selected satellite selected.
#include "QtTestApp.h"
#include "SatelliteTableModel.h"
#include "SatellitesWindow.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace fixscope;

namespace {

struct Sat {
    SatelliteSystem system;
    int number;
    int elevation;
    int snr;
    char id; // signal id of this report
};

// One GSV cycle per (talker, signal), as the decoder reports them.
SkyTable Sky(const std::vector<Sat>& reports) {
    SkyTable sky;
    for (const Sat& r : reports) {
        const char16_t talker = r.system == SatelliteSystem::Gps       ? u'P'
                                : r.system == SatelliteSystem::Galileo ? u'A'
                                : r.system == SatelliteSystem::BeiDou  ? u'B'
                                                                       : u'L';
        const std::uint32_t source = SkyTable::SourceOf(u'G', talker, static_cast<char16_t>(r.id));
        SkySatellite s;
        s.system = r.system;
        s.number = r.number;
        s.elevation = r.elevation;
        s.azimuth = 100;
        s.placed = true;
        s.snr = r.snr;
        sky.Report(source, s);
    }
    return sky;
}

// The table as a screen reader would walk it: header, then each row.
std::string Table(const QAbstractItemModel& m) {
    std::string out;
    for (int c = 0; c < m.columnCount(); ++c)
        out += (c ? "|" : "") + m.headerData(c, Qt::Horizontal).toString().toStdString();
    for (int r = 0; r < m.rowCount(); ++r) {
        out += '\n';
        for (int c = 0; c < m.columnCount(); ++c)
            out += (c ? "|" : "") + m.data(m.index(r, c)).toString().toStdString();
    }
    return out;
}

constexpr auto G = SatelliteSystem::Gps;
constexpr auto E = SatelliteSystem::Galileo;
constexpr auto R = SatelliteSystem::Glonass;

TEST(SatelliteTableTest, OneRowPerSatelliteAndAColumnPerBandSeen) {
    fixtest::TestApp();
    SatelliteTableModel model;
    model.Update(Sky({{G, 1, 40, 45, '1'}, {G, 3, 20, 30, '1'}}));
    EXPECT_EQ(Table(model), "System|Number|Elevation|Azimuth|Used|L1 C/A\n"
                            "GPS|1|40|100|No|45\n"
                            "GPS|3|20|100|No|30");
    QSignalSpy columns(&model, &QAbstractItemModel::columnsInserted);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    model.Update(Sky({{G, 1, 40, 45, '1'},
                      {G, 3, 20, 30, '1'},
                      {G, 1, 40, 41, '8'},
                      {E, 11, 50, 38, '7'},
                      {E, 11, 50, 35, '1'},
                      {R, 70, 30, 33, 0}}));
    EXPECT_EQ(Table(model), "System|Number|Elevation|Azimuth|Used|L1 C/A|L5-Q|E5a|E1-BC|Signal\n"
                            "GPS|1|40|100|No|45|41|||\n"
                            "GPS|3|20|100|No|30||||\n"
                            "Galileo|11|50|100|No|||35|38|\n"
                            "GLONASS|70|30|100|No|||||33");
    EXPECT_EQ(columns.count(), 4);
    EXPECT_EQ(resets.count(), 0);
    // A band no longer received keeps its column; the cell empties.
    model.Update(Sky({{G, 1, 40, 45, '1'}}));
    EXPECT_EQ(Table(model), "System|Number|Elevation|Azimuth|Used|L1 C/A|L5-Q|E5a|E1-BC|Signal\n"
                            "GPS|1|40|100|No|45||||");
    EXPECT_EQ(model.data(model.index(0, 6), Qt::AccessibleTextRole).toString(),
              QStringLiteral("not received"));
    // A satellite listed on a band without a figure (its SNR field empty) is
    // not received there either: the cell is empty, not "0".
    model.Update(Sky({{G, 1, 40, 45, '1'}, {G, 1, 40, 0, '8'}}));
    EXPECT_EQ(Table(model), "System|Number|Elevation|Azimuth|Used|L1 C/A|L5-Q|E5a|E1-BC|Signal\n"
                            "GPS|1|40|100|No|45||||");
}

TEST(SatelliteTableTest, SortsByAnyColumnWithAClickOrTheKeyboard) {
    fixtest::TestApp();
    SatellitesWindow window;
    window.Update(
        Sky({{G, 12, 10, 30, '1'}, {G, 3, 60, 45, '1'}, {G, 7, 35, 20, '1'}, {G, 3, 60, 40, '8'}}));
    window.show();
    const QSortFilterProxyModel& sorted = window.Sorted();
    const auto numbers = [&] {
        std::string out;
        for (int r = 0; r < sorted.rowCount(); ++r)
            out += (r ? " " : "") + sorted.data(sorted.index(r, 1)).toString().toStdString();
        return out;
    };
    struct Row {
        const char* legend;
        int column; // Ctrl+(column+1)
        const char* order;
    };
    const Row rows[] = {
        {"number, as a number", SatelliteTableModel::kNumber, "3 7 12"},
        {"the same key again: reversed", SatelliteTableModel::kNumber, "12 7 3"},
        {"elevation", SatelliteTableModel::kElevation, "12 7 3"},
        {"L1 C/A", SatelliteTableModel::kFirstBand, "7 12 3"},
        {"L5-Q: the empty cells first, in the order they stood",
         SatelliteTableModel::kFirstBand + 1, "7 12 3"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.legend);
        QTest::keyClick(&window, static_cast<Qt::Key>(Qt::Key_1 + r.column), Qt::ControlModifier);
        EXPECT_EQ(numbers(), r.order);
    }
    // A click on a header sorts too.
    QHeaderView* header = window.View().horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(SatelliteTableModel::kNumber) + 5,
                             header->height() / 2));
    EXPECT_EQ(header->sortIndicatorSection(), SatelliteTableModel::kNumber);
    EXPECT_TRUE(numbers() == "3 7 12" || numbers() == "12 7 3") << numbers();
    // Esc hides the window and keeps it for the next opening.
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
}

TEST(SatelliteTableTest, AnUpdateInPlaceKeepsTheSelectedSatellite) {
    fixtest::TestApp();
    SatellitesWindow window;
    window.Update(Sky({{G, 1, 40, 45, '1'}, {G, 3, 20, 30, '1'}, {G, 7, 35, 20, '1'}}));
    window.show();
    QTableView& view = window.View();
    view.sortByColumn(SatelliteTableModel::kFirstBand, Qt::DescendingOrder);
    view.selectRow(1); // GPS 3 (30 dB-Hz)
    const auto selected = [&] {
        const QModelIndexList rows = view.selectionModel()->selectedRows(1);
        return rows.size() == 1 ? rows[0].data().toString().toStdString() : std::string("none");
    };
    ASSERT_EQ(selected(), "3");
    QSignalSpy resets(&window.Model(), &QAbstractItemModel::modelReset);
    QSignalSpy changed(&window.Model(), &QAbstractItemModel::dataChanged);
    // GPS 3 grows strongest, GPS 7 sets, GPS 9 rises, a second band comes.
    window.Update(
        Sky({{G, 1, 40, 45, '1'}, {G, 3, 21, 50, '1'}, {G, 9, 5, 12, '1'}, {G, 3, 21, 44, '8'}}));
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(selected(), "3");
    EXPECT_EQ(window.Sorted().data(window.Sorted().index(0, 1)).toString(), QStringLiteral("3"));
}

TEST(SatelliteTableTest, AGpsOnlyReceiverFillsTheTableFromItsSlots) {
    fixtest::TestApp();
    DisplayState state; // no talker but GP: the twelve slots
    const struct {
        const char16_t* prn;
        int snr;
        bool used, unplaced;
    } gpsSlots[] = {{u"05", 40, true, false}, {u"00", 0, false, false}, {u"17", 0, false, true}};
    for (std::size_t i = 0; i < std::size(gpsSlots); ++i) {
        SatelliteRecord& r = state.satellites[i];
        std::copy(gpsSlots[i].prn, gpsSlots[i].prn + 2, r.prn);
        r.snr = gpsSlots[i].snr;
        r.used = gpsSlots[i].used;
        r.unplaced = gpsSlots[i].unplaced;
        SkyTable::PlotPlace(45, 90, r.plotX, r.plotY);
    }
    SatellitesWindow window;
    window.Update(state);
    const SatelliteTableModel& m = window.Model();
    ASSERT_EQ(m.rowCount(), 2) << "the hidden slot 00 left out";
    EXPECT_EQ(m.headerData(SatelliteTableModel::kFirstBand, Qt::Horizontal).toString(),
              QStringLiteral("Signal"));
    const auto cell = [&](int row, int column) { return m.data(m.index(row, column)).toString(); };
    EXPECT_EQ(cell(0, 1), QStringLiteral("5"));
    EXPECT_NEAR(cell(0, 2).toInt(), 45, 1);
    EXPECT_NEAR(cell(0, 3).toInt(), 90, 1);
    EXPECT_EQ(cell(0, 4), QStringLiteral("Yes"));
    EXPECT_EQ(cell(0, 5), QStringLiteral("40"));
    EXPECT_EQ(cell(1, 1), QStringLiteral("17"));
    EXPECT_EQ(cell(1, 2), QString()) << "no place given";
}

TEST(SatelliteTableTest, TheWindowGrowsToShowEveryBandColumn) {
    fixtest::TestApp();
    SatellitesWindow window;
    window.resize(300, 300);
    window.show();
    window.Update(Sky({{G, 1, 40, 45, '1'}}));
    QCoreApplication::processEvents();
    const int narrow = window.width();
    constexpr auto C = SatelliteSystem::BeiDou;
    window.Update(Sky({{G, 1, 40, 45, '1'},
                       {G, 1, 40, 41, '8'},
                       {E, 11, 50, 38, '7'},
                       {E, 11, 50, 35, '1'},
                       {C, 29, 60, 44, '1'},
                       {R, 70, 30, 33, '1'}}));
    QCoreApplication::processEvents();
    EXPECT_GT(window.width(), narrow);
    EXPECT_EQ(window.View().horizontalScrollBar()->maximum(), 0)
        << "a band column cut: " << window.width() << " " << window.View().viewport()->width()
        << " " << window.View().horizontalHeader()->length();
}

} // namespace
