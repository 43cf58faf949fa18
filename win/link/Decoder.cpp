#include "Decoder.h"

#include "FixQuality.h"
#include "FixedText.h"
#include "LineChecksum.h"
#include "LineFramer.h"
#include "LocalTime.h"
#include "PositionFields.h"
#include "Recorder.h"
#include "SatelliteSystem.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <limits>
#include <optional>
#include <string_view>

namespace fixscope {

namespace {

// The private copy holds 255 units and the NUL; longer lines are cut.
constexpr std::size_t kCopyUnits = 256;
// The longest line the framer delivers.
constexpr std::size_t kMaxDeliveredUnits = kLineUnits - 1;
constexpr int kLogLineLimit = 500;
constexpr std::int64_t kGreenSpeedKmh = 100;
constexpr std::u16string_view kTitle = u"Fixscope";
constexpr std::u16string_view kDisconnected = u"Receiver disconnected: ";
constexpr std::u16string_view kReconnected = u"Receiver reconnected: ";
constexpr std::u16string_view kLostData = u"Lost Data";

bool Contains(std::u16string_view text, std::u16string_view what) {
    return text.find(what) != std::u16string_view::npos;
}

bool Empty(const char16_t* field) {
    return field[0] == 0;
}

bool Upper(char16_t c) {
    return c >= u'A' && c <= u'Z';
}

// The sentence a line is decoded as, and where its "$" stands: RMC when the
// line holds "$ttRMC" anywhere, else GSA, else GSV, else GGA, for any talker
// tt of two capital letters; then GST, then GNS. Proprietary sentences ("$P" and a
// maker's code, such as Garmin's $PGRMC) are no talker's. One pass over the line's "$" signs.
enum class Sentence { None, Rmc, Gsa, Gsv, Gga, Gst, Gns };
struct Found {
    Sentence type = Sentence::None;
    std::size_t at = 0;
};

Found ClassifyLine(std::u16string_view text) {
    constexpr std::size_t npos = std::u16string_view::npos;
    std::size_t gsa = npos, gsv = npos, gga = npos, gst = npos, gns = npos;
    for (std::size_t at = text.find(u'$'); at != npos && at + 6 <= text.size();
         at = text.find(u'$', at + 1)) {
        if (!Upper(text[at + 1]) || text[at + 1] == u'P' || !Upper(text[at + 2])) continue;
        const char16_t a = text[at + 3], b = text[at + 4], c = text[at + 5];
        if (a == u'R' && b == u'M' && c == u'C') return {Sentence::Rmc, at};
        if (a == u'G' && b == u'S') {
            if (c == u'A' && gsa == npos) gsa = at;
            if (c == u'V' && gsv == npos) gsv = at;
            if (c == u'T' && gst == npos) gst = at;
        }
        if (a == u'G' && b == u'G' && c == u'A' && gga == npos) gga = at;
        if (a == u'G' && b == u'N' && c == u'S' && gns == npos) gns = at;
    }
    if (gsa != npos) return {Sentence::Gsa, gsa};
    if (gsv != npos) return {Sentence::Gsv, gsv};
    if (gga != npos) return {Sentence::Gga, gga};
    if (gst != npos) return {Sentence::Gst, gst};
    if (gns != npos) return {Sentence::Gns, gns};
    return {};
}

// The largest count of satellites in view a GSV can give (two digits), and
// the ranges of a satellite's elevation, azimuth and signal in degrees and dB-Hz.
constexpr std::int32_t kMaxInView = 99;
constexpr std::int32_t kMaxElevation = 90;
constexpr std::int32_t kMaxAzimuth = 359;
constexpr std::int32_t kMaxSignal = 99;

// "hhmmss" or "ddmmyy": six digits, then (a time only) a '.' and its
// fraction, then nothing but blanks. Anything else is no time or date at all,
// rather than one read from the wrong digits ("1235" would read as 00:00:00).
bool IsClockDigits(const char16_t* field, bool fraction) {
    int i = 0;
    for (; i < 6; ++i)
        if (!(field[i] >= u'0' && field[i] <= u'9')) return false;
    if (fraction && field[i] == u'.') {
        ++i;
        while (field[i] >= u'0' && field[i] <= u'9')
            ++i;
    }
    for (; field[i] != 0; ++i)
        if (field[i] != u' ' && !(field[i] >= u'\t' && field[i] <= u'\r')) return false;
    return true;
}

// The satellite a field names in a sentence of `talker`'s system; nothing
// when the field is empty or its number names no satellite of that talker.
std::optional<std::int32_t> SatelliteNumber(const char16_t* field, SatelliteSystem talker) {
    const auto number = NumberWithin(field, std::numeric_limits<std::int32_t>::min(),
                                     std::numeric_limits<std::int32_t>::max());
    if (!number || !IsSatelliteNumber(talker, *number)) return std::nullopt;
    return number;
}

// A DOP as the receiver wrote it when it is one (a non-negative decimal);
// empty, as when absent, otherwise.
std::u16string_view DopText(const char16_t* field) {
    return IsDecimal(field) ? std::u16string_view(field) : std::u16string_view();
}

// Commas before the sentence's end (its '*', CR or the end of the text), so
// that the index of its last field is known whatever the field tables hold.
int FieldsBeforeEnd(std::u16string_view text) {
    int commas = 0;
    for (const char16_t c : text) {
        if (c == u'*' || c == u'\r') break;
        if (c == u',') ++commas;
    }
    return commas + 1;
}

// How many of a table's slots hold this sentence's fields, given the index of
// the last slot the split wrote: the split leaves an empty last field unwritten
// (and the slot keeps an earlier sentence's text), and goes on past the '*' of
// a sentence shorter than the table (the checksum is no field).
int FieldsWritten(std::u16string_view sentence, int lastWritten) {
    return std::min(FieldsBeforeEnd(sentence), lastWritten + 1);
}

// The status texts are a few integers between fixed characters; they are
// put together here rather than through snprintf, which costs more than the
// rest of an RMC line's decoding. Integers are written as printf's %.Nd
// writes them: a '-' when negative, then at least N digits.
class AsciiText {
  public:
    AsciiText& operator<<(std::string_view literal) {
        for (const char c : literal)
            if (size_ < sizeof buffer_ - 1) buffer_[size_++] = c; // as snprintf into 96 bytes
        return *this;
    }
    AsciiText& Int(long long value, int minDigits = 1) {
        char digits[24];
        int count = 0;
        unsigned long long magnitude = value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                                                 : static_cast<unsigned long long>(value);
        do {
            digits[count++] = static_cast<char>('0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude != 0);
        if (value < 0) *this << "-";
        for (int k = count; k < minDigits; ++k)
            *this << "0";
        while (count > 0)
            *this << std::string_view(&digits[--count], 1);
        return *this;
    }
    std::string_view View() const { return {buffer_, size_}; }

  private:
    char buffer_[96];
    std::size_t size_ = 0;
};

template <std::size_t N> void Put(char16_t (&dst)[N], const AsciiText& text) {
    CopyAscii(dst, text.View());
}

// Whole km/h of a speed in knots (a field IsDecimal accepts), cut toward zero
// only after the conversion: 19.6 kn is 36.2992 km/h, 36, where the whole
// knots alone gave 35. Exact: knots and kilometres per knot (1852 m) in
// integers, the first six decimals of the knots kept.
std::int64_t KnotsToWholeKmh(const char16_t* field) {
    constexpr std::int64_t kMetresPerKnot = 1852, kScale = 1000000;
    const std::int64_t whole = FieldNumber(field); // up to the '.', saturated
    std::int64_t fraction = 0, scale = 1;
    const char16_t* point = field;
    while (*point != 0 && *point != u'.')
        ++point;
    if (*point == u'.')
        for (const char16_t* d = point + 1; *d >= u'0' && *d <= u'9' && scale < kScale; ++d) {
            fraction = fraction * 10 + (*d - u'0');
            scale *= 10;
        }
    fraction *= kScale / scale;
    return (whole * kScale + fraction) * kMetresPerKnot / (kScale * 1000);
}

// A latitude or longitude field that is nothing but zeros (and a point): the
// placeholder a receiver without a fix sends.
bool AllZeros(const char16_t* field) {
    bool digit = false;
    for (; *field != 0; ++field) {
        if (*field == u'0')
            digit = true;
        else if (*field != u'.')
            return false;
    }
    return digit;
}

} // namespace

std::uint32_t MonotonicTick() {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    return static_cast<std::uint32_t>(ms.count());
}

CDecoder::CDecoder(WindowEffects& window, CRecorder* recorder, TickSource tick)
    : window_(window), recorder_(recorder), tick_(std::move(tick)) {}

void CDecoder::ClearDisplay() {
    static_cast<DisplayState&>(state_) = DisplayState{};
    previousWasGsa_ = false;
}

void CDecoder::NoteTalker(char16_t first, char16_t second) {
    if (IsSatelliteTalker(first, second) && (first != u'G' || second != u'P'))
        state_.multiSystem = true;
}

void CDecoder::MeasurementReset() {
    state_.fixReached = false;
    state_.startTick = 0;
    window_.SetTitle(kTitle);
    ClearDisplay();
}

void CDecoder::SaveSnapshot(DecoderSnapshot& into) const {
    into.state = state_;
    into.rmcFields = rmcFields_;
    into.gsaFields = gsaFields_;
    into.gsvFields = gsvFields_;
    into.ggaFields = ggaFields_;
    into.gstFields = gstFields_;
    into.gnsFields = gnsFields_;
    into.previousWasGsa = previousWasGsa_;
}

void CDecoder::Restore(const DecoderSnapshot& snapshot) {
    state_ = snapshot.state;
    rmcFields_ = snapshot.rmcFields;
    gsaFields_ = snapshot.gsaFields;
    gsvFields_ = snapshot.gsvFields;
    ggaFields_ = snapshot.ggaFields;
    gstFields_ = snapshot.gstFields;
    gnsFields_ = snapshot.gnsFields;
    previousWasGsa_ = snapshot.previousWasGsa;
    if (state_.startTick != 0) {
        const std::uint32_t now = tick_();
        state_.startTick = now != 0 ? now : 1;
    }
}

void CDecoder::LinkLost(std::u16string_view port) {
    window_.SetLogColour(kRed);
    window_.AppendLog(std::u16string(kDisconnected) + std::u16string(port) + u"\r\n");
    ClearDisplay();
    std::fill(std::begin(state_.ttffText), std::end(state_.ttffText), u'\0');
    window_.SetTitle(kTitle);
    window_.RepaintStatus();
}

void CDecoder::LinkRestored(std::u16string_view port) {
    window_.SetLogColour(kBlack);
    window_.AppendLog(std::u16string(kReconnected) + std::u16string(port) + u"\r\n");
}

int CDecoder::DecodeLine(const char16_t* line) {
    const std::size_t delivered = BoundedLength(line, kMaxDeliveredUnits);
    // Recording keeps the line exactly as delivered, long lines included.
    if (recorder_ != nullptr) recorder_->WriteLine(window_, line, delivered);

    char16_t copy[kCopyUnits];
    const std::size_t n = std::min(delivered, kCopyUnits - 1);
    std::copy(line, line + n, copy);
    copy[n] = 0;
    const std::u16string_view text(copy, n);

    // Receiver replies.
    if (Contains(text, u"WAAS Enable"))
        window_.SetCheckBox(IDC_WAAS, true);
    else if (Contains(text, u"WAAS Disable"))
        window_.SetCheckBox(IDC_WAAS, false);
    if (Contains(text, u"Version")) {
        const std::size_t colon = text.find(u':');
        if (colon != std::u16string_view::npos) {
            std::u16string_view reply = text.substr(colon + 1);
            while (!reply.empty() && (reply.front() == u' ' || reply.front() == u'\t'))
                reply.remove_prefix(1);
            reply = reply.substr(0, std::min<std::size_t>(reply.size(), 255));
            reply = reply.substr(0, reply.find(u'*'));
            window_.SetFieldText(Contains(text, u"Version:") ? IDC_SIRF_VERSION : IDC_FW_VERSION,
                                 reply);
        }
    }

    // A sentence is read from its '$': whatever came before it on the line
    // (junk, commas, another sentence) is not one of its fields. A sentence
    // whose checksum is wrong is shown red and not decoded: one damaged
    // character can turn a speed or a position into any other number. A
    // sentence without a checksum is decoded as it comes.
    const Found found = ClassifyLine(text);
    const std::u16string_view sentence = text.substr(found.type != Sentence::None ? found.at : n);
    const bool damaged =
        found.type != Sentence::None && CheckSentence(sentence) == SentenceChecksum::Wrong;
    window_.SetLogColour(damaged ? kRed : ChecksumColour(copy, n));

    if (state_.busy != 0) {
        window_.ReplaceLog(kLostData);
        return 0;
    }
    state_.busy = 1;

    if (state_.startTick == 0) {
        // The first line after a measurement reset only starts the clock. A
        // tick of exactly 0 would read as "not started": take 1 instead.
        const std::uint32_t now = tick_();
        state_.startTick = now != 0 ? now : 1;
    } else if (found.type != Sentence::None && !damaged) {
        const char16_t first = sentence[1], second = sentence[2];
        const char16_t* start = sentence.data();
        const std::size_t length = sentence.size();
        // GGA, GST and GNS neither switch the view nor bring satellites.
        if (found.type == Sentence::Rmc || found.type == Sentence::Gsa ||
            found.type == Sentence::Gsv)
            NoteTalker(first, second);
        // Splits the sentence into `table`; how many of its slots hold its fields.
        const auto split = [&](auto& table) {
            return FieldsWritten(sentence,
                                 SplitFieldsStopAtNext(start, length, table.slot, table.kSlots));
        };
        switch (found.type) {
        case Sentence::Rmc:
            DecodeModeIndicator(rmcFields_.slot, split(rmcFields_), kRmcModeField);
            DecodeRmc();
            break;
        case Sentence::Gsa:
            SplitFieldsStopAtNext(start, length, gsaFields_.slot, gsaFields_.kSlots);
            DecodeGsa(sentence, first, second);
            break;
        case Sentence::Gsv: {
            const int lastField =
                SplitFieldsStopAtEnd(start, length, gsvFields_.slot, gsvFields_.kSlots);
            if (first == u'G' && second == u'P') DecodeGsv(lastField);
            if (state_.multiSystem && IsSatelliteTalker(first, second))
                DecodeSkyGsv(sentence, first, second);
            break;
        }
        case Sentence::Gga:
            ReadGgaQuality(ggaFields_.slot, split(ggaFields_), state_.fixQuality);
            DecodeGga();
            break;
        case Sentence::Gst:
            ReadGst(gstFields_.slot, split(gstFields_), state_.fixQuality);
            break;
        case Sentence::Gns:
            DecodeModeIndicator(gnsFields_.slot, split(gnsFields_), kGnsModeField);
            break;
        case Sentence::None:
            break;
        }
        // A GGA (read for its fix quality only) does not part one epoch's GSAs.
        if (found.type != Sentence::Gga) previousWasGsa_ = found.type == Sentence::Gsa;
    }

    if (window_.LogLineCount() > kLogLineLimit) window_.ClearLog();
    window_.AppendLog(text);
    window_.RepaintStatus();
    state_.busy = 0;
    return 1;
}

// $GPRMC,123519.000,A,4807.0381,N,01131.0000,E,022.4,084.4,230311,003.1,W*78
void CDecoder::DecodeRmc() {
    const auto& f = rmcFields_.slot;
    // A: the values are a fix; V: the receiver has none, and what it sends
    // (its last fix, or zeros) is no current value.
    if (f[2][0] == u'A') state_.noFix = false;
    if (f[2][0] == u'V') state_.noFix = true;
    if (IsClockDigits(f[9], false) && IsClockDigits(f[1], true)) {
        // "ddmmyy" and "hhmmss" are read as numbers from their first, third and
        // fifth digit, so each pair is the difference of two tails: 230311 - 311
        // leaves the day times 10000, 311 - 11 the month times 100.
        const std::int64_t ddmmyy = FieldNumber(f[9]), mmyy = FieldNumberFrom(f[9], 3),
                           yy = FieldNumberFrom(f[9], 5);
        const std::int64_t hhmmss = FieldNumber(f[1]), mmss = FieldNumberFrom(f[1], 3),
                           ss = FieldNumberFrom(f[1], 5);
        const std::int64_t year = 2000 + yy, month = (mmyy - yy) / 100,
                           day = (ddmmyy - mmyy) / 10000;
        const std::int64_t hour = (hhmmss - mmss) / 10000, minute = (mmss - ss) / 100;
        const auto local = UtcToLocal(year, month, day, hour, minute, ss);
        if (local) {
            state_.localTime = *local;
            AsciiText date, time;
            date.Int(local->year, 4) << "/";
            date.Int(local->month, 2) << "/";
            date.Int(local->day, 2);
            Put(state_.dateText, date);
            time.Int(local->hour, 2) << ":";
            time.Int(local->minute, 2) << ":";
            time.Int(local->second, 2);
            Put(state_.timeText, time);
        }
    }
    // An empty course is no course at all, not north.
    CopyText(state_.courseText, TextOf(f[8]));
    if (IsDecimal(f[7])) {
        const std::int64_t kmh = KnotsToWholeKmh(f[7]);
        AsciiText speed;
        speed.Int(static_cast<long long>(kmh)) << " Km/hr";
        Put(state_.speedText, speed);
        // Above 100 km/h the line is shown green. The receiver keeps sending
        // once a second, so nothing here may hold up the reader.
        if (kmh > kGreenSpeedKmh) window_.SetLogColour(kGreen);
    } else {
        // Absent, or no speed (negative, not a number): none is shown.
        CopyText(state_.speedText, u"");
    }
    // Without a fix a position of exact zeros is the receiver's placeholder,
    // not a place: it is not taken.
    const bool placeholder = state_.noFix && AllZeros(f[3]) && AllZeros(f[5]);
    if (!Empty(f[3]) && !Empty(f[4]) && !Empty(f[5]) && !Empty(f[6]) && !placeholder) {
        CopyText(state_.latHemisphere, TextOf(f[4]));
        CopyText(state_.lonHemisphere, TextOf(f[6]));
        // "ddmm.mmmm" and "dddmm.mmmm": the whole minutes are the tail from the
        // third (fourth) digit, the degrees what is left above them.
        const std::int64_t latDdmm = FieldNumber(f[3]), latMinutes = FieldNumberFrom(f[3], 3),
                           latMinuteFraction = MinutesFraction(f[3], 6);
        AsciiText latitude;
        latitude.Int(static_cast<long long>((latDdmm - latMinutes) / 100), 2) << "`";
        latitude.Int(static_cast<long long>(latMinutes), 2) << ".";
        latitude.Int(static_cast<long long>(latMinuteFraction), 4) << "'";
        Put(state_.latText, latitude);
        const std::int64_t lonDddmm = FieldNumber(f[5]), lonMinutes = FieldNumberFrom(f[5], 4),
                           lonMinuteFraction = MinutesFraction(f[5], 7);
        AsciiText longitude;
        longitude.Int(static_cast<long long>((lonDddmm - lonMinutes) / 100), 3) << "`";
        longitude.Int(static_cast<long long>(lonMinutes), 2) << ".";
        longitude.Int(static_cast<long long>(lonMinuteFraction), 4) << "'";
        Put(state_.lonText, longitude);
        state_.position = PositionOfFields(f[3], f[4], f[5], f[6]);
    }
}

// $GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1*39
// $GNGSA,A,3,67,83,76,82,68,,,,,,,,1.56,0.91,1.27,2*1D   (NMEA 4.11: system id last)
void CDecoder::DecodeGsa(std::u16string_view text, char16_t first, char16_t second) {
    const auto& f = gsaFields_.slot;
    const bool fix3d = f[2][0] == u'3';
    if (f[2][0] == u'1') state_.noFix = true;
    if (f[2][0] == u'2' || fix3d) state_.noFix = false;
    CopyText(state_.fixText, f[2][0] == u'2' ? u"2D" : fix3d ? u"3D" : u"No Fix");
    if (fix3d && !state_.fixReached) {
        state_.fixReached = true;
        const std::uint32_t elapsed = tick_() - state_.startTick;
        AsciiText ttff;
        ttff << "Fixscope  ";
        ttff.Int(static_cast<unsigned>(elapsed / 1000)) << " Sec";
        Put(state_.ttffText, ttff);
        state_.startTick = 0;
    }
    if (first == u'G' && second == u'P') MarkUsedSlots();
    CopyText(state_.hdopText, DopText(f[16]));
    CopyText(state_.pdopText, DopText(f[15]));

    // Every system: one epoch's GSA sentences (one per system on most
    // receivers) follow each other, and each adds its satellites.
    if (!state_.multiSystem || !IsSatelliteTalker(first, second)) return;
    if (!previousWasGsa_) state_.sky.ClearUsed();
    constexpr int kSystemIdField = 18;
    const bool hasSystemId =
        FieldsBeforeEnd(text) == kSystemIdField + 1 && !Empty(f[kSystemIdField]);
    const SatelliteSystem bySentence =
        hasSystemId ? SystemOfId(FieldNumber(f[kSystemIdField])) : SystemOfTalker(first, second);
    for (int k = 3; k <= 14; ++k) {
        const auto number = SatelliteNumber(f[k], bySentence);
        if (!number) continue;
        // An SBAS number is SBAS whatever system id the sentence gives.
        const bool bySystemId = hasSystemId && !IsSbasNumber(bySentence, *number);
        state_.sky.MarkUsed(bySystemId ? bySentence : SystemOfSatellite(bySentence, *number),
                            *number);
    }
}

// The GPS slots: the first of the first `satsInView` slots with the number's
// text is the one used.
void CDecoder::MarkUsedSlots() {
    const auto& f = gsaFields_.slot;
    for (auto& sat : state_.satellites)
        sat.used = false;
    const int inView = std::clamp<std::int32_t>(state_.satsInView, 0, kSatelliteSlots);
    for (int k = 3; k <= 14; ++k) {
        // "00" or "-5" names no satellite (and "00" is the hidden slot's mark).
        if (!SatelliteNumber(f[k], SatelliteSystem::Gps)) continue;
        for (int s = 0; s < inView; ++s) {
            if (TextOf(state_.satellites[s].prn) == TextOf(f[k])) {
                state_.satellites[s].used = true;
                break;
            }
        }
    }
}

// $GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47
// The fix quality says whether there is a fix: 0 is none, any other digit a
// fix. (Its name, the heights and the corrections: ReadGgaQuality.)
void CDecoder::DecodeGga() {
    const auto& f = ggaFields_.slot;
    const auto quality = NumberWithin(f[6], 0, 9);
    if (quality) state_.noFix = *quality == 0;
}

// $GNRMC,003832.000,A,4404.1271062,N,12118.8438377,W,000.0,171.0,290322,,,F,V*10
// $GNGNS,120213.000,5957.0062,N,01100.6429,E,NDD,11,1.3,168.9,39.5,,,V*57
// The mode indicator (GNS: the first system's letter) says the fix quality of a
// receiver that sends no GGA. A sentence too short to carry it says nothing.
void CDecoder::DecodeModeIndicator(const char16_t (*f)[kFieldWidth], int fields, int index) {
    if (index < fields) ReadModeIndicator(f[index], state_.fixQuality);
}

// $GPGSV,3,1,11,03,03,111,00,04,15,270,00,06,01,010,00,13,06,292,00*74
void CDecoder::DecodeGsv(int lastField) {
    const auto& f = gsvFields_.slot;
    // A count beyond what the field can hold is as absent: none.
    state_.satsInView = NumberWithin(f[3], 0, kMaxInView).value_or(0);
    const std::int64_t message = FieldNumber(f[2]);
    if (message == 1)
        for (auto& sat : state_.satellites)
            CopyText(sat.prn, u"00");
    const int blocks = lastField >= 1 ? (lastField - 1) / 4 : 0;
    for (int j = 0; j < blocks; ++j) {
        const std::int64_t record = (message - 1) * 4 + j;
        if (record < 0 || record >= kSatelliteSlots) continue;
        SatelliteRecord& sat = state_.satellites[record];
        const int block = 4 + 4 * j; // number, elevation, azimuth, SNR
        if (!Empty(f[block]) && !SatelliteNumber(f[block], SatelliteSystem::Gps)) {
            // A number no system gives a satellite: the slot stays hidden.
            CopyText(sat.prn, u"00");
            sat.snr = 0;
            sat.used = false;
            continue;
        }
        CopyText(sat.prn, TextOf(f[block]));
        // A value out of its range is as absent: no signal, no place.
        sat.snr = NumberWithin(f[block + 3], 0, kMaxSignal).value_or(0);
        const auto elevation = NumberWithin(f[block + 1], 0, kMaxElevation);
        const auto azimuth = NumberWithin(f[block + 2], 0, kMaxAzimuth);
        // An absent elevation or azimuth reads as 0 for the plot position, but
        // the satellite is not placed: the sky plot leaves it out rather than
        // draw it on the northern horizon, where it is not.
        sat.unplaced = !elevation || !azimuth;
        SkyTable::PlotPlace(elevation.value_or(0), azimuth.value_or(0), sat.plotX, sat.plotY);
    }
}

// $GLGSV,3,1,10,66,37,078,27,67,62,349,26,68,20,296,25,75,04,018,*6E
// $GAGSV,1,1,02,11,45,120,38,12,30,210,,7*xx   (NMEA 4.11: signal id last)
void CDecoder::DecodeSkyGsv(std::u16string_view text, char16_t first, char16_t second) {
    const auto& f = gsvFields_.slot;
    constexpr int kHeaderFields = 4;
    constexpr int kMaxBlocks = 4;
    const int fields = FieldsBeforeEnd(text);
    const int afterHeader = fields > kHeaderFields ? fields - kHeaderFields : 0;
    // A field left over after the blocks is the signal id; each signal of a
    // talker is a cycle of its own.
    const bool hasSignal =
        afterHeader % 4 == 1 && static_cast<std::size_t>(fields - 1) < gsvFields_.kSlots;
    const char16_t signal = hasSignal ? f[fields - 1][0] : 0;
    const std::uint32_t source = SkyTable::SourceOf(first, second, signal);
    const SatelliteSystem talker = SystemOfTalker(first, second);

    const std::int32_t message = FieldNumber(f[2]);
    const std::uint32_t talkerBits = source & ~0xFFu;
    if (message == 1) {
        groupTalker_ = talkerBits;
        groupSourceCount_ = 0;
    }
    // A group whose first message came: each signal cycle it carries begins
    // at its first message in the group (a group without its first message
    // begins nothing, as a lost message must not drop satellites).
    if (groupTalker_ == talkerBits && (message == 1 || groupSourceCount_ > 0) &&
        std::find(groupSources_, groupSources_ + groupSourceCount_, source) ==
            groupSources_ + groupSourceCount_ &&
        groupSourceCount_ < static_cast<int>(std::size(groupSources_))) {
        state_.sky.BeginCycle(source);
        groupSources_[groupSourceCount_++] = source;
    }
    const int blocks = std::min(afterHeader / 4, kMaxBlocks);
    for (int j = 0; j < blocks; ++j) {
        const int block = kHeaderFields + 4 * j; // number, elevation, azimuth, SNR
        const auto number = SatelliteNumber(f[block], talker);
        if (!number) continue; // absent, or no satellite of this talker
        SkySatellite sat;
        sat.number = *number;
        sat.system = SystemOfSatellite(talker, sat.number);
        // A value out of its range is as absent: no signal, no place.
        const auto elevation = NumberWithin(f[block + 1], 0, kMaxElevation);
        const auto azimuth = NumberWithin(f[block + 2], 0, kMaxAzimuth);
        sat.elevation = elevation.value_or(0);
        sat.azimuth = azimuth.value_or(0);
        sat.snr = NumberWithin(f[block + 3], 0, kMaxSignal).value_or(0);
        sat.placed = elevation && azimuth;
        state_.sky.Report(source, sat);
    }
    if (message >= 1 && message == FieldNumber(f[1])) {
        if (groupTalker_ == talkerBits && groupSourceCount_ > 0) {
            for (int k = 0; k < groupSourceCount_; ++k)
                state_.sky.EndCycle(groupSources_[k]);
        } else {
            state_.sky.EndCycle(source);
        }
        groupSourceCount_ = 0;
    }
}

} // namespace fixscope
