#pragma once
// The arithmetic of fitting the window to the screen: the whole factor it is shown at and its
// place inside the screen's available area. platform/screen.h asks Qt for the screen and calls
// these; they need no Qt. They live in runtime/ because, like Round and Format, they belong to the
// desktop layer under the window rather than to the signal or its spectrum, and runtime/ is the
// layer's Qt-free part: the core's tests reach them without a display.
//
// The layout is in pixels, so the window scales by whole factors only: at 2 every pixel is
// doubled, the canvas image pixel for pixel.

// A rectangle of the screen: left, top, width, height.
struct ScreenArea {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// The screen as start-up sees it (platform/screen.h asks Qt for it).
struct ScreenInfo {
    int width = 0;
    int height = 0;
    int dpi = 96;  // logical pixels per inch, horizontally
    // Where windows may go (the screen less its task bars), in the same pixels as width and
    // height; left empty, the whole screen.
    ScreenArea available{};
    int left = 0, top = 0;  // the screen's top-left corner on the desktop
};

// The factor the window is shown at: `asked` rounded to the nearest whole number (halves up, at
// least 1), then lowered while the client area times the factor would not fit the available area
// (both in device pixels). At 1 it stays, fitting or not.
int whole_scale_factor(double asked, int client_width, int client_height, int available_width, int available_height);

// The outer top-left corner of a window of the given outer size held inside the available area:
// moved left and up until its right and bottom edge are inside, then right and down until its
// left and top edge are, so a window larger than the area keeps its title bar and top-left
// control on the screen.
struct WindowPlace {
    int x = 0;
    int y = 0;
    bool operator==(const WindowPlace&) const = default;
};
WindowPlace hold_inside(WindowPlace wanted, int outer_width, int outer_height, const ScreenArea& available);

// The outer top-left corner of a dialog of the given outer size beside a window (its outer
// rectangle) so that it leaves keep_free (the window's signal graph) uncovered: right of the
// window, below it, left of it, above it, then inside the window right of keep_free or below it,
// each held inside the available area; the first of these that covers nothing of keep_free, else
// the one that covers least of it (the first of equals).
WindowPlace place_beside(const ScreenArea& window, int outer_width, int outer_height, const ScreenArea& keep_free,
                         const ScreenArea& available);
