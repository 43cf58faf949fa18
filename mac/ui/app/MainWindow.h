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
#include "GPSPositionText.h"
#include "NSCogFormatter.h"
#include "NSSogFormatter.h"

#include <QMainWindow>
#include <QPointer>
#include <array>
#include <memory>

class GPSController;
class QAction;
class QMenu;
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
    // The position fields show this position in the chosen format; the
    // single-precision values of setObjectValue are not shown in them.
    void setGeoPosition(const std::optional<GPSGeoPoint>& point,
                        std::optional<double> altitudeMetres) override;

    // The format of the position fields and of Copy Position; the fields'
    // fonts are fitted to its widest texts.
    void setPositionFormat(GPSPositionFormat format);
    GPSPositionFormat positionFormat() const { return positionFormat_; }
    // What Edit > Copy Position (Ctrl+C) and Copy as geo: URI (Ctrl+Shift+C)
    // put on the clipboard: the position in the chosen format, and a geo: URI
    // with the altitude once one came; empty while there is no position.
    QString positionText() const;
    QString geoUri() const;
    QAction* copyPositionAction() const { return copyPositionAction_; }
    QAction* copyGeoUriAction() const { return copyGeoUriAction_; }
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
    void showPosition();
    // Fits the position fields' fonts to the widest texts of the format.
    void fitPositionSamples(int minuteDecimals);

    std::unique_ptr<Ui::MainWindow> ui_;
    std::array<QWidget*, kGPSFieldCount> fields_{};
    std::optional<GPSGeoPoint> geoPoint_;
    std::optional<double> altitudeMetres_;
    GPSPositionFormat positionFormat_ = GPSPositionFormat::Ddm;
    // The captions of the layout, shown again when degrees follow a grid reference.
    QString latitudeCaption_;
    QString longitudeCaption_;
    // The samples the fields' fonts were fitted to before any position
    // format (the time's, course's and speed's), and the format and decimals
    // of the samples now in use.
    QString baseSample_[2];
    std::optional<std::pair<GPSPositionFormat, int>> sampled_;
    QMenu* editMenu_ = nullptr;
    QAction* copyPositionAction_ = nullptr;
    QAction* copyGeoUriAction_ = nullptr;
    NSCogFormatter cogFormatter_;
    NSSogFormatter sogFormatter_;
    QPointer<GPSController> delegate_;
    bool adjusting_ = false;
};
