#include "SplashPanel.h"

#include "ui_splash.h"

SplashPanel::SplashPanel(QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::SplashPanel>()) {
    ui_->setupUi(this);
}

SplashPanel::~SplashPanel() = default;

QLabel* SplashPanel::splashImageView() const {
    return ui_->splashImageView;
}
QAbstractButton* SplashPanel::helmaroButton() const {
    return ui_->helmaroButton;
}
QAbstractButton* SplashPanel::learnMoreButton() const {
    return ui_->learnMoreButton;
}
