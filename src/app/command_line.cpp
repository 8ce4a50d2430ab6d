/*
 * Sorts the arguments of either program into a request, at most one file and a possible fault,
 * then answers every request but run with a text and an exit status. parse_command_line only sorts
 * and writes nothing; its CommandLine goes to answer_command_line, which picks the text by the
 * request. The Program value goes into both steps: it decides whether Qt's options are accepted
 * and which name and wording the texts carry. Qt options are checked and skipped, not stored.
 */
#include "app/command_line.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace {

const char* name_of(Program program) { return program == Program::window ? "oberton" : "oberton-script"; }

// Qt's own options, which QApplication takes out of argv after this parse; Qt reads each with one
// dash or two.
constexpr std::array<std::string_view, 14> qt_options_with_value = {
    "platform",     "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "qwindowicon",
    "qwindowtitle", "geometry",           "title",         "icon",   "display",         "session",
    "style",        "stylesheet"};
// These stand alone: the argument after one of them is parsed as usual.
constexpr std::array<std::string_view, 6> qt_flags = {"reverse", "widgetcount", "nograb",
                                                      "dograb",  "sync",        "testability"};
// Compared as prefixes, since the value sits in the same argument: "-style=fusion" matches
// "style=" and skips nothing, while "-style" is in the first list and takes the next argument.
constexpr std::array<std::string_view, 3> qt_options_with_equals = {"style=", "stylesheet=", "qmljsdebugger="};

bool contains(const auto& list, std::string_view name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

}  // namespace

// The link /proc/self/exe names the running binary, so the result does not depend on the working
// directory or on PATH. A failed read or a missing README ends in the fallback text, not in an
// exception.
std::string readme_place() {
    std::error_code ec;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const auto readme = program.parent_path() / OBERTON_DOCDIR_FROM_BINDIR / "README.md";
        // Resolves the ".." steps of the joined path, so that the help shows a plain one.
        if (std::filesystem::is_regular_file(readme, ec)) return std::filesystem::weakly_canonical(readme, ec).string();
    }
    return "README.md im Quellverzeichnis von OBERTON";
}

CommandLine parse_command_line(Program program, const std::vector<std::string>& args) {
    CommandLine line;
    // Returns a copy of the line; a file read before the fault stays in it.
    const auto wrong = [&line](Fault fault, const std::string& arg) {
        line.request = Request::usage_error;
        line.fault = fault;
        line.wrong = arg;
        return line;
    };
    bool options_ended = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // An empty argument and a lone "-" are shorter than two characters and so count as files.
        if (options_ended || arg.size() < 2 || arg[0] != '-') {
            if (line.file) return wrong(Fault::second_file, arg);
            line.file = arg;
            continue;
        }
        if (arg == "--") {
            options_ended = true;
        } else if (arg == "--help" || arg == "-h") {
            // Returning here leaves the rest unread: "a --help b" gives help, but "a b --help" has
            // already failed at b.
            line.request = Request::help;
            return line;
        } else if (arg == "--version") {
            line.request = Request::version;
            return line;
        } else if (program == Program::window) {
            // Drops one dash or two, so "-style" and "--style" both become "style".
            const std::string_view name = std::string_view(arg).substr(arg.starts_with("--") ? 2 : 1);
            const bool with_equals = std::any_of(qt_options_with_equals.begin(), qt_options_with_equals.end(),
                                                 [name](std::string_view o) { return name.starts_with(o); });
            if (contains(qt_options_with_value, name)) {
                if (i + 1 == args.size()) return wrong(Fault::missing_value, arg);
                // Without this step "-title --help" would ask for the help, and "-title x a.obt"
                // would report a.obt as a second file.
                ++i;  // the value, whatever it looks like
            } else if (!contains(qt_flags, name) && !with_equals) {
                return wrong(Fault::unknown_option, arg);
            }
        } else {
            return wrong(Fault::unknown_option, arg);
        }
    }
    return line;
}

std::string usage_text(Program program) {
    const std::string name = name_of(program);
    const std::string arguments = program == Program::window ? " [QT-OPTION ...] [DATEI]" : " [DATEI]";
    return "Aufruf: " + name + arguments + "\n        " + name + " --help | --version\n";
}

std::string help_text(Program program) {
    const std::string name = name_of(program);
    std::string text = usage_text(program) + "\n";
    if (program == Program::window) {
        text +=
            "Berechnet die Fourier-Reihe eines periodischen Signals, das durch bis zu 12 Punkte\n"
            "gegeben ist, und zeigt die Koeffizienten als Listen und Balkendiagramme.\n\n"
            "  DATEI        eine Punkttabelle (.obt), die beim Start geöffnet wird\n";
    } else {
        text +=
            "Spielt ein Skript gegen das Fenster von OBERTON, ohne Bildschirm, und schreibt\n"
            "jede Meldung und jede Abfrage als eine JSON-Zeile auf die Standardausgabe.\n\n"
            "  DATEI        das Skript; ohne DATEI die Standardeingabe\n";
    }
    text +=
        "  -h, --help   diese Hilfe zeigen\n"
        "  --version    die Version zeigen\n";
    if (program == Program::window)
        text += "  QT-OPTION    eine Option von Qt, etwa -style fusion oder -platform xcb\n";
    text += "\nMehr in " + readme_place() + " und in \"man " + name + "\".\n";
    return text;
}

std::string version_text(Program program) { return std::string(name_of(program)) + " " + OBERTON_VERSION + "\n"; }

std::string error_text(Program program, const CommandLine& line) {
    const std::string quoted = "\"" + line.wrong + "\"";
    std::string what;
    switch (line.fault) {
    case Fault::unknown_option: what = "unbekannte Option " + quoted; break;
    case Fault::missing_value: what = "der Option " + quoted + " fehlt ihr Wert"; break;
    case Fault::second_file: what = "nur eine DATEI, nicht auch " + quoted; break;
    case Fault::none: break;
    }
    return std::string(name_of(program)) + ": " + what + "\n" + usage_text(program);
}

std::string write_failure_text(Program program, Request request, int error_number, ErrorReason reason) {
    const char* what = request == Request::help ? "die Hilfe" : "die Version";
    std::string text = std::string(name_of(program)) + ": " + what + " konnte nicht geschrieben werden";
    // Number 0 means no known cause, so reason is not called and the text ends after the plain
    // statement.
    if (error_number != 0) text += ": " + reason(error_number);
    return text + "\n";
}

std::optional<int> answer_command_line(Program program, const CommandLine& line, std::ostream& out, std::ostream& err,
                                       ErrorReason reason) {
    switch (line.request) {
    case Request::run: return std::nullopt;
    case Request::help:
    case Request::version: {
        // errno of the failed write, as the stream leaves it; 0 when the stream failed without one.
        errno = 0;
        // The flush makes a failed write show in the stream's state before it is tested; buffered
        // text could otherwise fail after status 0 was returned.
        out << (line.request == Request::help ? help_text(program) : version_text(program)) << std::flush;
        if (out) return 0;
        err << write_failure_text(program, line.request, errno, reason) << std::flush;
        return 2;
    }
    case Request::usage_error: err << error_text(program, line) << std::flush; return 2;
    }
    // Every enumerator returns inside the switch; this covers a value outside the enumeration.
    return 2;
}
