// The whole factor the window is shown at, and the window's place on the screen.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "runtime/screen_fit.h"

namespace {

// The client area the cases are made for: the window's, 1017 x 714.
constexpr int client_width = 1017;
// With 1017 x 714, factor 2 needs 2034 x 1428 and factor 3 needs 3051 x 2142; the cases around
// those sizes depend on both constants.
constexpr int client_height = 714;

// The asked factor is rounded first, then lowered while the enlarged client area is wider or
// higher than the screen, but not below 1. So 1.5 becomes 2 and falls back to 1 on 1920 x 1080,
// where 2034 columns do not fit.
TEST(ScaleFactor, RoundedThenLoweredUntilTheWindowFits) {
    // The screen sizes are the available areas in device pixels.
    struct Case {
        const char* name;
        double asked;
        int width, height;
        int factor;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // 1.4999999 still gives 2, so the rounding has a small tolerance below the half. The finite
    // 1e300 ends at 6, because 6 x 714 = 4284 fits into 4320 rows and 7 x 714 = 4998 does not,
    // while infinity and NaN count as 1.
    const Case cases[] = {
        {"1 on 1920x1080", 1.0, 1920, 1080, 1},
        {"1.5 on 1920x1080: 2 would not fit", 1.5, 1920, 1080, 1},
        {"1.5 on 3840x2160: up to 2", 1.5, 3840, 2160, 2},
        {"a hair below 1.5 still rounds up", 1.4999999, 3840, 2160, 2},
        {"1.25 on 3840x2160: down to 1", 1.25, 3840, 2160, 1},
        {"1.75 on 3840x2160", 1.75, 3840, 2160, 2},
        {"2 on 1920x1080: lowered to 1", 2.0, 1920, 1080, 1},
        {"2 on 2560x1440", 2.0, 2560, 1440, 2},
        {"2 where a task bar leaves 1400 rows", 2.0, 2560, 1400, 1},
        {"2 on exactly 2034x1428", 2.0, 2034, 1428, 2},
        {"2 one column short", 2.0, 2033, 1428, 1},
        {"2 one row short", 2.0, 2034, 1427, 1},
        {"2.5 on 5120x2880: 3", 2.5, 5120, 2880, 3},
        {"3 on 3840x2160: 3051x2142 fits", 3.0, 3840, 2160, 3},
        {"4 on 3840x2160: lowered to 3", 4.0, 3840, 2160, 3},
        {"8 on 3840x2160: lowered to 3", 8.0, 3840, 2160, 3},
        {"1 on 800x600 stays 1 though it does not fit", 1.0, 800, 600, 1},
        {"2 on 800x600", 2.0, 800, 600, 1},
        {"0.5 counts as 1", 0.5, 3840, 2160, 1},
        {"0 counts as 1", 0.0, 3840, 2160, 1},
        {"a negative factor counts as 1", -2.0, 3840, 2160, 1},
        {"not a number counts as 1", nan, 3840, 2160, 1},
        {"infinity counts as 1", std::numeric_limits<double>::infinity(), 7680, 4320, 1},
        {"a huge factor: as large as fits", 1e300, 7680, 4320, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(whole_scale_factor(c.asked, client_width, client_height, c.width, c.height), c.factor);
    }
}

// The right and bottom edges are held first and the left and top edges win. A wish of 500, 400 on
// 1280 x 1024 becomes 1280 - 1024 = 256 and 1024 - 740 = 284.
TEST(WindowPlace, HeldInsideTheAvailableArea) {
    // The window's outer size is 1024 x 740.
    struct Case {
        const char* name;
        WindowPlace wanted;
        ScreenArea available;
        WindowPlace place;
    };
    // An area is left, top, width, height, and its origin need not be 0. On 1100 x 700 the window
    // is too high, so its top goes to 0 and the bottom runs off the screen, while left 38 stays.
    const Case cases[] = {
        {"centred on 1280x1024 stays", {128, 128}, {0, 0, 1280, 1024}, {128, 128}},
        {"exactly the window's size", {0, 0}, {0, 0, 1024, 740}, {0, 0}},
        {"800x600: top-left corner on the screen", {-112, -84}, {0, 0, 800, 600}, {0, 0}},
        {"a panel at the top", {0, 0}, {0, 28, 1024, 740}, {0, 28}},
        {"a wide panel at the left", {128, 128}, {300, 0, 980, 1024}, {300, 128}},
        {"past the right and bottom edge", {500, 400}, {0, 0, 1280, 1024}, {256, 284}},
        {"too low on a short screen", {38, -34}, {0, 0, 1100, 700}, {38, 0}},
        {"a screen right of another", {2368, 156}, {1920, 0, 1920, 1080}, {2368, 156}},
        {"a screen left of the origin", {-1472, 156}, {-1920, 0, 1920, 1080}, {-1472, 156}},
        {"on another screen: brought onto this one", {448, 156}, {1920, 0, 1920, 1080}, {1920, 156}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(hold_inside(c.wanted, 1024, 740, c.available), c.place);
    }
}

// A dialog of the results beside the window, leaving its graph free: the window's outer rectangle
// is 1024 x 740, the graph 328 x 319 at 206, 27 inside it (frame and title included).
TEST(WindowPlace, DialogsBesideTheWindowLeaveTheGraphFree) {
    struct Case {
        const char* name;
        ScreenArea window, available;
        int width, height;
        WindowPlace place;
    };
    // The sides are tried in the order right, below, left, above, each place held on the screen,
    // and the first that leaves the graph free wins. At 880 = 1280 - 400 the dialog covers part of
    // the window but not the graph, which ends at 128 + 206 + 328 = 662. In the last case no side
    // is free: the right place covers 184 x 319 = 58696 pixels, the one below 244 x 246 = 60024,
    // so the right one is taken.
    const Case cases[] = {
        {"room on the right", {100, 100, 1024, 740}, {0, 0, 2560, 1440}, 400, 500, {1124, 100}},
        {"held on the screen over the window's right part",
         {128, 142, 1024, 740},
         {0, 0, 1280, 1024},
         400,
         500,
         {880, 142}},
        {"too wide for the right: below", {128, 142, 1024, 740}, {0, 0, 1280, 1024}, 900, 300, {128, 724}},
        {"too tall for below: on the left", {1376, 142, 1024, 740}, {0, 0, 2400, 1024}, 600, 900, {776, 124}},
        {"on a panel's screen: above", {200, 500, 1024, 740}, {0, 40, 1300, 1200}, 1100, 420, {200, 80}},
        {"no room: covering least of the graph", {0, 0, 1017, 714}, {0, 0, 800, 800}, 450, 700, {350, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The graph moves with the window, so its rectangle is derived from each case's window
        // corner.
        const ScreenArea graph{c.window.left + 206, c.window.top + 27, 328, 319};
        EXPECT_EQ(place_beside(c.window, c.width, c.height, graph, c.available), c.place);
    }
}

}  // namespace
