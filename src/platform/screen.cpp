/*
 * Reads the primary screen and the locale through Qt, and brings the process to a whole scale
 * factor. restart_at_whole_factor compares the result of whole_scale_factor with the ratio of
 * every screen; on a mismatch it writes the environment through use_scale_factor and replaces the
 * process with execv. The environment carries the factor and the restart mark across, so both must
 * be set before that call.
 */
#include "platform/screen.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLocale>
#include <QScreen>

#include <unistd.h>

#include "platform/answers.h"

ScreenInfo screen_info() {
    if (const UserAnswers* answers = user_answers(); answers != nullptr && answers->screen) {
        ScreenInfo info = *answers->screen;
        // An answer without a usable available area counts the whole screen as available.
        if (info.available.width <= 0 || info.available.height <= 0)
            info.available = ScreenArea{info.left, info.top, info.width, info.height};
        return info;
    }
    ScreenInfo info;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        info.width = screen->size().width();
        info.height = screen->size().height();
        // Adding 0.5 before the cast rounds to nearest: 95.6 becomes 96.1, then 96.
        info.dpi = static_cast<int>(screen->logicalDotsPerInchX() + 0.5);
        const QRect area = screen->availableGeometry();
        info.available = ScreenArea{area.left(), area.top(), area.width(), area.height()};
        info.left = screen->geometry().left();
        info.top = screen->geometry().top();
    }
    return info;
}

void restart_at_whole_factor(const std::vector<char*>& args, int client_width, int client_height) {
    // Set in the program started again, so that it never starts a third time.
    static const char* const restarted = "OBERTON_WHOLE_FACTOR";
    if (qEnvironmentVariableIsSet(restarted)) return;
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (primary == nullptr) return;
    // Qt's logical pixels times the device pixel ratio are the screen's own pixels.
    const double asked = primary->devicePixelRatio();
    const QRect area = primary->availableGeometry();
    const int factor =
        whole_scale_factor(asked, client_width, client_height, static_cast<int>(std::lround(area.width() * asked)),
                           static_cast<int>(std::lround(area.height() * asked)));
    bool whole = true;
    // One differing screen is enough: with factor 2, ratios of 2.0 and 1.5 leave whole false.
    for (const QScreen* screen : QGuiApplication::screens()) whole = whole && screen->devicePixelRatio() == factor;
    if (whole) return;

    use_scale_factor(factor, static_cast<int>(std::lround(primary->logicalDotsPerInchX())));
    qputenv(restarted, QByteArray::number(factor));
    std::vector<char*> argv(args);
    // execv finds the end of the arguments by a null pointer, added only if args lacks one.
    if (argv.empty() || argv.back() != nullptr) argv.push_back(nullptr);
    const QByteArray program = QCoreApplication::applicationFilePath().toLocal8Bit();
    execv(program.constData(), argv.data());
    // Only when the program cannot be started again: on at the factor Qt gives.
}

void use_scale_factor(int factor, std::optional<int> dpi) {
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    // A factor of zero or less is written as 1.
    qputenv("QT_SCALE_FACTOR", QByteArray::number(std::max(1, factor)));
    qunsetenv("QT_SCREEN_SCALE_FACTORS");
    if (dpi && *dpi > 0) qputenv("QT_FONT_DPI", QByteArray::number(*dpi));
}

char decimal_separator() {
    const QString point = QLocale::system().decimalPoint();
    // The result must fit one char, so a separator outside ASCII, such as U+066B, falls back to
    // the point.
    if (point.size() == 1 && point.at(0).unicode() < 128) return static_cast<char>(point.at(0).unicode());
    return '.';
}
