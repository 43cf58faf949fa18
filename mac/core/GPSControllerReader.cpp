// The reader thread of GPSController: it alone opens, reads and closes the
// serial link and runs the receiver commands; the verified lines of each read
// go to their handlers on the user-interface thread while the reader waits.
#include "GPSController.h"

#include "GPSNetworkSource.h"
#include "GPSReceiverSetUp.h"
#include "Quorlin.h"
#include "Serial.h"
#include "SerialDevice.h"
#include "SerialWake.h"

#include <sys/stat.h>
#include <utility>

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace {

// A sentence of printable text: what tells that the line rate is right.
// Noise at a wrong rate passes a checksum test now and then (a line without
// "*hh" is taken when it ends in CR), but hardly ever as printable text;
// while the rate is searched for, the sentence must also have its "*hh".
bool plausibleSentence(const std::string& line, bool needChecksum) {
    std::size_t end = line.size();
    while (end > 0 && (line[end - 1] == '\n' || line[end - 1] == '\r'))
        --end;
    if (end < 6) return false;
    for (std::size_t i = 0; i < end; ++i)
        if (line[i] < 0x20 || line[i] > 0x7E) return false;
    return !needChecksum || line.find('*') != std::string::npos;
}

} // namespace

void GPSController::stopReader() {
    stopping_.store(true);
    {
        std::lock_guard lock(sleepMutex_);
        sleepWake_.notify_all();
    }
    // A reader blocked in a hand-off is let go; one waiting for a byte, in the
    // read loop or in the receiver commands, is woken. The link is never closed
    // from here: the reader could be about to read its descriptor, whose number
    // a close would free for reuse. The reader closes it on its way out.
    handOff_.release();
    serialWake_->signal();
    if (reader_.joinable()) reader_.join();
    setSerialPort(nullptr);
}

bool GPSController::readerSleep(std::chrono::milliseconds wait) {
    std::unique_lock lock(sleepMutex_);
    sleepWake_.wait_for(lock, wait, [this] { return stopping(); });
    return !stopping();
}

NMEASelector GPSController::selectorForLine(const std::string& line) const {
    for (const auto& entry : nmeaArray_) {
        const NMEASelector selector = entry->selectorWithNMEA(line);
        if (selector != NMEASelector::none) return selector;
    }
    return NMEASelector::none;
}

void GPSController::runHandler(NMEASelector selector, const std::string& line) {
    if (lineObserver_) lineObserver_(std::string_view(line.c_str()));
    switch (selector) {
    case NMEASelector::updatePositionRMC:
        updatePositionRMC(line);
        break;
    case NMEASelector::updatePositionGGA:
        updatePositionGGA(line);
        break;
    case NMEASelector::updatePositionGLL:
        updatePositionGLL(line);
        break;
    case NMEASelector::updateCourseVTG:
        updateCourseVTG(line);
        break;
    case NMEASelector::updateSatelliteGSV:
        updateSatelliteGSV(line);
        break;
    case NMEASelector::updateSatelliteGSA:
        updateSatelliteGSA(line);
        break;
    case NMEASelector::updateUnknown:
        updateUnknown(line);
        break;
    case NMEASelector::none:
        break;
    }
}

NMEASelector GPSController::handleReceivedLine(std::string line) {
    if (line.empty()) return NMEASelector::none;
    line.push_back('\0'); // the bytes also form a C string
    if (!NMEA::checkSumValid(line)) return NMEASelector::none;
    const NMEASelector selector = selectorForLine(line);
    runHandler(selector, line);
    return selector;
}

void GPSController::getRawSentencesThread() {
    if (!readerSleep(timing_.startDelay)) return;
    // The verified lines of one read of the device, handed to the window
    // together before the reader next waits or acts on a command: a burst of
    // sentences is one hand-over, and no line waits for bytes that come later.
    std::vector<std::pair<NMEASelector, std::string>> completed;
    auto handOverCompleted = [this, &completed] {
        if (completed.empty()) return;
        // The handlers own their lines: after a release at quit they may run late.
        handOff_.runAndWait([this, lines = std::move(completed)] {
            for (std::size_t i = 0; i < lines.size(); ++i) {
                // As for a single line, the first may still be handled after
                // the user stopped or switched the link, but no other follows.
                if (i > 0 && threadCommand_.load() != kCommandNone) break;
                runHandler(lines[i].first, lines[i].second);
                noteSentence();
            }
        });
        completed.clear();
    };
    // The automatic connection at start goes through the user's connect action;
    // whether a port exists is asked on the user-interface thread.
    handOff_.post([this] {
        if (out_.gpsSettingsController.canConnect() && !hasConnection()) onGPSConnect();
    });

    while (!stopping()) {
        readerWakeUps_.fetch_add(1);
        if (!completed.empty()) {
            const auto current = serialPort();
            if (threadCommand_.load() != kCommandNone || !current || !current->hasReadAhead())
                handOverCompleted();
            if (stopping()) break;
        }
        // Taken and cleared in one step, so a command given meanwhile is kept.
        const std::uint32_t command = threadCommand_.exchange(kCommandNone);
        if (command == kCommandConnect) {
            LinkChoice choice;
            {
                std::lock_guard lock(choiceMutex_);
                choice = choice_;
            }
            lost_.reset();
            connectLink(choice);
        } else if (command == kCommandDisconnect) {
            lost_.reset();
            disconnectLink();
        }
        if (!autoReopen_.load()) lost_.reset(); // disconnected while the device was away
        if (stopping()) break;

        const auto port = serialPort();
        if (!port || !port->isOpen()) {
            // A receiver that went away is back when its name is there again;
            // it is then connected as at start-up, receiver commands included.
            // A network receiver has no name to look for: it is back when a
            // connection to it is taken.
            struct stat st {};
            const bool network = lost_ && parseNetworkSource(lostName_).has_value();
            // A network link that was just lost is tried again only after one
            // retry interval: a server being killed (gpsd) closes its clients
            // before its listening socket, and a connection made at once would
            // be taken in that moment and dropped, a second loss.
            const bool waitFirst = network && std::exchange(networkJustLost_, false);
            if (lost_ && !waitFirst && (network || ::stat(lostName_.c_str(), &st) == 0)) {
                const LinkChoice choice = *lost_;
                connectLink(choice, true);
                if (hasConnection()) lost_.reset();
                if (stopping()) break;
            }
            std::unique_lock lock(sleepMutex_);
            const auto wait = !lost_    ? timing_.unconnectedPoll
                              : network ? timing_.networkRetry
                                        : timing_.returnCheck;
            sleepWake_.wait_for(lock, wait, [this] {
                return stopping() || threadCommand_.load() != kCommandNone ||
                       (lost_ && !autoReopen_.load());
            });
            continue;
        }
        // A silent receiver makes this take its full wait; a pulled one ends
        // it at once with gone(), and the link is closed: no CPU either way.
        std::optional<std::string> line = readLine(*port);
        if (port->gone()) {
            handOverCompleted();
            loseLink(port);
            continue;
        }
        bool valid = false;
        if (line && !line->empty()) {
            // Checked on a copy: the check cuts the line at its "*".
            std::string checked = *line + '\0';
            valid = NMEA::checkSumValid(checked);
            if (valid) {
                noteReceiver(recognizer_.noteLine(*line));
                if (setUpLinesLeft_ > 0) setUpSeen_ |= GPSReceiverSetUp::sentenceBit(*line);
            }
        }
        // Nothing goes out while the rate is searched for; the set-up waits
        // for the receiver found.
        const bool silent = !line || line->empty();
        if (!port->isNetwork())
            searchRate(*port, valid && plausibleSentence(*line, rateSearch_.active),
                       !readTimedOut_);
        if (setUpLinesLeft_ > 0 && !rateSearch_.active &&
            (port->isNetwork() || rateSearch_.confirmed || silent))
            noteSetUpReply(*port, line);
        if (!line || line->empty()) continue;
        line->push_back('\0');
        if (!NMEA::checkSumValid(*line)) continue;
        const NMEASelector selector = selectorForLine(*line);
        if (selector == NMEASelector::none) continue;
        completed.emplace_back(selector, std::move(*line));
    }
    // Quitting: the link goes with the thread, closed and released here.
    if (const auto port = serialPort()) port->closePort();
    setSerialPort(nullptr);
}

std::optional<std::string> GPSController::readLine(Serial& port) {
    const GPSSentenceScanner::Sink keep = [this](std::string* line, std::uint64_t) {
        scannedLines_.push_back(line ? std::optional<std::string>(std::move(*line)) : std::nullopt);
    };
    readTimedOut_ = false;
    while (scannedLines_.empty()) {
        char c = 0;
        if (!port.readPortChar(c)) {
            readTimedOut_ = true;
            // A pause: a binary frame begun is not one; a line begun is lost
            // as a read that timed out loses it.
            scanner_.flush(keep);
            scanner_.reset();
            if (scannedLines_.empty()) return std::nullopt;
            break;
        }
        scanner_.feed(std::string_view(&c, 1), keep);
    }
    auto line = std::move(scannedLines_.front());
    scannedLines_.pop_front();
    return line;
}

void GPSController::noteSetUpReply(Serial& port, const std::optional<std::string>& line) {
    const bool silent = !line || line->empty();
    if (!silent && !Quorlin::isVersionReply(*line) && --setUpLinesLeft_ > 0) return;
    setUpLinesLeft_ = 0;
    if (!linked_) return;
    // In the family's own commands; SiRF's six $PSRF103 lines as always.
    for (const auto& command :
         GPSReceiverSetUp::commands(recognizer_.identity().family, setUpSeen_))
        port.writePort(command);
}

void GPSController::searchRate(Serial& port, bool validSentence, bool bytesCame) {
    RateSearch& search = rateSearch_;
    const auto now = GPSControllerTiming::Clock::now();
    if (validSentence) {
        if (search.active) {
            search.active = false;
            const int rate =
                kSearchRates[(search.next + kSearchRates.size() - 1) % kSearchRates.size()];
            if (linked_) linked_->rate = std::to_string(rate);
            // The set-up starts again, at the rate found.
            setUpLinesLeft_ = Quorlin::kInitializeLines;
            setUpSeen_ = 0;
            const QString text = QString::number(rate);
            handOff_.post([this, text] {
                updateMonitor(std::optional<QString>(
                    QStringLiteral("#### Receiver found at %1 bit/s").arg(text)));
                out_.gpsSettingsController.rateFound(text);
            });
        }
        search.confirmed = true;
        return;
    }
    if (search.confirmed) return;
    search.bytesSeen = search.bytesSeen || bytesCame;
    // A silent line tells nothing of the rate: only bytes that make no sentence do.
    if (!search.bytesSeen || now < search.deadline) return;
    const std::string current = linked_ ? linked_->rate.value_or("4800") : "4800";
    std::string rate;
    do {
        rate = std::to_string(kSearchRates[search.next % kSearchRates.size()]);
        search.next = (search.next + 1) % kSearchRates.size();
        // The chosen rate was tried first; the search wraps around to it.
    } while (!search.active && rate == current);
    search.active = true;
    search.deadline = now + timing_.rateSearchDwell;
    port.setRate(rate);
    scanner_.reset();
    scannedLines_.clear();
}

void GPSController::noteReceiver(const std::optional<GPSReceiverIdentity>& identity) {
    if (!identity) return;
    const QString text = QStringLiteral("#### %1").arg(
        QString::fromStdString(GPSReceiverRecognizer::describe(*identity)));
    handOff_.post([this, text] { updateMonitor(std::optional<QString>(text)); });
}

void GPSController::connectLink(const LinkChoice& choice, bool automatic) {
    setUpLinesLeft_ = 0;
    scanner_.reset();
    scannedLines_.clear();
    scanner_.setFrameSink(
        [this](std::string_view frame) { noteReceiver(recognizer_.noteFrame(frame)); });
    recognizer_.reset();
    setUpSeen_ = 0;
    rateSearch_ = {};
    rateSearch_.deadline = GPSControllerTiming::Clock::now() + timing_.rateSearchSilence;
    // A network link has no rate to switch, nor has a receiver left for one:
    // the old link is simply closed.
    if (const auto old = serialPort();
        old && old->isOpen() && (old->isNetwork() || parseNetworkSource(choice.port))) {
        old->closePort();
        setSerialPort(nullptr);
    }
    if (const auto old = serialPort(); old && old->isOpen()) {
        // Tell the receiver, over the old link, to switch to the new rate, and
        // give it time to do so before the link goes.
        Quorlin quorlin;
        quorlin.setPort(old.get(), choice.port, choice.rate.value_or(std::string()));
        quorlin.initialize();
        readerSleep(timing_.switchDelay);
        old->closePort();
        setSerialPort(nullptr);
    }
    if (!automatic) {
        handOff_.post([this] { connectionClosed(); });
        gpsdSetUpNoted_ = false;
        networkJustLost_ = false;
    }
    if (stopping()) return;

    auto port = std::make_shared<Serial>();
    port->setWake(serialWake_);
    port->setNetworkAccess(timing_.network);
    const auto network = parseNetworkSource(choice.port);
    if (!port->openPort(choice.port, choice.rate)) {
        if (automatic) return; // not ready yet, or held by another process: looked for again
        std::string why = network ? network->name() : choice.port;
        if (!port->openFailure().empty()) why += ": " + port->openFailure();
        if (network) {
            // A gpsd or network receiver that does not answer yet is tried
            // again as one that went away is, until the user disconnects: the
            // first retry too comes one retry interval later.
            lost_ = choice;
            lostName_ = choice.port;
            networkJustLost_ = true;
            handOff_.post([this, name = QString::fromStdString(why)] { networkFail(name); });
            return;
        }
        handOff_.post([this, name = QString::fromStdString(why)] { openPortFail(name); });
        return;
    }
    linked_ = choice;
    linkedName_ = network ? choice.port : SerialDevice::stableName(choice.port);
    setSerialPort(port);
    const QString rate = QString::fromStdString(choice.rate.value_or(std::string()));
    const QString opened =
        network
            ? QStringLiteral("#### Open %1").arg(QString::fromStdString(network->name()))
            : QStringLiteral("#### Open %1 at %2").arg(QString::fromStdString(choice.port), rate);
    handOff_.post([this, text = opened] { updateMonitor(std::optional<QString>(text)); });
    // Also after a retry: a typed port that answers late has opened too.
    if (network)
        handOff_.post([this, name = QString::fromStdString(choice.port)] {
            out_.gpsSettingsController.portOpened(name);
        });

    if (port->throughGpsd()) {
        // gpsd passes the receiver's sentences on but not what is sent to it:
        // no set-up command goes out, and the monitor says so once per choice:
        // at the first connection, also when that is a retry of a gpsd that
        // did not answer at first.
        if (!std::exchange(gpsdSetUpNoted_, true)) handOff_.post([this] { gpsdSetUpSkipped(); });
        return;
    }

    // The receiver is set up once it has answered with its version line (or
    // after kInitializeLines lines without one, or at its first silence). The
    // lines until then are decoded and shown as every other: a slow receiver
    // would otherwise show nothing for many seconds after each connection.
    setUpLinesLeft_ = Quorlin::kInitializeLines;
}

void GPSController::loseLink(const std::shared_ptr<Serial>& port) {
    setUpLinesLeft_ = 0;
    port->closePort();
    setSerialPort(nullptr);
    if (linked_ && autoReopen_.load()) {
        lost_ = linked_;
        lostName_ = linkedName_;
        networkJustLost_ = parseNetworkSource(lostName_).has_value();
    }
    QString name = QString::fromStdString(linked_ ? linked_->port : std::string());
    if (const auto network = linked_ ? parseNetworkSource(linked_->port) : std::nullopt)
        name = QString::fromStdString(network->name() + (port->throughGpsd()
                                                             ? ": gpsd closed the connection"
                                                             : ": connection closed"));
    handOff_.post([this, name] {
        connectionClosed();
        linkLost(name);
    });
}

void GPSController::disconnectLink() {
    const auto port = serialPort();
    if (!port || !port->isOpen()) return;
    setUpLinesLeft_ = 0;
    port->closePort();
    setSerialPort(nullptr);
    handOff_.post([this] { connectionClosed(); });
}
