// The command line of both programs: which request a line makes, the file it names, and what is
// wrong with it; help and version that cannot be written. The real programs' answers (texts,
// streams, exit status) are checked on the installed programs by scripts/package_check.sh, and
// here what they do when their output cannot be written.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_line.h"

namespace {

struct Case {
    const char* name;
    Program program;
    std::vector<std::string> args;
    Request request;
    std::optional<std::string> file;
    Fault fault;
    std::string wrong;
};

constexpr Program window = Program::window;
constexpr Program script = Program::script;
constexpr Request run = Request::run;
constexpr Request help = Request::help;
constexpr Request version = Request::version;
constexpr Request error = Request::usage_error;
constexpr Fault none = Fault::none;

// A reason that shows which error number it was given.
std::string numbered_reason(int error_number) { return "Grund " + std::to_string(error_number); }

TEST(CommandLine, RequestFileAndFault) {
    const std::optional<std::string> no_file;
    const Case cases[] = {
        {"nothing", window, {}, run, no_file, none, ""},
        {"a table", window, {"table.obt"}, run, "table.obt", none, ""},
        {"a script", script, {"run.txt"}, run, "run.txt", none, ""},
        {"an empty name is a name", script, {""}, run, "", none, ""},
        {"a lone dash is a name", window, {"-"}, run, "-", none, ""},
        {"after -- a dash starts a name", window, {"--", "-table.obt"}, run, "-table.obt", none, ""},
        {"after -- --help is a name", script, {"--", "--help"}, run, "--help", none, ""},
        // Qt's own options pass to QApplication, their values with them.
        {"Qt option and its value before the table",
         window,
         {"-style", "fusion", "table.obt"},
         run,
         "table.obt",
         none,
         ""},
        {"Qt option with two dashes", window, {"--platform", "xcb"}, run, no_file, none, ""},
        {"Qt option with =, and a flag", window, {"-style=fusion", "-reverse"}, run, no_file, none, ""},
        {"a Qt option's value may start with a dash",
         window,
         {"-qwindowtitle", "-x-", "t.obt"},
         run,
         "t.obt",
         none,
         ""},
        {"--help", window, {"--help"}, help, no_file, none, ""},
        {"-h", script, {"-h"}, help, no_file, none, ""},
        {"--version", script, {"--version"}, version, no_file, none, ""},
        {"--version after a table", window, {"table.obt", "--version"}, version, "table.obt", none, ""},
        {"the first request decides", window, {"--help", "--bogus"}, help, no_file, none, ""},
        {"an error before a request wins",
         window,
         {"--bogus", "--help"},
         error,
         no_file,
         Fault::unknown_option,
         "--bogus"},
        {"no abbreviations", window, {"--versio"}, error, no_file, Fault::unknown_option, "--versio"},
        {"no -v", script, {"-v"}, error, no_file, Fault::unknown_option, "-v"},
        {"the driver takes no Qt option",
         script,
         {"-style", "fusion"},
         error,
         no_file,
         Fault::unknown_option,
         "-style"},
        {"a Qt option without its value",
         window,
         {"table.obt", "-style"},
         error,
         "table.obt",
         Fault::missing_value,
         "-style"},
        {"two tables", window, {"a.obt", "b.obt"}, error, "a.obt", Fault::second_file, "b.obt"},
        {"two scripts, the second after --",
         script,
         {"a.txt", "--", "-b.txt"},
         error,
         "a.txt",
         Fault::second_file,
         "-b.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CommandLine line = parse_command_line(c.program, c.args);
        EXPECT_EQ(line.request, c.request);
        EXPECT_EQ(line.file, c.file);
        EXPECT_EQ(line.fault, c.fault);
        EXPECT_EQ(line.wrong, c.wrong);
    }
}

// Help, version and a wrong line end the program at once with their status; a good line runs it
// and prints nothing.
TEST(CommandLine, AnswerEndsOrRuns) {
    struct Answer {
        const char* name;
        std::vector<std::string> args;
        std::optional<int> status;
        bool out, err;  // whether anything went to standard output and standard error
    };
    const Answer cases[] = {
        {"run", {"table.obt"}, std::nullopt, false, false},
        {"help", {"--help"}, 0, true, false},
        {"version", {"--version"}, 0, true, false},
        {"error", {"--bogus"}, 2, false, true},
    };
    for (const Answer& c : cases) {
        SCOPED_TRACE(c.name);
        std::ostringstream out, err;
        EXPECT_EQ(answer_command_line(window, parse_command_line(window, c.args), out, err, numbered_reason), c.status);
        EXPECT_EQ(!out.str().empty(), c.out);
        EXPECT_EQ(!err.str().empty(), c.err);
    }
}

// Help or version that cannot be written is not answered: standard error says so with the reason
// of the failed write, and the status is 2, as for a wrong line.
TEST(CommandLine, HelpOrVersionThatCannotBeWrittenIsStatus2) {
    struct Failure {
        const char* name;
        Program program;
        const char* request;
        std::string error;
    };
    const std::string full = numbered_reason(ENOSPC);
    const Failure cases[] = {
        {"help", window, "--help", "oberton: die Hilfe konnte nicht geschrieben werden: " + full + "\n"},
        {"version", script, "--version", "oberton-script: die Version konnte nicht geschrieben werden: " + full + "\n"},
    };
    for (const Failure& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream out("/dev/full");
        ASSERT_TRUE(out.is_open());
        std::ostringstream err;
        EXPECT_EQ(answer_command_line(c.program, parse_command_line(c.program, {c.request}), out, err, numbered_reason),
                  2);
        EXPECT_EQ(err.str(), c.error);
    }
    // A stream that failed without an error of the system has no reason to give.
    EXPECT_EQ(write_failure_text(script, help, 0, numbered_reason),
              "oberton-script: die Hilfe konnte nicht geschrieben werden\n");
}

// Both programs, their standard output a full device or closed: the German reason on standard
// error, status 2.
TEST(CommandLine, TheProgramsSayTheirOutputCouldNotBeWritten) {
    struct Run {
        const char* program;
        const char* arguments;  // shell text
        const char* error;
    };
    const Run cases[] = {
        {OBERTON_BINARY, "--help >/dev/full",
         "oberton: die Hilfe konnte nicht geschrieben werden: Kein Platz mehr auf dem Datenträger\n"},
        {OBERTON_SCRIPT_BINARY, "--version >/dev/full",
         "oberton-script: die Version konnte nicht geschrieben werden: Kein Platz mehr auf dem Datenträger\n"},
        {OBERTON_SCRIPT_BINARY, "-h >&-",
         "oberton-script: die Hilfe konnte nicht geschrieben werden: Die Datei ist nicht geöffnet\n"},
    };
    for (const Run& c : cases) {
        SCOPED_TRACE(std::string(c.program) + " " + c.arguments);
        char folder[] = "/tmp/oberton-command-line-XXXXXX";
        ASSERT_NE(::mkdtemp(folder), nullptr);
        const std::string err = std::string(folder) + "/err";
        const std::string command = std::string(c.program) + " " + c.arguments + " 2>" + err;
        const int result = std::system(command.c_str());
        std::ifstream in(err);
        const std::string said{std::istreambuf_iterator<char>(in), {}};
        ::unlink(err.c_str());
        ::rmdir(folder);
        ASSERT_TRUE(WIFEXITED(result));
        EXPECT_EQ(WEXITSTATUS(result), 2);
        EXPECT_EQ(said, c.error);
    }
}

}  // namespace
