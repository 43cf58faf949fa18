#include "CommandSet.h"

namespace fixscope {

std::optional<std::u16string_view> CommandLine(int message) {
    switch (message) {
    case kMsgColdStart:
        return kColdStartLine;
    case kMsgFactoryReset:
        return kFactoryResetLine;
    case kMsgPowerSaveOn:
        return u"$PSRF150,0,300,1000,1*10";
    case kMsgPowerSaveOff:
        return u"$PSRF150,0,1000,1000,0*23";
    case kMsgWaasOn:
        return u"$PSRF151,01*0F";
    case kMsgWaasOff:
        return u"$PSRF151,00*0E";
    case kMsgVtgOn:
        return u"$PSRF103,05,00,01,01*20";
    case kMsgVtgOff:
        return u"$PSRF103,05,00,00,01*21";
    case kMsgGetStatus:
        return u"$PSRF153,1*3D";
    default:
        return std::nullopt;
    }
}

} // namespace fixscope
