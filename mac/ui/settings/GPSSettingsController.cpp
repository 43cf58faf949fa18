#include "GPSSettingsController.h"

#include "Alert.h"
#include "GPSNetworkSource.h"
#include "LocaleUnits.h"
#include "Serial.h"
#include "SerialPortList.h"
#include "Settings.h"
#include "SettingsDrawer.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QJsonArray>
#include <QMutexLocker>

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

const QString kPortKey = QStringLiteral("serialPort");
const QString kRateKey = QStringLiteral("rate");
const QString kUnitsKey = QStringLiteral("units");
const QString kRecentPortsKey = QStringLiteral("recentPorts");
const QString kPositionFormatKey = QStringLiteral("positionFormat");

// The rate combo box leaves out 1200, although the port accepts it.
const QStringList kRates = {QStringLiteral("4800"), QStringLiteral("9600"), QStringLiteral("19200"),
                            QStringLiteral("38400")};
// Speed units in the order of their stored index, shown in the program's language.
constexpr const char* kUnits[] = {QT_TRANSLATE_NOOP("GPSSettingsController", "Miles"),
                                  QT_TRANSLATE_NOOP("GPSSettingsController", "Kilometer"),
                                  QT_TRANSLATE_NOOP("GPSSettingsController", "Nautical Miles")};
// The position formats in the order of GPSPositionFormat, shown in the
// program's language; each item holds the format's stored name.
constexpr const char* kPositionFormats[] = {
    QT_TRANSLATE_NOOP("GPSSettingsController", "Degrees, minutes"),
    QT_TRANSLATE_NOOP("GPSSettingsController", "Decimal degrees"),
    QT_TRANSLATE_NOOP("GPSSettingsController", "Degrees, minutes, seconds"),
    QT_TRANSLATE_NOOP("GPSSettingsController", "UTM"),
    QT_TRANSLATE_NOOP("GPSSettingsController", "MGRS"),
    QT_TRANSLATE_NOOP("GPSSettingsController", "Maidenhead locator")};
// More ports than this scroll in the open port list.
constexpr int kMaxVisiblePorts = 4;

// Hands the enumerated ports to the port combo box.
class ComboBoxPortSink : public PortListSink {
  public:
    explicit ComboBoxPortSink(QComboBox* box) : box_(box) {}
    void addItem(const std::string& devicePath) override {
        box_->addItem(QString::fromStdString(devicePath));
    }

  private:
    QComboBox* box_;
};

// A port worth offering again: gpsd://... or tcp://..., not "gpsd (localhost)",
// which the list offers by itself when a gpsd answers.
bool isRecentPortCandidate(const QString& port) {
    const std::string text = port.toStdString();
    return text != kLocalGpsdEntry && parseNetworkSource(text).has_value();
}

void quitWhenRunning() {
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, &QCoreApplication::quit, Qt::QueuedConnection);
}

} // namespace

GPSSettingsController::GPSSettingsController(SettingsDrawer* drawer, QObject* parent)
    : GPSSettingsController(
          drawer, [](PortListSink* sink) { return Serial::listPorts(sink); }, parent) {
    setGpsdProbe(SerialPortList::localGpsdAnswers);
}

void GPSSettingsController::setGpsdProbe(std::function<bool()> probe) {
    gpsdProbe_ = std::make_unique<GPSGpsdProbe>(std::move(probe),
                                                [this](bool answers) { onGpsdAnswer(answers); });
}

GPSSettingsController::GPSSettingsController(SettingsDrawer* drawer, PortLister listPorts,
                                             QObject* parent)
    : QObject(parent), drawer_(drawer), listPorts_(std::move(listPorts)),
      terminate_(quitWhenRunning) {
    connect(drawer_, &SettingsDrawer::selectionChanged, this,
            &GPSSettingsController::settingsChanged);
}

void GPSSettingsController::awakeFromNib() {
    QComboBox* rates = drawer_->rateComboBox();
    rates->clear();
    rates->addItems(kRates);
    rates->setCurrentIndex(0);

    QComboBox* ports = drawer_->portComboBox();
    ports->clear();
    if (listPorts_) {
        ComboBoxPortSink sink(ports);
        listPorts_(&sink);
    }
    // The network ports that opened before, after the serial ports.
    recentPorts_.clear();
    listedRecentPorts_.clear();
    if (const auto recent = Settings::item(kRecentPortsKey, Settings::Type::StringList)) {
        // Newest first as stored; what names no network port (a hand-edited
        // file), a second copy and more than kMaxRecentPorts are left out.
        for (const QJsonValue& value : recent->toArray()) {
            const QString port = value.toString();
            if (isRecentPortCandidate(port) && !recentPorts_.contains(port) &&
                recentPorts_.size() < kMaxRecentPorts)
                recentPorts_ << port;
        }
    }
    listRecentPorts();
    // No port is chosen until the stored one is found or the user picks one.
    ports->setCurrentIndex(-1);
    // The line rate applies to serial ports only, not to gpsd or network receivers.
    connect(ports, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        const std::string port = text.trimmed().toStdString();
        drawer_->rateComboBox()->setEnabled(!parseNetworkSource(port) &&
                                            !looksLikeNetworkSource(port));
    });
    ports->setMaxVisibleItems(std::min(ports->count(), kMaxVisiblePorts));
    portCount_.store(ports->count());

    QComboBox* units = drawer_->unitsComboBox();
    units->clear();
    for (const char* unit : kUnits)
        units->addItem(QCoreApplication::translate("GPSSettingsController", unit));
    // Until a unit is stored (loadSettings), the one of the locale's
    // measurement system; the C locale keeps miles.
    units->setCurrentIndex(
        static_cast<int>(SpeedUnitsOfEnvironment().value_or(SpeedUnits::kMiles)));

    QComboBox* formats = drawer_->positionFormatComboBox();
    formats->clear();
    for (std::size_t i = 0; i < std::size(kPositionFormats); ++i) {
        const auto format = static_cast<GPSPositionFormat>(i);
        formats->addItem(QCoreApplication::translate("GPSSettingsController", kPositionFormats[i]),
                         QString::fromLatin1(GPSPositionFormatName(format)));
    }
    formats->setCurrentIndex(static_cast<int>(GPSPositionFormat::Ddm));
    connect(formats, &QComboBox::currentIndexChanged, this,
            [this] { emit positionFormatChanged(positionFormat()); });

    loadSettings();

    if (gpsdProbe_) gpsdProbe_->start();
    if (ports->count() == 0) {
        if (gpsdProbe_)
            noPortUnlessGpsd_ = true; // a gpsd that answers is a port
        else
            noPort();
    }
}

void GPSSettingsController::onGpsdAnswer(bool answers) {
    QComboBox* ports = drawer_->portComboBox();
    const QString entry =
        QString::fromUtf8(kLocalGpsdEntry.data(), static_cast<qsizetype>(kLocalGpsdEntry.size()));
    // Added at the end, so the chosen port stays chosen; a stored choice of
    // "gpsd (localhost)" is in the list already.
    if (answers && ports->findText(entry, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0) {
        const int chosen = ports->currentIndex();
        ports->addItem(entry);
        ports->setCurrentIndex(chosen); // an empty list chooses what it gains: not so here
        ports->setMaxVisibleItems(std::min(ports->count(), kMaxVisiblePorts));
        portCount_.store(ports->count());
    }
    if (std::exchange(noPortUnlessGpsd_, false) && ports->count() == 0) noPort();
}

QStringList GPSSettingsController::rememberRecentPort(QStringList recent, const QString& port) {
    recent.removeAll(port);
    recent.prepend(port);
    while (recent.size() > kMaxRecentPorts)
        recent.removeLast();
    return recent;
}

void GPSSettingsController::listRecentPorts() {
    QComboBox* ports = drawer_->portComboBox();
    // What the field shows stays, chosen or typed.
    const int chosen = ports->currentIndex();
    const QString shown = ports->currentText();
    for (const QString& old : std::as_const(listedRecentPorts_))
        if (const int at = ports->findText(old, Qt::MatchExactly | Qt::MatchCaseSensitive); at >= 0)
            ports->removeItem(at);
    listedRecentPorts_.clear();
    for (const QString& port : std::as_const(recentPorts_)) {
        if (ports->findText(port, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0) continue;
        ports->addItem(port);
        listedRecentPorts_ << port;
    }
    if (chosen >= 0 || !shown.isEmpty()) {
        const int at = ports->findText(shown, Qt::MatchExactly | Qt::MatchCaseSensitive);
        ports->setCurrentIndex(at);
        if (at < 0 && ports->isEditable()) ports->setEditText(shown);
    }
    ports->setMaxVisibleItems(std::min(ports->count(), kMaxVisiblePorts));
    portCount_.store(ports->count());
}

void GPSSettingsController::portOpened(const QString& port) {
    if (!isRecentPortCandidate(port)) return;
    recentPorts_ = rememberRecentPort(recentPorts_, port);
    Settings::setItem(kRecentPortsKey, QJsonArray::fromStringList(recentPorts_));
    listRecentPorts();
}

void GPSSettingsController::rateFound(const QString& rate) {
    QComboBox* rates = drawer_->rateComboBox();
    int index = rates->findText(rate, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0) {
        rates->addItem(rate);
        index = rates->count() - 1;
    }
    rates->setCurrentIndex(index);
    QMutexLocker lock(&acceptedMutex_);
    rateString_ = rate;
}

void GPSSettingsController::noPort() {
    Alert::beep();
    Alert::showMessageWithKey(QStringLiteral("NSNoGPS"));
    if (terminate_) terminate_();
}

void GPSSettingsController::open() {
    drawer_->open();
}

void GPSSettingsController::close() {
    drawer_->close();
}

bool GPSSettingsController::getGPSSettingsSelection() {
    const QComboBox* ports = drawer_->portComboBox();
    const QComboBox* rates = drawer_->rateComboBox();
    // The field holds the chosen entry or a typed port.
    const QString port = ports->currentText().trimmed();
    if (port.isEmpty() || rates->currentIndex() < 0) return false;
    QMutexLocker lock(&acceptedMutex_);
    portString_ = port;
    rateString_ = rates->currentText();
    return true;
}

std::optional<QString> GPSSettingsController::port() const {
    QMutexLocker lock(&acceptedMutex_);
    return portString_;
}

std::optional<QString> GPSSettingsController::rate() const {
    QMutexLocker lock(&acceptedMutex_);
    return rateString_;
}

SpeedUnits GPSSettingsController::units() const {
    // Nothing selected (-1) gives the all-ones code, which shows knots.
    return static_cast<SpeedUnits>(drawer_->unitsComboBox()->currentIndex());
}

void GPSSettingsController::loadSettings() {
    if (const auto port = Settings::item(kPortKey, Settings::Type::String)) {
        QComboBox* ports = drawer_->portComboBox();
        int index = ports->findText(port->toString(), Qt::MatchExactly | Qt::MatchCaseSensitive);
        // A stored gpsd:// or tcp:// receiver is no device to find: it joins the list.
        if (index < 0 && parseNetworkSource(port->toString().toStdString())) {
            ports->addItem(port->toString());
            portCount_.store(ports->count());
            index = ports->count() - 1;
        }
        if (index >= 0) ports->setCurrentIndex(index);
    }
    if (const auto rate = Settings::item(kRateKey, Settings::Type::String); rate && canConnect()) {
        const int index = drawer_->rateComboBox()->findText(
            rate->toString(), Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (index >= 0) drawer_->rateComboBox()->setCurrentIndex(index);
    }
    getGPSSettingsSelection();
    if (const auto units = Settings::item(kUnitsKey, Settings::Type::Number)) {
        // A code outside the three units (a hand-edited file) selects miles.
        const double code = units->toDouble();
        const int index = code >= 0.0 && code < std::size(kUnits) ? static_cast<int>(code) : 0;
        drawer_->unitsComboBox()->setCurrentIndex(index);
    }
    if (const auto format = Settings::item(kPositionFormatKey, Settings::Type::String)) {
        // A name of no format (a hand-edited file) keeps the default.
        const int index = drawer_->positionFormatComboBox()->findData(format->toString());
        if (index >= 0) drawer_->positionFormatComboBox()->setCurrentIndex(index);
        positionFormatStored_ = index >= 0;
    }
}

GPSPositionFormat GPSSettingsController::positionFormat() const {
    const QString name = drawer_->positionFormatComboBox()->currentData().toString();
    return GPSPositionFormatNamed(name.toStdString()).value_or(GPSPositionFormat::Ddm);
}

void GPSSettingsController::saveSettings() {
    if (const auto accepted = port()) Settings::setItem(kPortKey, *accepted);
    if (const auto accepted = rate()) Settings::setItem(kRateKey, *accepted);
    Settings::setItem(kUnitsKey, static_cast<double>(static_cast<std::uint32_t>(units())));
    // Only a format that was chosen: a file of a program that never showed
    // another format stays as it was.
    if (positionFormatStored_ || positionFormat() != GPSPositionFormat::Ddm)
        Settings::setItem(kPositionFormatKey,
                          QString::fromLatin1(GPSPositionFormatName(positionFormat())));
}
