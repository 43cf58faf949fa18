#pragma once
// The splash drawer's content, laid out by mac/res/splash.ui: the picture, a
// line about Helmaro and the two buttons.
#include <QWidget>
#include <memory>

class QAbstractButton;
class QLabel;
namespace Ui {
class SplashPanel;
}

class SplashPanel : public QWidget {
    Q_OBJECT
  public:
    explicit SplashPanel(QWidget* parent = nullptr);
    ~SplashPanel() override;

    QLabel* splashImageView() const;
    QAbstractButton* helmaroButton() const;
    QAbstractButton* learnMoreButton() const;

  private:
    std::unique_ptr<Ui::SplashPanel> ui_;
};
