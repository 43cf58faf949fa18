#pragma once
// fixwatch's status window, laid out by mac/res/main.ui: six captions with
// their value fields, the compass tape, the drawer buttons and the data-ready
// lamp, under a menu bar with the connect item.
//
// The window's delegate (the GPS controller) decides the size a resize ends at
// and is told when the window has resized and when it closes.
#include <QMainWindow>
#include <QPointer>
#include <memory>

class GPSController;
namespace Ui {
class MainWindow;
}

class MainWindow : public QMainWindow {
    Q_OBJECT
  public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // The widgets of the layout, by their names in main.ui.
    Ui::MainWindow& form() const { return *ui_; }

    // Not owned; nullptr detaches the window from its delegate.
    void setWindowDelegate(GPSController* controller);

    // Centres the window on its screen.
    void center();

  signals:
    // The window is closing (after the delegate was told).
    void closing();

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    std::unique_ptr<Ui::MainWindow> ui_;
    QPointer<GPSController> delegate_;
    bool adjusting_ = false;
};
