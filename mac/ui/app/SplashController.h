#pragma once
// The splash drawer: a picture, and two offers for the navigation application
// Helmaro: start it (and quit this program), or open its web page.
#include <QObject>
#include <QPointer>
#include <functional>

class QLabel;
class QWidget;
class Workspace;

class SplashController : public QObject {
    Q_OBJECT
  public:
    // Helmaro's web page. The maker has not given us its address yet; the
    // reserved example domain keeps the button from reaching a stranger's site.
    static constexpr const char* kWebPage = "https://helmaro.example/";

    // The workspace is not owned and must outlive the controller.
    explicit SplashController(Workspace& workspace, QObject* parent = nullptr);

    // The drawer's panel (showing it opens the drawer) and the picture's view.
    void setOutlets(QWidget* splashDrawer, QLabel* splashImageView);
    // How the program quits after starting Helmaro: by default through the
    // application's normal quit, so the settings are saved.
    void setTerminator(std::function<void()> terminate) { terminate_ = std::move(terminate); }

    // Puts the picture into its view and opens the drawer. The picture is
    // drawn for the view's device pixel ratio, and drawn again when the view
    // is shown on a screen of another ratio.
    void awakeFromNib();

    // Starts Helmaro if it can be found, then quits. One on a removable volume
    // is started only after the user confirmed it. Nothing found (or No),
    // nothing happens; a program that cannot be started leaves this one running.
    void onHelmaro();
    // Opens Helmaro's web page with the desktop's handler for web addresses.
    void onLearnMore();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Draws the picture into its view unless it is already drawn for the
    // view's device pixel ratio.
    void showSplashPicture();

    Workspace& workspace_;
    QPointer<QWidget> splashDrawer_;
    QPointer<QLabel> splashImageView_;
    std::function<void()> terminate_;
};
