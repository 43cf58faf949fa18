// Replay bursting, fault injection and the command line.
#include "FaultInjector.h"
#include "NmeaCheck.h"
#include "Options.h"
#include "ReplayBurster.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using namespace gpssim;

TEST(ReplayBurster, SplitsAtEachNewSecond) {
    const std::string capture = "$GPGGA,120000.00,x*00\r\n$GPGSV,1\r\n$GPRMC,120000.00,A*00\r\n"
                                "$GPGGA,120001.00,x*00\n\x01garbage\n$GPGLL,1,N,2,E,120001,A*00\n"
                                "$GPGGA,120002.000,x*00\r\n$GPVTG,partial";
    const auto bursts = ReplayBurster::split(capture);
    ASSERT_EQ(bursts.size(), 3u);
    EXPECT_EQ(bursts[0],
              (Burst{"$GPGGA,120000.00,x*00\r\n", "$GPGSV,1\r\n", "$GPRMC,120000.00,A*00\r\n"}));
    EXPECT_EQ(bursts[1],
              (Burst{"$GPGGA,120001.00,x*00\n", "\x01garbage\n", "$GPGLL,1,N,2,E,120001,A*00\n"}));
    EXPECT_EQ(bursts[2], (Burst{"$GPGGA,120002.000,x*00\r\n", "$GPVTG,partial"}));
    std::string joined;
    for (const auto& b : bursts)
        for (const auto& l : b)
            joined += l;
    EXPECT_EQ(joined, capture) << "replay keeps every byte";
}

TEST(ReplayBurster, WithoutTimesSplitsAtRmcAndCapsLongBursts) {
    const auto bursts = ReplayBurster::split("$GPRMC,,V\n$GPGSV,1\n$GPRMC,,V\n$GPGSA\n");
    ASSERT_EQ(bursts.size(), 2u);
    EXPECT_EQ(bursts[1], (Burst{"$GPRMC,,V\n", "$GPGSA\n"}));

    std::string many;
    for (std::size_t i = 0; i < ReplayBurster::kMaxBurstLines * 2 + 1; ++i)
        many += "$GPGSV,1\n";
    EXPECT_EQ(ReplayBurster::split(many).size(), 3u);

    struct Row {
        std::string_view line;
        std::string_view second;
    };
    const Row rows[] = {{"$GPRMC,123519,A", "123519"},
                        {"$GNGGA,123519.5,", "123519"},
                        {"$GPGLL,4916.45,N,12311.12,W,225444,A", "225444"},
                        {"$GPGSV,3,1,11", ""},
                        {"$GPRMC,,V", ""},
                        {"$GPRMC,12a519", ""},
                        {"xx$GPZDA,201530.00,04", "201530"}};
    for (const auto& r : rows)
        EXPECT_EQ(ReplayBurster::secondOf(r.line), r.second) << r.line;
}

TEST(ReplayBurster, RealSirfCaptureGivesOneRmcPerBurst) {
    std::ifstream in(std::string(FIX_CORPUS_DIR) + "/bu353s4.pgl", std::ios::binary);
    ASSERT_TRUE(in) << "no capture bu353s4.pgl in " << FIX_CORPUS_DIR;
    const std::string capture((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
    const auto bursts = ReplayBurster::split(capture);
    ASSERT_GT(bursts.size(), 5u);
    std::size_t rmc = 0;
    for (const auto& b : bursts) {
        std::size_t inBurst = 0;
        for (const auto& l : b)
            inBurst += l.find("$GPRMC") != std::string::npos;
        EXPECT_LE(inBurst, 1u);
        rmc += inBurst;
    }
    EXPECT_GE(rmc + 2, bursts.size()) << "nearly every second has its RMC";
}

TEST(FaultInjector, InjectedFaultsStrikeTheNextBurstOnce) {
    const Burst burst{"$GPGGA,1*4B\r\n", "$GPRMC,2*55\r\n"};
    ASSERT_TRUE(gpssimtest::wellFormed(burst[0]));
    FaultInjector faults;
    EXPECT_EQ(faults.apply(burst),
              (std::vector<OutputChunk>{{"$GPGGA,1*4B\r\n$GPRMC,2*55\r\n", 0}}));

    faults.injectOnce(Fault::BadChecksum);
    auto chunks = faults.apply(burst);
    ASSERT_EQ(chunks.size(), 1u);
    EXPECT_EQ(chunks[0].bytes.substr(0, 9), "$GPGGA,1*");
    EXPECT_FALSE(gpssimtest::wellFormed(chunks[0].bytes.substr(0, 13)));
    EXPECT_EQ(chunks[0].bytes.substr(13), burst[1]);

    faults.injectOnce(Fault::Pause);
    chunks = faults.apply(burst);
    ASSERT_EQ(chunks.size(), 2u);
    EXPECT_EQ(chunks[0].bytes, "$GPGGA");
    EXPECT_EQ(chunks[1], (OutputChunk{",1*4B\r\n$GPRMC,2*55\r\n", FaultInjector::kPauseMs}));

    faults.injectOnce(Fault::LongLine);
    chunks = faults.apply(burst);
    ASSERT_EQ(chunks.size(), 1u);
    const auto lines = gpssimtest::linesOf(chunks[0].bytes);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_GE(lines[0].size(), 511u);
    EXPECT_TRUE(gpssimtest::wellFormed(lines[0])) << "long, but a sentence";

    faults.injectOnce(Fault::Noise);
    chunks = faults.apply(burst);
    ASSERT_EQ(chunks.size(), 1u);
    const auto dollar = chunks[0].bytes.find('$');
    EXPECT_GE(dollar, 1u);
    EXPECT_LE(dollar, 8u);
    EXPECT_EQ(chunks[0].bytes.substr(dollar), burst[0] + burst[1]);

    EXPECT_EQ(faults.apply(burst).size(), 1u) << "once means once";
    EXPECT_EQ(faults.apply(burst)[0].bytes, burst[0] + burst[1]);
}

TEST(FaultInjector, ContinuousFaultsComeNowAndThen) {
    Burst burst;
    for (int i = 0; i < 10; ++i)
        burst.push_back("$GPGSV,1*48\r\n");
    FaultInjector faults(7);
    faults.continuous.badChecksum = true;
    faults.continuous.pause = true;
    std::string clean;
    for (const auto& l : burst)
        clean += l;
    int wrongBursts = 0, pausedBursts = 0;
    for (int i = 0; i < 200; ++i) {
        const auto chunks = faults.apply(burst);
        pausedBursts += chunks.size() > 1;
        std::string all;
        for (const auto& c : chunks)
            all += c.bytes;
        EXPECT_EQ(all.size(), clean.size()) << "faults of these kinds add no bytes";
        wrongBursts += all != clean;
    }
    EXPECT_GT(wrongBursts, 10);
    EXPECT_LT(wrongBursts, 100);
    EXPECT_GT(pausedBursts, 20);
    EXPECT_LT(pausedBursts, 120);
}

TEST(Options, ParsesTheCommandLine) {
    const auto r = parseOptions({"--speed",
                                 "10",
                                 "--ttff",
                                 "3",
                                 "--rate",
                                 "9600",
                                 "--link",
                                 "/tmp/gps",
                                 "--control",
                                 "--utc",
                                 "2011-03-23T12:35:19",
                                 "--noise",
                                 "--once",
                                 "--replay",
                                 "a.pgl",
                                 "--record-input",
                                 "in.bin",
                                 "--record-output",
                                 "out.bin",
                                 "--seed",
                                 "9"});
    ASSERT_TRUE(r.options) << r.error;
    const Options& o = *r.options;
    EXPECT_EQ(o.speed, 10.0);
    EXPECT_EQ(o.ttffSeconds, 3);
    EXPECT_EQ(o.baud, 9600);
    EXPECT_EQ(o.link, "/tmp/gps");
    EXPECT_TRUE(o.control);
    EXPECT_EQ(o.utc, 1300883719);
    EXPECT_TRUE(o.faults.noise);
    EXPECT_FALSE(o.faults.pause);
    EXPECT_FALSE(o.replayLoop);
    EXPECT_EQ(o.replayFile, "a.pgl");
    EXPECT_EQ(o.recordInput, "in.bin");
    EXPECT_EQ(o.recordOutput, "out.bin");
    EXPECT_EQ(o.seed, 9u);

    EXPECT_TRUE(parseOptions({"--help"}).help);
    const auto defaults = parseOptions({});
    ASSERT_TRUE(defaults.options);
    EXPECT_EQ(defaults.options->baud, 4800);
    EXPECT_FALSE(defaults.options->control);

    const std::vector<std::vector<std::string_view>> bad{{"--speed"},
                                                         {"--speed", "0"},
                                                         {"--speed", "-1"},
                                                         {"--speed", "fast"},
                                                         {"--rate", "4801"},
                                                         {"--ttff", "-1"},
                                                         {"--utc", "2011-02-31T00:00:00"},
                                                         {"--utc", "yesterday"},
                                                         {"--link", ""},
                                                         {"--bogus"}};
    for (const auto& args : bad) {
        const auto b = parseOptions(args);
        EXPECT_FALSE(b.options) << args[0] << " " << (args.size() > 1 ? args[1] : "");
        EXPECT_FALSE(b.error.empty());
    }
}
