#include "ReadingOrder.h"

#include <algorithm>
#include <numeric>

namespace fixui {

std::vector<std::size_t> ReadingOrder(std::span<const RECT> places) {
    std::vector<std::size_t> byTop(places.size());
    std::iota(byTop.begin(), byTop.end(), std::size_t{0});
    std::stable_sort(byTop.begin(), byTop.end(),
                     [&](std::size_t a, std::size_t b) { return places[a].top < places[b].top; });

    // Rows: the first control of a row (the topmost) sets its band; each next
    // control whose centre lies in the band joins it.
    std::vector<int> row(places.size(), 0);
    int rows = 0;
    RECT band{};
    for (std::size_t k = 0; k < byTop.size(); ++k) {
        const RECT& r = places[byTop[k]];
        const int centre = (r.top + r.bottom) / 2;
        if (k == 0 || centre < band.top || centre >= std::max(band.bottom, band.top + 1)) {
            ++rows;
            band = r;
        }
        row[byTop[k]] = rows;
    }

    std::vector<std::size_t> order(byTop);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (row[a] != row[b]) return row[a] < row[b];
        return places[a].left < places[b].left;
    });
    return order;
}

} // namespace fixui
