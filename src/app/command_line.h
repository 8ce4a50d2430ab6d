#pragma once
// The command line of oberton and oberton-script, read before Qt starts, so that --help,
// --version and a wrong option are answered without a display: the request, the one file named
// (a point table for oberton, a script for oberton-script), or what is wrong with the line.
//
//   oberton [QT-OPTIONS] [FILE]     Qt's own options (-style fusion, -platform xcb, ...) pass
//                                   through to QApplication, which takes them out of argv
//   oberton-script [FILE]
//   both: -h, --help, --version; "--" ends the options, so a file may start with "-"
//
// It lives in app/ because it is part of starting the window, which oberton-script starts too
// (main() in desk/main.cpp and in script/main.cpp call it): it names the programs, their version
// and their installed README, and knows which of the arguments are Qt's own options for
// QApplication. None of that is the calculation's, so it stays out of the core; it needs no Qt
// itself, so it builds as a library of its own (oberton_command_line) that both programs call
// before Qt starts.
#include <optional>
#include <ostream>
#include <string>
#include <vector>

enum class Program { window, script };

enum class Request {
    run,          // start, with file if one was named
    help,         // --help or -h: the help on standard output, status 0 (2 when it cannot be written)
    version,      // --version: the program's name and version on standard output, status 0 (2 when
                  // it cannot be written)
    usage_error,  // an unknown option or a second file: what is wrong and the usage on standard
                  // error, status 2
};

// What is wrong with a line of Request::usage_error.
enum class Fault {
    none,
    unknown_option,  // an option neither program nor Qt knows
    missing_value,   // a Qt option that takes a value, last on the line
    second_file,     // a second argument that is not an option
};

struct CommandLine {
    Request request = Request::run;
    std::optional<std::string> file;  // the one argument that is not an option
    Fault fault = Fault::none;
    std::string wrong;  // the argument that is wrong
};

// args: argv[1] ... argv[argc - 1]. The first --help or --version decides; an error before it wins.
CommandLine parse_command_line(Program program, const std::vector<std::string>& args);

// The texts, in German like the window.
std::string usage_text(Program program);    // "Aufruf: ..." lines
std::string help_text(Program program);     // usage, what the program does, the options, the README
std::string version_text(Program program);  // "oberton 8.1"
std::string error_text(Program program, const CommandLine& line);  // "oberton: ..." and the usage

// Where the README is: beside the installed program (bin/../share/doc/oberton), else in the
// source tree the program was built from (oberton-analyze names it too).
std::string readme_place();

// The reason of a system error in German words (error_reason of model/file_access.h in the
// programs; this library does without the core).
using ErrorReason = std::string (*)(int error_number);

// What is said when help or version could not be written: "oberton: die Hilfe konnte nicht
// geschrieben werden: " and the reason (without one when error_number is 0).
std::string write_failure_text(Program program, Request request, int error_number, ErrorReason reason);

// Answers help, version and a wrong line on out and err; returns the exit status when the program
// ends here, nothing when it runs. Help or version that cannot be written (a full disk, a closed
// output) is said on err with the reason of errno, status 2.
std::optional<int> answer_command_line(Program program, const CommandLine& line, std::ostream& out, std::ostream& err,
                                       ErrorReason reason);
