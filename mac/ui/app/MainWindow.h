#pragma once
// fixwatch's status window, laid out by mac/res/main.ui: six captions with
// their value fields, the compass tape, the drawer buttons and the data-ready
// lamp, under a menu bar with the connect item.
//
// The window's delegate (the GPS controller) decides the size a resize ends at
// and is told when the window has resized and when it closes. The window is
// also the controller's outlet for its fields, their formatters' speed unit
// and the alerts shown on it.
#include "GPSOutlets.h"
#include "NSCogFormatter.h"
#include "NSPositionFormatter.h"
#include "NSSogFormatter.h"

#include <QMainWindow>
#include <QPointer>
#include <array>
#include <memory>

class GPSController;
namespace Ui {
class MainWindow;
}

class MainWindow : public QMainWindow, public GPSWindowOutlet, public GPSSpeedUnitsOutlet {
    Q_OBJECT
  public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // The widgets of the layout, by their names in main.ui.
    Ui::MainWindow& form() const { return *ui_; }

    // Not owned; nullptr detaches the window from its delegate.
    void setWindowDelegate(GPSController* controller);

    // The widget of a field: a caption (QLabel) or a value field (FormattedField).
    QWidget* fieldWidget(GPSField field) const { return fields_[static_cast<std::size_t>(field)]; }

    // GPSWindowOutlet.
    void setStringValue(GPSField field, const QString& text) override;
    void setObjectValue(GPSField field, std::optional<float> value) override;
    // Position, course and speed in grey while stale.
    void setStale(bool stale) override;
    void sizeTextToFit(GPSField field) override;
    // Centres the window on its screen.
    void center() override;
    void makeKeyAndOrderFront() override;
    void closeWindow() override;
    QSizeF minSize() const override;
    void beep() override;
    // Through Alert, so tests can replace how it is shown.
    void showMessageWithKey(const QString& key, const QString& informativeText) override;
    // GPSSpeedUnitsOutlet: the speed field's unit.
    void setUnits(SpeedUnits units) override;

  signals:
    // The window is closing (after the delegate was told).
    void closing();

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    std::unique_ptr<Ui::MainWindow> ui_;
    std::array<QWidget*, kGPSFieldCount> fields_{};
    NSPositionFormatter latitudeFormatter_{NSPositionFormatter::kLatitude,
                                           NSPositionFormatter::kDegreesMinutes};
    NSPositionFormatter longitudeFormatter_{1, NSPositionFormatter::kDegreesMinutes};
    NSCogFormatter cogFormatter_;
    NSSogFormatter sogFormatter_;
    QPointer<GPSController> delegate_;
    bool adjusting_ = false;
};
