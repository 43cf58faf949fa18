// Input side of the receiver: checksum framing, $PSRF parsing, the byte
// framer for lines and binary packets, binary payloads.
#include "BinaryPacket.h"
#include "InputCommand.h"
#include "InputFramer.h"
#include "NmeaChecksum.h"

#include <gtest/gtest.h>

using namespace gpssim;

TEST(NmeaChecksum, FramesAndChecksLines) {
    EXPECT_EQ(frameSentence("PSRF100,1,4800,8,1,0"), "$PSRF100,1,4800,8,1,0*0E\r\n");
    EXPECT_EQ(frameSentence("PSRF151,01"), "$PSRF151,01*0F\r\n");
    EXPECT_EQ(frameSentence("GPVTG,,T,,M,,N,,K,N", false), "$GPVTG,,T,,M,,N,,K,N\r\n");

    struct Row {
        const char* legend;
        std::string_view line;
        bool valid;
    };
    const Row rows[] = {
        {"CR LF", "$PSRF153,1*3D\r\n", true},
        {"no line end", "$PSRF153,1*3D", true},
        {"LF only", "$PSRF153,1*3D\n", true},
        {"lower-case digits", "$PSRF153,1*3d\r\n", true},
        {"wrong digits", "$PSRF153,1*3E\r\n", false},
        {"no star", "$PSRF153,1\r\n", false},
        {"not hex", "$PSRF153,1*3G\r\n", false},
        {"no dollar", "PSRF153,1*3D\r\n", false},
        {"star inside body", "$PS*RF153,1*3D\r\n", false},
        {"empty", "", false},
    };
    for (const auto& r : rows)
        EXPECT_EQ(sentenceChecksumValid(r.line), r.valid) << r.legend;
}

TEST(InputCommand, ParsesEveryCommandTheProgramsSend) {
    struct Row {
        std::string_view line;
        InputCommand expected;
    };
    InputCommand base;
    auto with = [&](auto f) {
        InputCommand c = base;
        f(c);
        return c;
    };
    const Row rows[] = {
        {"$PSRF104,0,0,0,96000,237759,1946,12,4*1D\r\n", with([](auto& c) {
             c.id = CommandId::Reset;
             c.resetConfig = 4;
         })},
        {"$PSRF104,0,0,0,96000,237759,1946,12,8*11\r\n", with([](auto& c) {
             c.id = CommandId::Reset;
             c.resetConfig = 8;
         })},
        {"$PSRF150,0,300,1000,1*10\r\n", with([](auto& c) {
             c.id = CommandId::PowerSave;
             c.on = true;
         })},
        {"$PSRF150,0,1000,1000,0*23\r\n", with([](auto& c) {
             c.id = CommandId::PowerSave;
             c.on = false;
         })},
        {"$PSRF151,01*0F\r\n", with([](auto& c) {
             c.id = CommandId::Waas;
             c.on = true;
         })},
        {"$PSRF151,00*0E\r\n", with([](auto& c) {
             c.id = CommandId::Waas;
             c.on = false;
         })},
        {"$PSRF103,05,00,01,01*20\r\n", with([](auto& c) {
             c.id = CommandId::SetMessageRate;
             c.message = 5;
             c.rate = 1;
         })},
        {"$PSRF103,05,00,00,01*21\r\n", with([](auto& c) {
             c.id = CommandId::SetMessageRate;
             c.message = 5;
             c.rate = 0;
         })},
        {"$PSRF103,00,00,01,01*25\r\n", with([](auto& c) {
             c.id = CommandId::SetMessageRate;
             c.message = 0;
             c.rate = 1;
         })},
        {"$PSRF103,04,01,00,01*21\r\n", with([](auto& c) {
             c.id = CommandId::SetMessageRate;
             c.message = 4;
             c.mode = 1;
         })},
        {"$PSRF153,1*3D\r\n", with([](auto& c) { c.id = CommandId::Status; })},
        {"$PSRF100,1,4800,8,1,0*0E\r\n", with([](auto& c) {
             c.id = CommandId::SetSerialPort;
             c.protocol = 1;
             c.baud = 4800;
         })},
        {"$PSRF100,1,9600,8,1,0*0D\r\n", with([](auto& c) {
             c.id = CommandId::SetSerialPort;
             c.protocol = 1;
             c.baud = 9600;
         })},
        {"$PSRF100,0,4800,8,1,0*0F\r\n", with([](auto& c) {
             c.id = CommandId::SetSerialPort;
             c.protocol = 0;
             c.baud = 4800;
         })},
        {"$PSRF105,1*3E\r\n", with([](auto& c) {
             c.id = CommandId::DevelopmentData;
             c.on = true;
         })},
    };
    for (const auto& r : rows) {
        const auto parsed = parseInputSentence(r.line);
        EXPECT_EQ(parsed.status, InputStatus::Ok) << r.line;
        EXPECT_EQ(parsed.command, r.expected) << r.line;
    }
}

TEST(InputCommand, RefusesWhatAReceiverWouldIgnore) {
    struct Row {
        const char* legend;
        std::string line;
        InputStatus status;
    };
    const auto framed = [](const char* body) { return frameSentence(body); };
    const Row rows[] = {
        {"wrong checksum", "$PSRF151,01*0E\r\n", InputStatus::BadChecksum},
        {"no checksum", "$PSRF151,01\r\n", InputStatus::NotSentence},
        {"garbage", "hello\r\n", InputStatus::NotSentence},
        {"other talker", framed("GPRMC,1,2,3"), InputStatus::Unknown},
        {"unknown PSRF", framed("PSRF199,1"), InputStatus::Unknown},
        {"PSRF without number", framed("PSRFXYZ,1"), InputStatus::Unknown},
        {"rate not a port rate", framed("PSRF100,1,4801,8,1,0"), InputStatus::BadFields},
        {"protocol 2", framed("PSRF100,2,4800,8,1,0"), InputStatus::BadFields},
        {"7 data bits", framed("PSRF100,1,4800,7,1,0"), InputStatus::BadFields},
        {"100 short", framed("PSRF100,1,4800"), InputStatus::BadFields},
        {"103 message 10", framed("PSRF103,10,00,01,01"), InputStatus::BadFields},
        {"103 mode 2", framed("PSRF103,05,02,01,01"), InputStatus::BadFields},
        {"103 rate 256", framed("PSRF103,05,00,256,01"), InputStatus::BadFields},
        {"103 negative rate", framed("PSRF103,05,00,-1,01"), InputStatus::BadFields},
        {"103 empty field", framed("PSRF103,05,,01,01"), InputStatus::BadFields},
        {"104 short", framed("PSRF104,0,0,0,4"), InputStatus::BadFields},
        {"104 config text", framed("PSRF104,0,0,0,96000,237759,1946,12,x"), InputStatus::BadFields},
        {"151 value 2", framed("PSRF151,02"), InputStatus::BadFields},
        {"150 short", framed("PSRF150,1"), InputStatus::BadFields},
        {"too many fields", framed("PSRF153,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1"),
         InputStatus::Unknown},
    };
    for (const auto& r : rows) {
        const auto parsed = parseInputSentence(r.line);
        EXPECT_EQ(parsed.status, r.status) << r.legend;
        EXPECT_EQ(parsed.command, InputCommand{}) << r.legend;
    }
}

namespace {

std::vector<std::uint8_t> bytes(std::string_view s) {
    return {s.begin(), s.end()};
}

// The two packets a receiver gets when WAAS is switched on at 4800 bit/s.
const std::string kWaasOnPacket("\xA0\xA2\x00\x07\x85\x01\x00\x00\x00\x00\x00\x00\x86\xB0\xB3", 15);
const std::string kBackToNmeaPacket =
    std::string("\xA0\xA2\x00\x18\x81\x02", 6) + std::string("\x01\x01", 2) +
    std::string("\x01\x01", 2) + std::string("\x01\x01", 2) + std::string("\x01\x01", 2) +
    std::string("\x01\x01", 2) + std::string("\x01\x01", 2) + std::string("\x01\x01", 2) +
    std::string(6, '\0') + std::string("\x12\xC0\x01\x63\xB0\xB3", 6);

} // namespace

TEST(BinaryPacket, EncodesAndParsesTheTwoInputMessages) {
    const auto waas = bytes(kWaasOnPacket.substr(4, 7));
    EXPECT_EQ(encodeBinaryPacket(waas), kWaasOnPacket);
    const auto dgps = parseBinaryPayload(waas);
    ASSERT_TRUE(dgps);
    EXPECT_EQ(dgps->kind, BinaryCommand::Kind::DgpsSource);
    EXPECT_EQ(dgps->source, 1);

    const auto nmea = bytes(kBackToNmeaPacket.substr(4, 24));
    EXPECT_EQ(encodeBinaryPacket(nmea), kBackToNmeaPacket);
    const auto back = parseBinaryPayload(nmea);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->kind, BinaryCommand::Kind::SwitchToNmea);
    EXPECT_EQ(back->baud, 4800);
    EXPECT_EQ(back->rates, (std::array<int, 6>{1, 1, 1, 1, 1, 1}));

    EXPECT_FALSE(parseBinaryPayload(bytes(kBackToNmeaPacket.substr(4, 23)))) << "short 129";
    EXPECT_FALSE(parseBinaryPayload(bytes("\x86\x01\x00\x00\x00\x00\x00"))) << "other message";
    EXPECT_FALSE(parseBinaryPayload({})) << "empty";
    // The checksum keeps only 15 bits.
    EXPECT_EQ(binaryChecksum(std::vector<std::uint8_t>(200, 0xFF)), (200 * 0xFF) & 0x7FFF);
}

TEST(InputFramer, CutsLinesAndPacketsFromAMixedStream) {
    const std::string stream = "noise\x01$PSRF151,01*0F\r\n" + kWaasOnPacket + "\xA0\xA2 junk" +
                               "$PSRF10$PSRF153,1*3D\r\n" + kBackToNmeaPacket + "$PSRF105,1*3E\n";
    // Fed whole, and one byte at a time: the same events.
    for (std::size_t step : {stream.size(), std::size_t(1), std::size_t(7)}) {
        InputFramer framer;
        std::vector<InputEvent> events;
        for (std::size_t i = 0; i < stream.size(); i += step)
            framer.feed(std::string_view(stream).substr(i, step), events);
        ASSERT_EQ(events.size(), 5u) << "step " << step;
        EXPECT_EQ(events[0].sentence, "$PSRF151,01*0F\r\n");
        EXPECT_EQ(events[1].kind, InputEvent::Kind::Binary);
        EXPECT_EQ(events[1].payload, bytes(kWaasOnPacket.substr(4, 7)));
        EXPECT_EQ(events[2].sentence, "$PSRF153,1*3D\r\n")
            << "a line cut short by a new $ is dropped";
        EXPECT_EQ(events[3].payload.size(), 24u);
        EXPECT_EQ(events[4].sentence, "$PSRF105,1*3E\n");
    }
}

TEST(InputFramer, DropsBrokenPacketsAndOverlongLines) {
    std::string badSum = kWaasOnPacket;
    badSum[12] = '\x87';
    std::string badEnd = kWaasOnPacket;
    badEnd[14] = '\xB4';
    const std::string hugeLength("\xA0\xA2\x7F\xFF", 4);
    const std::string overlong = "$PSRF" + std::string(InputFramer::kMaxLine, '1') + "\r\n";
    InputFramer framer;
    std::vector<InputEvent> events;
    framer.feed(badSum + badEnd + hugeLength + overlong + "$PSRF153,1*3D\r\n", events);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].sentence, "$PSRF153,1*3D\r\n");

    // A line of exactly the limit still passes.
    std::string atLimit = "$" + std::string(InputFramer::kMaxLine - 3, 'A') + "\r\n";
    events.clear();
    framer.feed(atLimit, events);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].sentence.size(), InputFramer::kMaxLine);
}
