#include "MessageTexts.h"

#include <QDir>
#include <QTranslator>

#include <algorithm>
#include <iterator>

namespace {

// The English text of every key, in the order of keys(). The second member is
// the key: lupdate takes it as the text's disambiguation, and a translation is
// looked up by both.
struct KeyText {
    const char* english;
    const char* key;
};

constexpr KeyText kTexts[] = {
    QT_TRANSLATE_NOOP3("MessageTexts", "fixwatch", "CFBundleName"),
    QT_TRANSLATE_NOOP3("MessageTexts", "OK", "NSOK"),
    QT_TRANSLATE_NOOP3("MessageTexts", "Save", "NSSave"),
    QT_TRANSLATE_NOOP3("MessageTexts", "Don't Save", "NSDontSave"),
    QT_TRANSLATE_NOOP3("MessageTexts", "Delete", "NSDelete"),
    QT_TRANSLATE_NOOP3("MessageTexts", "Don't Delete", "NSDontDelete"),
    QT_TRANSLATE_NOOP3("MessageTexts",
                       "The serial port could not be opened. Check that the GPS receiver is "
                       "plugged in and that no other program is using the port, then choose the "
                       "port again in the settings drawer.",
                       "NSUnableToOpenPort"),
    //: Receiver mode in the fix field ("Auto-3D").
    QT_TRANSLATE_NOOP3("MessageTexts", "Auto", "NSAutomatic"),
    //: Receiver mode in the fix field ("Manual-2D").
    QT_TRANSLATE_NOOP3("MessageTexts", "Manual", "NSManual"),
    QT_TRANSLATE_NOOP3("MessageTexts", "No Fix", "NSNoFix"),
    QT_TRANSLATE_NOOP3("MessageTexts", "2D", "NS2D"),
    QT_TRANSLATE_NOOP3("MessageTexts", "3D", "NS3D"),
    //: Fix quality in the fix field ("Invalid-No Fix").
    QT_TRANSLATE_NOOP3("MessageTexts", "Invalid", "NSInvalid"),
    QT_TRANSLATE_NOOP3("MessageTexts", "GPS", "NSGPS"),
    QT_TRANSLATE_NOOP3("MessageTexts", "DGPS", "NSDGPS"),
    //: Fix quality in the fix field: precise positioning service ("PPS-Auto-3D").
    QT_TRANSLATE_NOOP3("MessageTexts", "PPS", "NSPPS"),
    //: Fix quality in the fix field: real-time kinematic, ambiguities fixed.
    QT_TRANSLATE_NOOP3("MessageTexts", "RTK Fixed", "NSRTKFixed"),
    //: Fix quality in the fix field: real-time kinematic, ambiguities not yet fixed.
    QT_TRANSLATE_NOOP3("MessageTexts", "RTK Float", "NSRTKFloat"),
    //: Fix quality in the fix field: dead reckoning.
    QT_TRANSLATE_NOOP3("MessageTexts", "Estimated", "NSEstimated"),
    //: Fix quality in the fix field: a position typed into the receiver.
    QT_TRANSLATE_NOOP3("MessageTexts", "Manual Input", "NSManualFix"),
    //: Fix quality in the fix field: the receiver simulates its fix.
    QT_TRANSLATE_NOOP3("MessageTexts", "Simulated", "NSSimulated"),
    QT_TRANSLATE_NOOP3("MessageTexts",
                       "The GPS receiver has not reported a position for more than 90 seconds. "
                       "Make sure it has a clear view of the sky and is still connected.",
                       "NSNoGPSPositionData"),
    //: Horizontal dilution of precision, in the satellite drawer.
    QT_TRANSLATE_NOOP3("MessageTexts", "HDOP", "NSHDOP"),
    //: Horizontal position error, in the satellite drawer.
    QT_TRANSLATE_NOOP3("MessageTexts", "HPE", "NSHPE"),
    QT_TRANSLATE_NOOP3("MessageTexts", "Altitude", "NSALT"),
    //: The monitor drawer's button while the monitor is stopped.
    QT_TRANSLATE_NOOP3("MessageTexts", "Start", "NSStart"),
    //: The monitor drawer's button while the monitor runs.
    QT_TRANSLATE_NOOP3("MessageTexts", "Stop", "NSStop"),
    QT_TRANSLATE_NOOP3("MessageTexts",
                       "No serial port was found, so fixwatch cannot talk to a GPS receiver. "
                       "Connect the receiver (or its USB serial adapter) and start fixwatch "
                       "again. fixwatch will now quit.",
                       "NSNoGPS"),
    QT_TRANSLATE_NOOP3("MessageTexts",
                       "Some of the stored settings could not be read and have been reset to "
                       "their defaults. Check the port, rate and units in the settings drawer; "
                       "they are saved again when you quit.",
                       "NSCorruptSettings"),
    //: %1 is the settings file, %2 the reason.
    QT_TRANSLATE_NOOP3("MessageTexts",
                       "The settings could not be saved to %1: %2. The file was left as it was, "
                       "so the port, rate and units chosen since the start are not kept.",
                       "NSSettingsNotSaved"),
    QT_TRANSLATE_NOOP3("MessageTexts", "Yes", "NSYes"),
    QT_TRANSLATE_NOOP3("MessageTexts", "No", "NSNo"),
    //: %1 is the name of the program file.
    QT_TRANSLATE_NOOP3("MessageTexts",
                       "Start the program “%1” from a removable volume? Start programs only "
                       "from volumes you trust.",
                       "NSLaunchFromVolume"),
    // What the painted views and the controls say to assistive technology.
    QT_TRANSLATE_NOOP3("MessageTexts", "Compass", "NSAXCompass"),
    QT_TRANSLATE_NOOP3("MessageTexts", "Heading %1°", "NSAXHeading"),
    QT_TRANSLATE_NOOP3("MessageTexts", "No heading", "NSAXNoHeading"),
    QT_TRANSLATE_NOOP3("MessageTexts", "Data-ready lamp", "NSAXLamp"),
    QT_TRANSLATE_NOOP3("MessageTexts", "No data from the receiver", "NSAXLampNoData"),
    QT_TRANSLATE_NOOP3("MessageTexts", "Data that is not decoded", "NSAXLampUndecoded"),
    QT_TRANSLATE_NOOP3("MessageTexts", "Decoded data", "NSAXLampDecoded"),
    QT_TRANSLATE_NOOP3("MessageTexts", "Satellites", "NSAXSatellites"),
    QT_TRANSLATE_NOOP3("MessageTexts", "%1 satellites in view, %2 used", "NSAXInViewUsed"),
    QT_TRANSLATE_NOOP3("MessageTexts", "%1 satellites in view, %2 with a signal",
                       "NSAXInViewSignal"),
    QT_TRANSLATE_NOOP3("MessageTexts", "%1: elevation %2°, azimuth %3°, signal %4 dB-Hz",
                       "NSAXSatellite"),
    QT_TRANSLATE_NOOP3("MessageTexts", "%1: no position, signal %2 dB-Hz", "NSAXSatelliteUnplaced"),
    QT_TRANSLATE_NOOP3("MessageTexts", "used", "NSAXUsed"),
    QT_TRANSLATE_NOOP3("MessageTexts", "Opens or closes the %1 drawer (%2)", "NSAXDrawerButton"),
    QT_TRANSLATE_NOOP3("MessageTexts", "The protocol the receiver speaks", "NSAXTypeHelp"),
    QT_TRANSLATE_NOOP3("MessageTexts",
                       "The line rate; a new rate switches the receiver and reconnects",
                       "NSAXRateHelp"),
    QT_TRANSLATE_NOOP3("MessageTexts",
                       "The port of the receiver, chosen or typed (a device path, "
                       "gpsd://HOST[:PORT] or tcp://HOST:PORT, then Return); network ports "
                       "that opened are offered again; a new port reconnects",
                       "NSAXPortHelp"),
    QT_TRANSLATE_NOOP3("MessageTexts", "The unit of the speed", "NSAXUnitsHelp"),
    QT_TRANSLATE_NOOP3("MessageTexts",
                       "How the position is shown and copied: degrees, UTM, MGRS or a "
                       "Maidenhead locator",
                       "NSAXPositionFormatHelp"),
    QT_TRANSLATE_NOOP3("MessageTexts", "Received sentences", "NSAXMonitorText"),
    QT_TRANSLATE_NOOP3("MessageTexts", "Starts or stops listing the received sentences",
                       "NSAXMonitorStartHelp"),
    QT_TRANSLATE_NOOP3("MessageTexts", "Empties the list of received sentences",
                       "NSAXMonitorClearHelp"),
    QT_TRANSLATE_NOOP3("MessageTexts", "Starts the navigation application, or tells more about it",
                       "NSAXSplashHelp"),
    QT_TRANSLATE_NOOP3("MessageTexts", "The time the receiver reports, in UTC", "NSAXUtcHelp"),
    QT_TRANSLATE_NOOP3("MessageTexts", "The latitude of the last position the receiver reported",
                       "NSAXLatitudeHelp"),
    QT_TRANSLATE_NOOP3("MessageTexts", "The longitude of the last position the receiver reported",
                       "NSAXLongitudeHelp"),
    QT_TRANSLATE_NOOP3("MessageTexts", "The course over ground, in degrees from true north",
                       "NSAXCourseHelp"),
    QT_TRANSLATE_NOOP3("MessageTexts",
                       "The speed over ground, in the unit chosen in the settings drawer",
                       "NSAXSpeedHelp"),
    QT_TRANSLATE_NOOP3("MessageTexts",
                       "Whether the receiver has a fix: its quality, its mode and whether it is "
                       "2D or 3D",
                       "NSAXFixHelp"),
    QT_TRANSLATE_NOOP3("MessageTexts",
                       "The sentences the receiver sends, newest at the end, while the listing "
                       "runs",
                       "NSAXMonitorTextHelp"),
    QT_TRANSLATE_NOOP3("MessageTexts", "Helmaro picture", "NSAXSplashPicture"),
    QT_TRANSLATE_NOOP3("MessageTexts",
                       "A night sky with a plot of satellites, for Helmaro; it shows no data of "
                       "the receiver",
                       "NSAXSplashPictureHelp"),
    QT_TRANSLATE_NOOP3("MessageTexts",
                       "The receiver could not be reached over the network. Check that gpsd (or "
                       "the network receiver) runs and answers at the address chosen in the "
                       "settings drawer; fixwatch keeps trying to connect.",
                       "NSUnableToReachReceiver"),
    QT_TRANSLATE_NOOP3("MessageTexts",
                       "Read through gpsd: the receiver set-up is skipped, because commands "
                       "cannot reach the receiver through gpsd.",
                       "NSGpsdNoSetUp"),
    //: The accuracy drawer's caption of the fix quality.
    QT_TRANSLATE_NOOP3("MessageTexts", "Fix quality", "NSAccQuality"),
    QT_TRANSLATE_NOOP3("MessageTexts", "CEP50", "NSAccCep50"),
    QT_TRANSLATE_NOOP3("MessageTexts", "CEP95", "NSAccCep95"),
    QT_TRANSLATE_NOOP3("MessageTexts", "2DRMS", "NSAcc2Drms"),
    //: The error ellipse the receiver reports (GST), 1 sigma.
    QT_TRANSLATE_NOOP3("MessageTexts", "Receiver's estimate", "NSAccEstimate"),
    //: Semi-major and semi-minor axis of the receiver's error ellipse, and its orientation from
    //: north.
    QT_TRANSLATE_NOOP3("MessageTexts", "%1 × %2 (1 σ), %3°", "NSAccEstimateValues"),
    //: Legend of the ellipses on the deviation map.
    QT_TRANSLATE_NOOP3("MessageTexts", "Receiver's estimate (GST): 1 σ and 95 %",
                       "NSAccEstimateLegend"),
    QT_TRANSLATE_NOOP3("MessageTexts", "Height above sea level", "NSAccHeightMsl"),
    QT_TRANSLATE_NOOP3("MessageTexts", "Height above ellipsoid", "NSAccHeightEllipsoid"),
    //: Height of the geoid (sea level) above the ellipsoid.
    QT_TRANSLATE_NOOP3("MessageTexts", "Geoid separation", "NSAccGeoidSeparation"),
    //: Seconds since the last differential correction.
    QT_TRANSLATE_NOOP3("MessageTexts", "Age of corrections", "NSAccDiffAge"),
    QT_TRANSLATE_NOOP3("MessageTexts", "Correction station", "NSAccDiffStation"),
    //: The point at the centre of the deviation map.
    QT_TRANSLATE_NOOP3("MessageTexts", "Reference", "NSAccReference"),
    QT_TRANSLATE_NOOP3("MessageTexts", "Mean of the fixes", "NSAccReferenceMean"),
    QT_TRANSLATE_NOOP3("MessageTexts", "Latitude (degrees)", "NSAccLatitude"),
    QT_TRANSLATE_NOOP3("MessageTexts", "Longitude (degrees)", "NSAccLongitude"),
    //: Makes the typed coordinates the reference.
    QT_TRANSLATE_NOOP3("MessageTexts", "Set", "NSAccSetReference"),
    QT_TRANSLATE_NOOP3("MessageTexts", "Use this position", "NSAccUseThisPosition"),
    QT_TRANSLATE_NOOP3("MessageTexts", "Use the mean", "NSAccUseMean"),
    //: Forgets the fixes of the deviation map.
    QT_TRANSLATE_NOOP3("MessageTexts", "Clear", "NSAccClear"),
    //: North on the deviation map.
    QT_TRANSLATE_NOOP3("MessageTexts", "N", "NSAccNorth"),
    //: East on the deviation map.
    QT_TRANSLATE_NOOP3("MessageTexts", "E", "NSAccEast"),
    QT_TRANSLATE_NOOP3("MessageTexts", "Fixes of the last hour: %1", "NSAccFixes"),
    QT_TRANSLATE_NOOP3("MessageTexts", "No fix yet", "NSAccNoFix"),
    QT_TRANSLATE_NOOP3("MessageTexts", "Deviation map", "NSAXAccMap"),
    QT_TRANSLATE_NOOP3("MessageTexts",
                       "The fixes of the last hour in metres east and north of the reference, with "
                       "rings of their radii and the receiver's own error ellipse",
                       "NSAXAccMapHelp"),
    QT_TRANSLATE_NOOP3("MessageTexts", "%1 fixes; CEP50 %2, CEP95 %3, 2DRMS %4", "NSAXAccMapState"),
    QT_TRANSLATE_NOOP3("MessageTexts",
                       "Latitude of a reference point in decimal degrees, negative or S for south",
                       "NSAXAccLatitudeHelp"),
    QT_TRANSLATE_NOOP3("MessageTexts",
                       "Longitude of a reference point in decimal degrees, negative or W for west",
                       "NSAXAccLongitudeHelp"),
    QT_TRANSLATE_NOOP3("MessageTexts",
                       "Makes the typed coordinates the centre of the deviation map",
                       "NSAXAccSetReferenceHelp"),
    QT_TRANSLATE_NOOP3("MessageTexts", "Makes the last fix the centre of the deviation map",
                       "NSAXAccUseThisPositionHelp"),
    QT_TRANSLATE_NOOP3("MessageTexts", "Centres the deviation map on the mean of the fixes",
                       "NSAXAccUseMeanHelp"),
    QT_TRANSLATE_NOOP3("MessageTexts", "Forgets the fixes and starts the statistics again",
                       "NSAXAccClearHelp"),
    // The history drawer.
    QT_TRANSLATE_NOOP3("MessageTexts", "Span", "NSHistSpan"),
    QT_TRANSLATE_NOOP3("MessageTexts", "10 minutes", "NSHistTenMinutes"),
    QT_TRANSLATE_NOOP3("MessageTexts", "1 hour", "NSHistHour"),
    QT_TRANSLATE_NOOP3("MessageTexts", "1 day", "NSHistDay"),
    QT_TRANSLATE_NOOP3("MessageTexts", "Export CSV…", "NSHistExportCsv"),
    QT_TRANSLATE_NOOP3("MessageTexts", "Export PNG…", "NSHistExportPng"),
    //: Strip chart title: thin lines in view, thick lines used.
    QT_TRANSLATE_NOOP3("MessageTexts", "Satellites in view (thin) and used (thick)",
                       "NSHistSatellites"),
    QT_TRANSLATE_NOOP3("MessageTexts", "HDOP (black) and PDOP (grey)", "NSHistDop"),
    QT_TRANSLATE_NOOP3("MessageTexts", "Mean signal per system, dB-Hz", "NSHistSignal"),
    QT_TRANSLATE_NOOP3("MessageTexts", "Fix quality", "NSHistQuality"),
    QT_TRANSLATE_NOOP3("MessageTexts", "Altitude, m", "NSHistAltitude"),
    QT_TRANSLATE_NOOP3("MessageTexts", "Speed, kn", "NSHistSpeed"),
    QT_TRANSLATE_NOOP3("MessageTexts", "No samples yet", "NSHistNoData"),
    QT_TRANSLATE_NOOP3("MessageTexts", "Values at the cursor", "NSHistCursor"),
    //: The signal of the satellite picked in the sky plot, in dB-Hz.
    QT_TRANSLATE_NOOP3("MessageTexts", "picked %1", "NSHistPicked"),
    //: Beside the signal chart's title: the satellite picked in the sky plot, drawn in black.
    QT_TRANSLATE_NOOP3("MessageTexts", "%1 (black)", "NSHistPickedTitle"),
    //: %1 time, %2 in view/used per system, %3 HDOP, %4 PDOP, %5 signals, %6 fix quality, %7
    //: altitude, %8 speed.
    QT_TRANSLATE_NOOP3("MessageTexts",
                       "%1 UTC. In view/used: %2. HDOP %3, PDOP %4. Signal (dB-Hz): %5. Fix: %6. "
                       "Altitude %7 m, speed %8 kn",
                       "NSHistReadout"),
    QT_TRANSLATE_NOOP3("MessageTexts", "History charts", "NSAXHistCharts"),
    QT_TRANSLATE_NOOP3("MessageTexts",
                       "Strip charts over the chosen span; Left, Right, Page Up, Page Down, Home "
                       "and End move the cursor whose values are read out below",
                       "NSAXHistChartsHelp"),
    QT_TRANSLATE_NOOP3("MessageTexts", "How much of the past the charts show", "NSAXHistSpanHelp"),
    QT_TRANSLATE_NOOP3("MessageTexts", "Saves the shown span's samples as a CSV file",
                       "NSAXHistCsvHelp"),
    QT_TRANSLATE_NOOP3("MessageTexts", "Saves the charts as a PNG picture", "NSAXHistPngHelp"),
};

const KeyText* find(const QString& key) {
    const auto it = std::find_if(std::begin(kTexts), std::end(kTexts), [&](const KeyText& entry) {
        return key == QLatin1String(entry.key);
    });
    return it == std::end(kTexts) ? nullptr : it;
}

const QString kFilePrefix = QStringLiteral("fixwatch_");
const QString kFileSuffix = QStringLiteral(".qm");

} // namespace

const QStringList& MessageTexts::keys() {
    static const QStringList all = [] {
        QStringList result;
        for (const KeyText& entry : kTexts)
            result << QString::fromLatin1(entry.key);
        return result;
    }();
    return all;
}

QStringList MessageTexts::languages() {
    QStringList result{QString::fromLatin1(kFallbackLanguage)};
    const QStringList files = QDir(QString::fromLatin1(kTranslationsDir))
                                  .entryList({kFilePrefix + u'*' + kFileSuffix}, QDir::Files);
    for (const QString& file : files)
        result << file.mid(kFilePrefix.size()).chopped(kFileSuffix.size());
    result.removeDuplicates();
    result.sort();
    return result;
}

QString MessageTexts::languageFor(const QLocale& locale) {
    const QStringList available = languages();
    for (const QString& tag : locale.uiLanguages()) {
        // "de-CH" is served by "de".
        const QString language = tag.section(u'-', 0, 0).toLower();
        if (available.contains(language)) return language;
    }
    return QString::fromLatin1(kFallbackLanguage);
}

std::unique_ptr<QTranslator> MessageTexts::translator(const QString& language) {
    if (language == QLatin1String(kFallbackLanguage) || !languages().contains(language))
        return nullptr;
    auto translator = std::make_unique<QTranslator>();
    const QString file =
        QString::fromLatin1(kTranslationsDir) + u'/' + kFilePrefix + language + kFileSuffix;
    if (!translator->load(file)) return nullptr;
    return translator;
}

std::optional<QHash<QString, QString>> MessageTexts::load(const QString& language) {
    QHash<QString, QString> texts;
    if (language == QLatin1String(kFallbackLanguage)) {
        for (const KeyText& entry : kTexts)
            texts.insert(QString::fromLatin1(entry.key), QString::fromUtf8(entry.english));
        return texts;
    }
    const std::unique_ptr<QTranslator> translation = translator(language);
    if (!translation) return std::nullopt;
    for (const KeyText& entry : kTexts) {
        const QString text = translation->translate(kContext, entry.english, entry.key);
        if (!text.isEmpty()) texts.insert(QString::fromLatin1(entry.key), text);
    }
    return texts;
}

MessageTexts::MessageTexts(const QString& language)
    : language_(language), translator_(translator(language)) {}

std::optional<QString> MessageTexts::text(const QString& key) const {
    const KeyText* entry = find(key);
    if (!entry) return std::nullopt;
    if (translator_) {
        const QString text = translator_->translate(kContext, entry->english, entry->key);
        if (!text.isEmpty()) return text;
    }
    return QString::fromUtf8(entry->english);
}
