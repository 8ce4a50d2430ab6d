#include "runtime/screen_fit.h"

#include <algorithm>
#include <cmath>

int whole_scale_factor(double asked, int client_width, int client_height, int available_width, int available_height) {
    // Anything that is not a factor (zero, negative, not a number) counts as 1; the bound keeps
    // the products below in range. A ratio Qt worked out from a screen's pixels may fall a hair
    // short of a half, which still rounds up.
    int factor = 1;
    if (std::isfinite(asked) && asked > 1) factor = static_cast<int>(std::floor(std::min(asked, 64.0) + 0.5 + 1e-6));
    while (factor > 1 && (static_cast<long long>(client_width) * factor > available_width ||
                          static_cast<long long>(client_height) * factor > available_height))
        --factor;
    return factor;
}

WindowPlace hold_inside(WindowPlace wanted, int outer_width, int outer_height, const ScreenArea& available) {
    const int x = std::min(wanted.x, available.left + available.width - outer_width);
    const int y = std::min(wanted.y, available.top + available.height - outer_height);
    return {std::max(x, available.left), std::max(y, available.top)};
}

WindowPlace place_beside(const ScreenArea& window, int outer_width, int outer_height, const ScreenArea& keep_free,
                         const ScreenArea& available) {
    const int right = window.left + window.width, bottom = window.top + window.height;
    const WindowPlace wanted[] = {
        {right, window.top},
        {window.left, bottom},
        {window.left - outer_width, window.top},
        {window.left, window.top - outer_height},
        {keep_free.left + keep_free.width, window.top},
        {window.left, keep_free.top + keep_free.height},
    };
    // The area of keep_free that a dialog at place covers.
    const auto covered = [&](WindowPlace place) {
        const long long w =
            std::min(place.x + outer_width, keep_free.left + keep_free.width) - std::max(place.x, keep_free.left);
        const long long h =
            std::min(place.y + outer_height, keep_free.top + keep_free.height) - std::max(place.y, keep_free.top);
        return w > 0 && h > 0 ? w * h : 0;
    };
    WindowPlace best{};
    long long least = -1;
    for (const WindowPlace place : wanted) {
        const WindowPlace held = hold_inside(place, outer_width, outer_height, available);
        const long long area = covered(held);
        if (least < 0 || area < least) {
            best = held;
            least = area;
        }
        if (area == 0) break;
    }
    return best;
}
