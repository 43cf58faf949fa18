#pragma once
// The Satellites window (View > Satellites, Ctrl+T): the satellite table in a
// window of its own beside the main window, sortable by any column with a
// click on its header or the keyboard (Ctrl+1 .. Ctrl+9 sort by that column,
// again to reverse). Esc closes it; it is only hidden, so it opens again where
// it was, as large as it was, on the same sort.
#include "ReceiverState.h"
#include "SatelliteTableModel.h"

#include <QWidget>

class QLabel;
class QSortFilterProxyModel;
class QTableView;

namespace fixscope {

class SatellitesWindow : public QWidget {
    Q_OBJECT
  public:
    explicit SatellitesWindow(QWidget* parent = nullptr);

    // At the receiver's pace: the table in place, the counts in the caption line.
    void Update(const SkyTable& sky);
    // A GPS-only receiver: its twelve slots, as the status panel shows them.
    void Update(const DisplayState& state);
    // The GPS slots as a table of one band (their elevation and azimuth to
    // within the sky plot's pixel, as the panel's description gives them).
    static SkyTable SkyOfGpsSlots(const DisplayState& state);

    SatelliteTableModel& Model() { return *model_; }
    QTableView& View() { return *view_; }
    QSortFilterProxyModel& Sorted() { return *proxy_; }

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void SortBy(int column);
    void WidenToColumns();

    SatelliteTableModel* model_;
    QSortFilterProxyModel* proxy_;
    QTableView* view_;
    QLabel* counts_;
    bool widen_ = false; // a band column came: the window may need to grow
};

} // namespace fixscope
