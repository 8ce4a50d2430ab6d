#pragma once
// The screen as start-up sees it, the whole factor the window is shown at, the window's place,
// and the user's decimal separator.
//
// The window scales by whole factors only (runtime/screen_fit.h, which works them out and places
// the window without Qt). The factor the desktop asks for (QT_SCALE_FACTOR,
// QT_SCREEN_SCALE_FACTORS or the platform's own from the screen's dots per inch) is rounded to the
// nearest whole number and lowered while the window would not fit the screen. Qt fixes the device
// pixel ratio when the application object is made and keeps some of what it read from the
// environment for the life of the process, so a program that Qt shows at another factor sets
// Qt's environment for the whole one and starts again (restart_at_whole_factor).
#include <optional>
#include <vector>

#include "runtime/screen_fit.h"

// The primary screen as Qt reports it, unless the answers in place of the user give one
// (platform/answers.h: the headless driver's "screen" command).
ScreenInfo screen_info();

// Called once the QApplication exists, with the program's arguments as they were before it took
// Qt's own out: when some screen is not shown at the whole factor for a client area of the given
// size, sets Qt's environment for that factor (use_scale_factor, keeping the logical dots per
// inch Qt reports now) and starts the program again in place, since Qt reads its scaling when the
// application is made. Returns when nothing needs to change, or when the program was already
// started again once (then it goes on at the factor Qt gives).
void restart_at_whole_factor(const std::vector<char*>& args, int client_width, int client_height);

// Sets Qt's environment so that the program's QApplication, made afterwards, shows every screen
// at exactly the whole factor: the platform's own factor off, QT_SCALE_FACTOR the factor, no
// per-screen factors. A dpi keeps the logical dots per inch (and with them the size of fonts
// given in points) as they were at the desktop's own factor; Qt reads that one once per process,
// which is why a change of factor starts the program again.
void use_scale_factor(int factor, std::optional<int> dpi = std::nullopt);

// The decimal separator of the user's locale as Qt reports it ("," for LANG=de_DE.UTF-8).
char decimal_separator();
