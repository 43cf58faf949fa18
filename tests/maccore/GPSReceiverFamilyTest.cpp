// The receiver's family and version, told by the lines and frames it sends.
#include "GPSReceiverFamily.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string bytes(std::initializer_list<int> list) {
    std::string out;
    for (int b : list)
        out += static_cast<char>(b);
    return out;
}

} // namespace

TEST(ReceiverFamily, RecognisesEachFamilyAndItsVersion) {
    using F = GPSReceiverFamily;
    const struct {
        const char* legend;
        std::vector<std::string> lines;
        std::string expected; // describe() after the lines; "" when nothing was told
    } cases[] = {
        {"u-blox banner then firmware",
         {"$GPTXT,01,01,02,u-blox ag - www.u-blox.com*50\r\n",
          "$GPTXT,01,01,02,HW  UBX-M8030  00080000*7E\r\n",
          "$GPTXT,01,01,02,ROM CORE 3.01 (107888)*35\r\n", "$GPTXT,01,01,02,FWVER=SPG 3.01*58\r\n"},
         "Receiver: u-blox ROM CORE 3.01 (107888)"},
        {"u-blox banner under the GN talker",
         {"$GNTXT,01,01,02,u-blox AG - www.u-blox.com*4E\r\n"},
         "Receiver: u-blox"},
        {"u-blox $PUBX", {"$PUBX,00,081350.00,4717.113210,N*00\r\n"}, "Receiver: u-blox"},
        {"firmware text of another receiver's TXT is no u-blox",
         {"$GPTXT,01,01,02,FWVER=SPG 3.01*58\r\n"},
         ""},
        {"MediaTek start-up and version",
         {"$PMTK011,MTKGPS*08\r\n", "$PMTK010,001*2E\r\n",
          "$PMTK705,AXN_2.31_3339_13101700,5632,PA6H,1.0*6B\r\n"},
         "Receiver: MediaTek AXN_2.31_3339_13101700 (PA6H)"},
        {"Quectel $PQTM version",
         {"$PQTMVERNO,LC29HDANR11A03S_RSA,2022/08/23,10:36:21*2B\r\n"},
         "Receiver: MediaTek LC29HDANR11A03S_RSA"},
        {"SiRF version line",
         {"$Version:GSW3.2.4_3.1.00.12-SDK003P1.00a*0A\r\n"},
         "Receiver: SiRF GSW3.2.4_3.1.00.12-SDK003P1.00a"},
        {"SiRF text", {"$PSRFTXT,WAAS Disable*13\r\n"}, "Receiver: SiRF"},
        {"SiRF status answer",
         {"$PSRFTXT,WAAS Disable*13\r\n", "$PSRFTXT,Version:GSW3.2.4*00\r\n"},
         "Receiver: SiRF GSW3.2.4"},
        {"plain NMEA tells nothing",
         {"$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A\r\n",
          "$GPTXT,01,01,02,ANTSTATUS=OK*3B\r\n"},
         ""},
        {"a later family replaces the first",
         {"$PSRFTXT,x*00\r\n", "$PMTK010,001*2E\r\n"},
         "Receiver: MediaTek"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legend);
        GPSReceiverRecognizer r;
        for (const auto& l : c.lines)
            r.noteLine(l);
        EXPECT_EQ(r.identity().family == F::unknown ? std::string()
                                                    : GPSReceiverRecognizer::describe(r.identity()),
                  c.expected);
    }
}

TEST(ReceiverFamily, TellsOnlyWhatIsNew) {
    GPSReceiverRecognizer r;
    EXPECT_FALSE(r.noteLine("$GPGGA,1*00\r\n"));
    const auto first = r.noteLine("$PMTK011,MTKGPS*08\r\n");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->family, GPSReceiverFamily::mediatek);
    EXPECT_FALSE(r.noteLine("$PMTK010,001*2E\r\n")) << "the same family again";
    EXPECT_TRUE(r.noteLine("$PMTK705,AXN_2.31,5632,PA6H,1.0*00\r\n")) << "its version";
    EXPECT_FALSE(r.noteLine("$PMTK705,AXN_9,5632,PA6H,1.0*00\r\n")) << "the first version stays";
}

TEST(ReceiverFamily, UbxFramesNameUblox) {
    GPSReceiverRecognizer r;
    EXPECT_FALSE(r.noteFrame(bytes({0xA0, 0xA2, 0x00, 0x01, 0x29, 0x00, 0x29, 0xB0, 0xB3})))
        << "SiRF binary names no family";
    ASSERT_TRUE(r.noteFrame(bytes({0xB5, 0x62, 0x01, 0x07, 0x00, 0x00, 0x08, 0x19})));
    EXPECT_EQ(r.identity().family, GPSReceiverFamily::ublox);
    std::string monVer = bytes({0xB5, 0x62, 0x0A, 0x04, 40, 0});
    monVer += std::string("ROM CORE 3.01 (107888)") + std::string(8, '\0') + "00080000" +
              std::string(2, '\0') + bytes({0, 0});
    ASSERT_TRUE(r.noteFrame(monVer));
    EXPECT_EQ(GPSReceiverRecognizer::describe(r.identity()),
              "Receiver: u-blox ROM CORE 3.01 (107888)");
}
