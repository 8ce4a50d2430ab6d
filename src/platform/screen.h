#pragma once
// The screen as start-up sees it, and the user's decimal separator.
#include <optional>

struct ScreenInfo {
    int width = 0;
    int height = 0;
    int dpi = 96;  // logical pixels per inch, horizontally
};

// The primary screen as Qt reports it, unless an override is set (the headless driver's
// "screen" command).
ScreenInfo screen_info();
void set_screen_override(std::optional<ScreenInfo> screen);

// The decimal separator of the user's locale as Qt reports it ("," for LANG=de_DE.UTF-8).
char decimal_separator();
