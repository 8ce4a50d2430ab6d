#include "platform/screen.h"

#include <QGuiApplication>
#include <QLocale>
#include <QScreen>

namespace {
std::optional<ScreenInfo> screen_override;
}

void set_screen_override(std::optional<ScreenInfo> screen) { screen_override = screen; }

ScreenInfo screen_info()
{
    if (screen_override) return *screen_override;
    ScreenInfo info;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        info.width = screen->size().width();
        info.height = screen->size().height();
        info.dpi = static_cast<int>(screen->logicalDotsPerInchX() + 0.5);
    }
    return info;
}

char decimal_separator()
{
    const QString point = QLocale::system().decimalPoint();
    if (point.size() == 1 && point.at(0).unicode() < 128) return static_cast<char>(point.at(0).unicode());
    return '.';
}
