// GPSController: creation, set-up, the user's connection actions, the
// main-thread side of the link and the window delegate.
#include "GPSController.h"

#include "Serial.h"
#include "SerialWake.h"

namespace {

// Room reserved in the dispatch table; seven entries are used.
constexpr std::size_t kDispatchCapacity = 14;

} // namespace

GPSController::GPSController(const GPSOutlets& outlets, GPSControllerTiming timing, QObject* parent)
    : QObject(parent), out_(outlets), timing_(std::move(timing)), handOff_(this),
      serialWake_(std::make_shared<SerialWake>()) {
    positionDate_ = timing_.now();
    // The order matters: the catch-all entry is last, so every verified line
    // reaches exactly one handler.
    nmeaArray_.reserve(kDispatchCapacity);
    nmeaArray_.push_back(NMEA::nmeaWithSelector(NMEASelector::updatePositionRMC, "RMC"));
    nmeaArray_.push_back(NMEA::nmeaWithSelector(NMEASelector::updatePositionGGA, "GGA"));
    nmeaArray_.push_back(NMEA::nmeaWithSelector(NMEASelector::updatePositionGLL, "GLL"));
    nmeaArray_.push_back(NMEA::nmeaWithSelector(NMEASelector::updateCourseVTG, "VTG"));
    nmeaArray_.push_back(NMEA::nmeaWithSelector(NMEASelector::updateSatelliteGSV, "GSV"));
    nmeaArray_.push_back(NMEA::nmeaWithSelector(NMEASelector::updateSatelliteGSA, "GSA"));
    nmeaArray_.push_back(NMEA::nmeaWithSelector(NMEASelector::updateUnknown, NMEA::kAnyType));
    connect(&positionTimer_, &QTimer::timeout, this, &GPSController::positionTimer);
    silenceTimer_.setSingleShot(true);
    connect(&silenceTimer_, &QTimer::timeout, this, &GPSController::receiverSilent);
}

GPSController::~GPSController() {
    stopReader();
}

void GPSController::awakeFromNib() {
    out_.gpsWindow.center();
    loadSettings();
    clearFields();
    windowDidResize();
    out_.compassView.setRange(kCompassRange);
    if (!reader_.joinable() && !stopping())
        reader_ = std::thread([this] { getRawSentencesThread(); });
    positionTimer_.start(timing_.positionTimerInterval);
    resetPositionDate();
}

void GPSController::onGPSConnect() {
    auto& settings = out_.gpsSettingsController;
    out_.gpsWindow.makeKeyAndOrderFront();
    if (!settings.port() || !settings.rate()) {
        // Last: the drawer takes the keyboard focus, so the user's next keys
        // pick the port; raising the window after it would take it back.
        settings.open();
    } else if (!hasConnection()) {
        setCommand(kCommandConnect);
    }
}

void GPSController::onGPSSettingsChange() {
    if (out_.gpsSettingsController.getGPSSettingsSelection()) setCommand(kCommandConnect);
}

void GPSController::closeConnection() {
    // Also when the device is away: it is then not reopened on its return.
    autoReopen_.store(false);
    if (hasConnection()) setCommand(kCommandDisconnect);
    sleepWake_.notify_all();
}

void GPSController::releaseSerial() {
    closeConnection();
    out_.gpsWindow.closeWindow();
}

void GPSController::setCommand(std::uint32_t command) {
    if (command == kCommandConnect) {
        // The reader thread never reads the settings itself: it gets the choice
        // made at this moment, so no string is read while this thread replaces it.
        const auto& settings = out_.gpsSettingsController;
        std::lock_guard lock(choiceMutex_);
        choice_.port = settings.port().value_or(QString()).toStdString();
        const auto rate = settings.rate();
        choice_.rate = rate ? std::optional<std::string>(rate->toStdString()) : std::nullopt;
    }
    if (command == kCommandConnect) autoReopen_.store(true);
    threadCommand_.store(command);
    sleepWake_.notify_all();
}

void GPSController::connectionClosed() {
    silenceTimer_.stop();
    resetPositionDate();
    clearFields();
    out_.dataReadyView.drawDataReady(DataReady::kNoData);
    out_.compassView.disable();
    sog_ = 0.0f;
    fix_ = 0;
    sky_.clear();
    previousWasGsa_ = false;
    out_.gpsSatelliteController.reset();
}

void GPSController::openPortFail(const QString& port) {
    out_.gpsWindow.showMessageWithKey(QStringLiteral("NSUnableToOpenPort"), port);
}

void GPSController::networkFail(const QString& why) {
    updateMonitor(std::optional<QString>(QStringLiteral("#### %1").arg(why)));
    out_.gpsWindow.showMessageWithKey(QStringLiteral("NSUnableToReachReceiver"), why);
}

void GPSController::gpsdSetUpSkipped() {
    updateMonitor(
        std::optional<QString>(QStringLiteral("#### ") +
                               out_.texts.localizedStringWithKey(QStringLiteral("NSGpsdNoSetUp"))));
}

void GPSController::linkLost(const QString& port) {
    updateMonitor(
        std::optional<QString>(QStringLiteral("#### Receiver disconnected: %1").arg(port)));
}

void GPSController::noteSentence() {
    silenceTimer_.start(timing_.silence);
}

void GPSController::receiverSilent() {
    if (hasConnection()) out_.dataReadyView.drawDataReady(DataReady::kNoData);
}

bool GPSController::validateConnectMenuItem() const {
    return out_.gpsSettingsController.canConnect();
}

// Keeps the proportions of the window's minimum size, whatever height is dragged to.
QSizeF GPSController::windowWillResize(QSizeF proposedSize) const {
    const QSizeF minimum = out_.gpsWindow.minSize();
    const float width = static_cast<float>(proposedSize.width());
    if (minimum.width() <= 0.0) return proposedSize; // no proportions to keep
    const float height =
        width * static_cast<float>(minimum.height()) / static_cast<float>(minimum.width());
    return QSizeF(width, height);
}

void GPSController::windowDidResize() {
    for (GPSField field : kGPSFields)
        out_.gpsWindow.sizeTextToFit(field);
}

void GPSController::windowWillClose() {
    closeConnection();
}

bool GPSController::hasConnection() const {
    const auto port = serialPort();
    return port && port->isOpen();
}

std::shared_ptr<Serial> GPSController::serialPort() const {
    std::lock_guard lock(portMutex_);
    return serialPort_;
}

void GPSController::setSerialPort(std::shared_ptr<Serial> port) {
    std::shared_ptr<Serial> old;
    {
        std::lock_guard lock(portMutex_);
        old = std::exchange(serialPort_, std::move(port));
    }
    // `old` is destroyed here, outside the lock, unless a connection test
    // still holds it; then the test's copy destroys it.
}
