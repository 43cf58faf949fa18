#include "SplashController.h"

#include "Alert.h"
#include "AppResources.h"
#include "FixwatchPictures.h"
#include "HelmaroLocator.h"
#include "Workspace.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QPixmap>

namespace {
void quitApplication() {
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, &QCoreApplication::quit, Qt::QueuedConnection);
}
} // namespace

SplashController::SplashController(Workspace& workspace, QObject* parent)
    : QObject(parent), workspace_(workspace), terminate_(quitApplication) {
    InitAppResources();
}

void SplashController::setOutlets(QWidget* splashDrawer, QLabel* splashImageView) {
    splashDrawer_ = splashDrawer;
    if (splashImageView_) splashImageView_->removeEventFilter(this);
    splashImageView_ = splashImageView;
    if (splashImageView_) splashImageView_->installEventFilter(this);
}

void SplashController::awakeFromNib() {
    showSplashPicture();
    if (splashDrawer_) splashDrawer_->show();
}

void SplashController::showSplashPicture() {
    if (!splashImageView_) return;
    const qreal ratio = splashImageView_->devicePixelRatioF();
    const QPixmap shown = splashImageView_->pixmap();
    if (!shown.isNull() && shown.devicePixelRatio() == ratio) return;
    splashImageView_->setPixmap(QPixmap::fromImage(fixwatch_pictures::splashPicture(ratio)));
}

bool SplashController::eventFilter(QObject* watched, QEvent* event) {
    // The view's ratio is known for sure once it is shown; a move to a screen
    // of another ratio comes as a screen change.
    if (watched == splashImageView_ &&
        (event->type() == QEvent::Show || event->type() == QEvent::ScreenChangeInternal))
        showSplashPicture();
    return QObject::eventFilter(watched, event);
}

void SplashController::onHelmaro() {
    const auto program = HelmaroLocator::find(workspace_);
    if (!program) return;
    // A program from a removable volume starts only when the user, shown its
    // name and path, says so; No is the default.
    if (*program != QString::fromLatin1(HelmaroLocator::kInstalledPath) &&
        !Alert::confirmWithKey(QStringLiteral("NSLaunchFromVolume"), QFileInfo(*program).fileName(),
                               *program))
        return;
    // Quitting when nothing was started would leave the user with neither program.
    if (!workspace_.launchApplication(*program)) return;
    if (terminate_) terminate_();
}

void SplashController::onLearnMore() {
    const QUrl url(QString::fromLatin1(kWebPage), QUrl::StrictMode);
    if (url.isValid()) workspace_.openURL(url);
}
