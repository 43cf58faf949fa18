// Any bytes, framed as the reader frames them, through the checksum test, the
// dispatch and the sentence handlers with headless outlets, and after every
// line the satellite drawer's and the compass tape's draw lists from what the
// handlers reported: no signed overflow (the sanitizer build stops on one), and
// every filled rectangle of the satellite view between its bottom and top.
#include "CompassTape.h"
#include "GPSController.h"
#include "GPSHeadlessOutlets.h"
#include "GPSLineFramer.h"
#include "SatelliteSky.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

constexpr SizeF kView{480, 216};

SizeF measure(const QString& text, const Font&) {
    return SizeF{7.0f * float(text.size()), 15.0f};
}

void checkSky(const DrawList& list) {
    for (const Primitive& p : list) {
        const FillRect* box = std::get_if<FillRect>(&p);
        if (box == nullptr) continue;
        const RectF& r = box->rect;
        if (!std::isfinite(r.x) || !std::isfinite(r.y) || r.height < 0 || r.y < 0 ||
            r.y + r.height > kView.height)
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    GPSHeadlessOutlets view(static_cast<SpeedUnits>(size % 3));
    GPSController controller(view.outlets());
    const SatelliteLabels labels{QStringLiteral("HDOP"), QStringLiteral("HPE"),
                                 QStringLiteral("ALT")};
    GPSLineFramer framer(
        GPSController::kLineTerminator, GPSController::kMaxLineLength,
        [&](std::string&& line, std::uint64_t) {
            controller.handleReceivedLine(std::move(line));
            view.monitor.clear();

            SatelliteTable table;
            for (int i = 0; i < HeadlessSatellites::kSlots; ++i) {
                const HeadlessSatellite& s = view.satellites.records[std::size_t(i)];
                if (Satellite* slot = table.satellite(i))
                    slot->set(s.number, s.elevation, s.degrees, s.strength);
            }
            table.setDop(view.satellites.pDop, view.satellites.hDop, view.satellites.vDop);
            table.setAltitude(view.satellites.altitude);
            table.setMeters(view.satellites.meters);
            checkSky(drawSatelliteSky(table, kView, labels, measure));

            CompassTape tape;
            tape.setRange(view.compass.range);
            tape.setHeading(view.compass.heading);
            (void)tape.draw(RectF{0, 0, 300, 40}, measure);
        });
    framer.feed(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
