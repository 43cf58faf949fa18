#pragma once
// The commands the two programs send that the receiver answers, with the
// answer's exact bytes. A reset answers with the whole start-up text, whose
// later lines carry the time; `answer` holds its fixed first line.
#include <string>

namespace gpssimtest {

inline const std::string kVersionLine = "$Version:GSW3.2.4_3.1.00.12-SDK003P1.00a*0A\r\n";

struct AnsweredCommand {
    const char* legend;
    std::string command;
    std::string answer;
    bool answerIsFirstLine; // the reply begins with `answer` (resets)
};

inline const AnsweredCommand kAnsweredCommands[] = {
    {"WAAS on", "$PSRF151,01*0F\r\n", "$PSRFTXT,WAAS Enable*66\r\n", false},
    {"WAAS off", "$PSRF151,00*0E\r\n", "$PSRFTXT,WAAS Disable*13\r\n", false},
    {"status", "$PSRF153,1*3D\r\n",
     "$PSRFTXT,Version:GSW3.2.4_3.1.00.12-SDK003P1.00a*69\r\n$PSRFTXT,FW Version : "
     "F-GPS-03-0701301*2A\r\n",
     false},
    {"cold start", "$PSRF104,0,0,0,96000,237759,1946,12,4*1D\r\n", kVersionLine, true},
    {"factory reset", "$PSRF104,0,0,0,96000,237759,1946,12,8*11\r\n", kVersionLine, true},
};

} // namespace gpssimtest
