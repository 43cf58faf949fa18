// The receiver's answers to each command and the state the commands change.
#include "ReceiverModel.h"
#include "BinaryPacket.h"
#include "NmeaCheck.h"
#include "NmeaChecksum.h"
#include "ReceiverReplies.h"

#include <gtest/gtest.h>

using namespace gpssim;

namespace {

constexpr std::int64_t k20110323 = 1300883719; // 2011-03-23 12:35:19 UTC, GPS week 1628

const std::string kStartup = "$Version:GSW3.2.4_3.1.00.12-SDK003P1.00a*0A\r\n"
                             "$PSRFTXT,Version2:F-GPS-03-0701301*29\r\n"
                             "$PSRFTXT,WAAS Disable*13\r\n"
                             "$PSRFTXT,TOW:  304537*13\r\n"
                             "$PSRFTXT,WK:   1628*68\r\n"
                             "$PSRFTXT,CHNL: 12*73\r\n"
                             "$PSRFTXT,Baud rate: 4800*65\r\n";

// ttff 0: a receiver that has its fix from the first burst on, for the tests
// that are not about the fix.
ReceiverModel receiver(int ttff = 0) {
    ReceiverConfig c;
    c.startUtc = k20110323;
    c.ttffSeconds = ttff;
    return ReceiverModel(c);
}

bool hasType(const Burst& burst, std::string_view type) {
    for (const auto& l : burst)
        if (l.compare(0, type.size(), type) == 0) return true;
    return false;
}

std::string rmcOf(const Burst& burst) {
    for (const auto& l : burst)
        if (l.rfind("$GPRMC", 0) == 0) return l;
    return {};
}

} // namespace

TEST(ReceiverModel, StartupTextIsTheVersionBlock) {
    const auto rx = receiver();
    EXPECT_EQ(rx.startupText(), kStartup);
    for (const auto& line : gpssimtest::linesOf(kStartup))
        EXPECT_TRUE(gpssimtest::wellFormed(line)) << line;
}

TEST(ReceiverModel, AnswersEachCommandByteForByte) {
    for (const auto& r : gpssimtest::kAnsweredCommands) {
        auto rx = receiver();
        const std::string answer = rx.handleSentence(r.command);
        if (r.answerIsFirstLine)
            EXPECT_EQ(answer, rx.startupText()) << r.legend;
        else
            EXPECT_EQ(answer, r.answer) << r.legend;
        EXPECT_EQ(answer.rfind(r.answer, 0), 0u) << r.legend;
    }
    struct Row {
        const char* legend;
        std::string command;
        std::string answer;
    };
    const Row rows[] = {
        {"hot start", "$PSRF104,0,0,0,96000,237759,1946,12,1*18\r\n", kStartup},
        {"VTG off: silent", "$PSRF103,05,00,00,01*21\r\n", ""},
        {"power save: silent", "$PSRF150,0,300,1000,1*10\r\n", ""},
        {"development data: silent", "$PSRF105,1*3E\r\n", ""},
        {"same rate: silent", "$PSRF100,1,4800,8,1,0*0E\r\n", ""},
        {"wrong checksum", "$PSRF151,01*0E\r\n", ""},
        {"lower-case checksum accepted", "$PSRF151,01*0f\r\n", "$PSRFTXT,WAAS Enable*66\r\n"},
        {"no checksum", "$PSRF153,1\r\n", ""},
    };
    for (const auto& r : rows) {
        auto rx = receiver();
        EXPECT_EQ(rx.handleSentence(r.command), r.answer) << r.legend;
    }
    EXPECT_EQ(receiver().startupText().rfind(gpssimtest::kVersionLine, 0), 0u);
}

// The bursts of `seconds` receiver seconds without a fix, then the first with one.
void expectNoFixFor(ReceiverModel& rx, int seconds, const std::string& legend) {
    std::size_t lastHeard = 0;
    for (int i = 0; i < seconds; ++i) {
        SCOPED_TRACE(legend + ", second " + std::to_string(i));
        EXPECT_FALSE(rx.hasFix());
        const Burst b = rx.nextBurst();
        EXPECT_NE(rmcOf(b).find(",V,"), std::string::npos) << "RMC status V";
        EXPECT_TRUE(hasType(b, "$GPGSA,A,1,")) << "GSA mode 1";
        bool gga = false;
        std::size_t inView = 0, heard = 0; // satellites listed, and those with a signal
        for (const auto& l : b) {
            EXPECT_TRUE(gpssimtest::wellFormed(l)) << l;
            const auto fields = gpssimtest::fieldsOf(l);
            if (fields.at(0) == "GPGGA") {
                gga = true;
                EXPECT_EQ(fields.at(6), "0") << "GGA quality: " << l;
            }
            if (fields.at(0) != "GPGSV") continue;
            inView = std::stoul(fields.at(3));
            for (std::size_t snr = 7; snr < fields.size(); snr += 4)
                heard += !fields[snr].empty();
        }
        EXPECT_TRUE(gga);
        // Acquiring: the signals come in one by one and none is lost until the fix.
        if (i == 0) {
            EXPECT_EQ(heard, 0u);
        }
        EXPECT_GE(heard, lastHeard);
        EXPECT_LT(heard, inView);
        lastHeard = heard;
    }
    SCOPED_TRACE(legend + ", the fix");
    EXPECT_TRUE(rx.hasFix());
    const Burst fixed = rx.nextBurst();
    EXPECT_NE(rmcOf(fixed).find(",A,"), std::string::npos);
    EXPECT_TRUE(hasType(fixed, "$GPGSA,A,3,"));
}

TEST(ReceiverModel, PowersUpColdAndFixesAfterTheTtff) {
    for (const int ttff : {1, 3, 7}) {
        auto rx = receiver(ttff);
        expectNoFixFor(rx, ttff, "power-up, ttff " + std::to_string(ttff));
    }
    // --ttff 0: a receiver that has its fix from the first burst on.
    auto hot = receiver(0);
    EXPECT_TRUE(hot.hasFix());
    EXPECT_TRUE(hasType(hot.nextBurst(), "$GPGSA,A,3,"));
}

TEST(ReceiverModel, ColdStartAndFactoryResetLoseTheFixForTheTtff) {
    struct Row {
        const char* legend;
        std::string reset;
    };
    const Row rows[] = {
        {"cold start", "$PSRF104,0,0,0,96000,237759,1946,12,4*1D\r\n"},
        {"factory reset", frameSentence("PSRF104,0,0,0,96000,237759,1946,12,8")},
    };
    for (const auto& r : rows) {
        auto rx = receiver(3);
        expectNoFixFor(rx, 3, std::string(r.legend) + ": power-up");
        for (int i = 0; i < 5; ++i)
            rx.nextBurst();
        EXPECT_TRUE(rx.hasFix()) << r.legend;
        EXPECT_EQ(rx.handleSentence(r.reset), rx.startupText()) << r.legend;
        expectNoFixFor(rx, 3, r.legend);
    }
}

TEST(ReceiverModel, MessageRatesSwitchSentencesOffAndOn) {
    auto rx = receiver();
    rx.handleSentence("$PSRF103,05,00,00,01*21\r\n");
    EXPECT_EQ(rx.messageRate(kVtg), 0);
    EXPECT_FALSE(hasType(rx.nextBurst(), "$GPVTG"));
    rx.handleSentence("$PSRF103,05,00,01,01*20\r\n");
    EXPECT_TRUE(hasType(rx.nextBurst(), "$GPVTG"));

    // GGA every other second.
    rx.handleSentence(frameSentence("PSRF103,00,00,02,01"));
    int withGga = 0;
    for (int i = 0; i < 6; ++i)
        withGga += hasType(rx.nextBurst(), "$GPGGA");
    EXPECT_EQ(withGga, 3);

    // Checksum off: RMC without "*hh".
    rx.handleSentence(frameSentence("PSRF103,04,00,01,00"));
    const auto rmc = rmcOf(rx.nextBurst());
    EXPECT_EQ(rmc.find('*'), std::string::npos) << rmc;
    EXPECT_EQ(rmc.substr(rmc.size() - 2), "\r\n");

    // Query: one RMC now, the rate unchanged.
    auto q = receiver();
    q.nextBurst();
    const auto answer = q.handleSentence("$PSRF103,04,01,00,01*21\r\n");
    EXPECT_EQ(answer.rfind("$GPRMC,123519.000,A,", 0), 0u) << answer;
    EXPECT_TRUE(gpssimtest::wellFormed(answer));
    EXPECT_EQ(q.messageRate(kRmc), 1);

    // Factory reset restores every rate.
    rx.handleSentence("$PSRF104,0,0,0,96000,237759,1946,12,8*11\r\n");
    for (int m = 0; m < kMessageCount; ++m)
        EXPECT_EQ(rx.messageRate(m), 1) << m;
}

TEST(ReceiverModel, RateSwitchAndBinaryRoundTrip) {
    auto rx = receiver();
    rx.handleSentence("$PSRF100,1,9600,8,1,0*0D\r\n");
    EXPECT_EQ(rx.takeBaudChange(), 9600);
    EXPECT_EQ(rx.takeBaudChange(), std::nullopt) << "taken once";
    EXPECT_EQ(rx.protocol(), Protocol::Nmea);
    EXPECT_TRUE(hasType(rx.nextBurst(), "$GPRMC"));

    // The WAAS sequence: NMEA -> SiRF binary, message 133, message 129.
    rx.handleSentence(frameSentence("PSRF100,0,4800,8,1,0"));
    EXPECT_EQ(rx.protocol(), Protocol::SirfBinary);
    EXPECT_EQ(rx.takeBaudChange(), 4800);
    EXPECT_TRUE(rx.nextBurst().empty()) << "no NMEA text in binary mode";
    EXPECT_EQ(rx.handleSentence("$PSRF151,01*0F\r\n"), "") << "NMEA input ignored in binary mode";
    EXPECT_FALSE(rx.waas());

    const std::uint8_t waasOn[] = {0x85, 0x01, 0, 0, 0, 0, 0};
    EXPECT_EQ(rx.handleBinary(waasOn), "");
    EXPECT_TRUE(rx.waas());
    EXPECT_EQ(rx.protocol(), Protocol::SirfBinary);

    std::vector<std::uint8_t> back{0x81, 0x02};
    for (int i = 0; i < 10; ++i)
        back.insert(back.end(), {std::uint8_t(i < 7 ? 1 : 0), std::uint8_t(i < 7 ? 1 : 0)});
    back.insert(back.end(), {0x25, 0x80}); // 9600
    rx.handleBinary(back);
    EXPECT_EQ(rx.protocol(), Protocol::Nmea);
    EXPECT_EQ(rx.takeBaudChange(), 9600);
    EXPECT_TRUE(hasType(rx.nextBurst(), "$GPVTG"));
    // The start-up text now reports WAAS on.
    EXPECT_NE(rx.startupText().find("$PSRFTXT,WAAS Enable*66\r\n"), std::string::npos);

    // Binary packets are ignored in NMEA mode; a bit rate of 0 keeps the rate.
    const std::uint8_t waasOff[] = {0x85, 0x00, 0, 0, 0, 0, 0};
    rx.handleBinary(waasOff);
    EXPECT_TRUE(rx.waas());
    rx.handleSentence(frameSentence("PSRF100,0,9600,8,1,0"));
    back[22] = back[23] = 0;
    rx.handleBinary(back);
    EXPECT_EQ(rx.protocol(), Protocol::Nmea);
    EXPECT_EQ(rx.baud(), 9600);
}

TEST(ReceiverModel, StateFlagsFollowTheCommands) {
    auto rx = receiver();
    rx.handleSentence("$PSRF150,0,300,1000,1*10\r\n");
    rx.handleSentence("$PSRF105,1*3E\r\n");
    EXPECT_TRUE(rx.powerSave());
    EXPECT_TRUE(rx.developmentData());
    EXPECT_TRUE(hasType(rx.nextBurst(), "$PSRFTXT,DEV,"));
    EXPECT_EQ(
        rx.stateText(),
        "protocol=nmea baud=4800 fix=1 waas=0 powersave=1 devdata=1 rates=1,1,1,1,1,1 second=1");
    rx.handleSentence("$PSRF150,0,1000,1000,0*23\r\n");
    EXPECT_FALSE(rx.powerSave());
    rx.handleSentence("$PSRF104,0,0,0,96000,237759,1946,12,8*11\r\n");
    EXPECT_FALSE(rx.developmentData());
}

TEST(ReceiverModel, ReplaysBurstsInOrderAndHonoursRates) {
    ReceiverConfig c;
    c.replay = {{"$GPGGA,1\r\n", "$GPVTG,1\r\n"}, {"$GPRMC,2\r\n", "junk\n"}};
    ReceiverModel rx(c);
    EXPECT_EQ(rx.nextBurst(), (Burst{"$GPGGA,1\r\n", "$GPVTG,1\r\n"}));
    rx.handleSentence("$PSRF103,05,00,00,01*21\r\n");
    EXPECT_EQ(rx.nextBurst(), (Burst{"$GPRMC,2\r\n", "junk\n"}));
    EXPECT_EQ(rx.nextBurst(), (Burst{"$GPGGA,1\r\n"})) << "loops, VTG off";

    c.replayLoop = false;
    ReceiverModel once(c);
    once.nextBurst();
    once.nextBurst();
    EXPECT_TRUE(once.nextBurst().empty());
}
