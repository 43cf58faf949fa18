#pragma once
// The settings drawer: receiver type, line rate, serial port, speed units and
// the position format,
// laid out by mac/res/settings.ui. A plain widget that the main window docks to
// its edge; open() and close() show and hide it. It starts closed.
#include <QWidget>
#include <memory>

class QComboBox;
namespace Ui {
class SettingsDrawer;
}

class SettingsDrawer : public QWidget {
    Q_OBJECT
  public:
    explicit SettingsDrawer(QWidget* parent = nullptr);
    ~SettingsDrawer() override;

    QComboBox* typeComboBox() const;
    QComboBox* rateComboBox() const;
    QComboBox* portComboBox() const;
    QComboBox* unitsComboBox() const;
    QComboBox* positionFormatComboBox() const;

    void open();
    void close();
    // Closed until opened; open means shown whenever its window is.
    bool isOpen() const { return !isHidden(); }

  signals:
    // The drawer was opened (true) or closed (false).
    void openChanged(bool open);
    // The user picked a port or a rate: the settings-change action.
    void selectionChanged();

  private:
    std::unique_ptr<Ui::SettingsDrawer> ui_;
};
