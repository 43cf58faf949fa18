#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class SatellitePanel;
}
class NSSatelliteView;
class QAction;
class QHBoxLayout;
class QLabel;
class QSortFilterProxyModel;
class QTableView;
class QToolButton;
class SatelliteTableModel;

// The satellite drawer's content, laid out by satellites.ui: the sky and signal
// view, or in its place (Ctrl+T, or the button in the drawer's corner) the
// table of the satellites with a column per band.
class SatellitePanel : public QWidget {
    Q_OBJECT
  public:
    explicit SatellitePanel(QWidget* parent = nullptr);
    ~SatellitePanel() override;

    NSSatelliteView* satelliteView() const;
    QTableView* tableView() const { return tableView_; }
    SatelliteTableModel* tableModel() const { return model_; }
    // Checked while the table shows; its shortcut is Ctrl+T. The window adds
    // it too, so the key works wherever the focus is.
    QAction* tableAction() const { return tableAction_; }
    QToolButton* toggleButton() const { return toggle_; }
    bool showsTable() const;
    void setShowsTable(bool table);

  protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void retranslate();
    void placeToggle();
    void updateCounts();
    void fitColumns();

    std::unique_ptr<Ui::SatellitePanel> ui_;
    SatelliteTableModel* model_ = nullptr;
    QSortFilterProxyModel* sorted_ = nullptr;
    QTableView* tableView_ = nullptr;
    QToolButton* toggle_ = nullptr;
    // Above the table: the toggle and the counts of satellites and signals.
    QWidget* tableBar_ = nullptr;
    QHBoxLayout* tableBarLayout_ = nullptr;
    QLabel* counts_ = nullptr;
    QAction* tableAction_ = nullptr;
};
