#include "LinkSession.h"

#include "FakeWindow.h"
#include "FixedText.h"
#include "LineCollector.h"
#include "PtyPair.h"

#include <gtest/gtest.h>

using namespace fixscope;
using namespace std::chrono_literals;
using fixtest::FakeWindow;
using fixtest::LineCollector;
using fixtest::PtyPair;
using fixtest::U16;

namespace {

class CommandTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(pty.ok());
        ASSERT_TRUE(session.OpenLink(U16(pty.slavePath()), 2));
        pty.receiveUntil("\n", 2s); // the cold start of the open
    }
    // What the receiver gets after one command, and the log text it left.
    std::string Run(int message) {
        window.log.clear();
        session.HandleCommand(message);
        return pty.receiveUntil("\n", 2s);
    }

    PtyPair pty;
    FakeWindow window;
    LineCollector lines;
    CLinkSession session{window, lines};
};

TEST_F(CommandTest, EachCommandAcknowledgedThenWrittenByteForByte) {
    struct Row {
        int message;
        const char* wire;
    };
    const Row rows[] = {
        {kMsgColdStart, "$PSRF104,0,0,0,96000,237759,1946,12,4*1D\r\n"},
        {kMsgFactoryReset, "$PSRF104,0,0,0,96000,237759,1946,12,8*11\r\n"},
        {kMsgPowerSaveOn, "$PSRF150,0,300,1000,1*10\r\n"},
        {kMsgPowerSaveOff, "$PSRF150,0,1000,1000,0*23\r\n"},
        {kMsgWaasOn, "$PSRF151,01*0F\r\n"},
        {kMsgWaasOff, "$PSRF151,00*0E\r\n"},
        {kMsgVtgOn, "$PSRF103,05,00,01,01*20\r\n"},
        {kMsgVtgOff, "$PSRF103,05,00,00,01*21\r\n"},
        {kMsgGetStatus, "$PSRF153,1*3D\r\n"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.message);
        EXPECT_EQ(Run(r.message), r.wire);
        EXPECT_EQ(window.LogText(), u"$PSRF\r\n...OK\r\n");
    }
}

TEST_F(CommandTest, ColdStartAndFactoryResetStartANewMeasurement) {
    for (const int message : {kMsgColdStart, kMsgFactoryReset}) {
        SCOPED_TRACE(message);
        window.title.clear();
        session.ClearDisplay();
        const std::u16string first =
            u"$GPRMC,123519,A,4807.0381,N,01131.0000,E,022.4,084.4,230311,003.1,W*66\r\n";
        session.DecodeLine(first.c_str()); // starts the clock
        session.DecodeLine(first.c_str());
        ASSERT_NE(TextOf(session.State().speedText), u"");
        Run(message);
        EXPECT_EQ(window.title, u"Fixscope");
        EXPECT_EQ(TextOf(session.State().speedText), u"") << "status panel blank";
        EXPECT_EQ(session.State().startTick, 0u);
        EXPECT_FALSE(session.State().fixReached);
    }
}

TEST_F(CommandTest, FreeTextSentAfterItsAcknowledgement) {
    window.fields[IDC_SEND_TEXT] = u"PSRF test";
    EXPECT_EQ(Run(kMsgSendText), "PSRF test\r\n");
    EXPECT_EQ(window.LogText(), u"Send Message\r\n...OK\r\n");
    window.fields[IDC_SEND_TEXT] = std::u16string(253, u'x');
    EXPECT_EQ(Run(kMsgSendText), std::string(253, 'x') + "\r\n");
}

TEST_F(CommandTest, FreeTextTooLongIsRefusedVisibly) {
    window.fields[IDC_SEND_TEXT] = std::u16string(254, u'x');
    window.log.clear();
    EXPECT_EQ(session.HandleCommand(kMsgSendText), 0);
    EXPECT_EQ(pty.receiveFor(300ms), "");
    EXPECT_NE(window.LogText().find(u"not sent"), std::u16string::npos);
}

TEST_F(CommandTest, AutoSendPeriodAndOffset) {
    struct Row {
        const char16_t* period;
        bool runs;
        std::uint32_t ms;
    };
    const Row rows[] = {{u"5", true, 5000},
                        {u"0", false, 0},
                        {u"", false, 0},
                        {u"abc", false, 0},
                        {u"-3", false, 0}};
    for (const auto& r : rows) {
        SCOPED_TRACE(ToUtf8(r.period));
        window.timers.clear();
        window.checks[IDC_AUTO] = true;
        window.fields[IDC_AUTO_PERIOD] = r.period;
        window.fields[IDC_SIGNAL_OFFSET] = u"7";
        EXPECT_EQ(session.HandleCommand(kMsgAutoSendOn), 0);
        EXPECT_EQ(window.timers.count(kAutoSendTimer), r.runs ? 1u : 0u);
        if (r.runs) {
            EXPECT_EQ(window.timers[kAutoSendTimer], r.ms);
        }
        EXPECT_EQ(window.checks[IDC_AUTO], r.runs);
        EXPECT_EQ(session.SignalOffset(), 7);
    }
    // Each expiry of the timer sends the field's text with its acknowledgement.
    window.fields[IDC_SEND_TEXT] = u"PSRF test";
    window.log.clear();
    session.OnTimer(kAutoSendTimer);
    EXPECT_EQ(pty.receiveUntil("\n", 2s), "PSRF test\r\n");
    EXPECT_EQ(window.LogText(), u"Send Message\r\n...OK\r\n");
    window.fields[IDC_AUTO_PERIOD] = u"5";
    session.HandleCommand(kMsgAutoSendOn);
    session.HandleCommand(kMsgAutoSendOff);
    EXPECT_EQ(window.timers.count(kAutoSendTimer), 0u);
}

TEST_F(CommandTest, CommandsOnAClosedLinkAreAcknowledgedAndGoNowhere) {
    session.CloseLink();
    window.log.clear();
    EXPECT_EQ(session.HandleCommand(kMsgWaasOn), 1);
    EXPECT_EQ(window.LogText(), u"$PSRF\r\n...OK\r\n");
    EXPECT_EQ(pty.receiveFor(200ms), "");
}

} // namespace
