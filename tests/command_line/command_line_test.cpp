// The command line of both programs: which request a line makes, the file it names, and what is
// wrong with it. The real programs' answers (texts, streams, exit status) are checked on the
// installed programs by scripts/package_check.sh.
#include <gtest/gtest.h>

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
        EXPECT_EQ(answer_command_line(window, parse_command_line(window, c.args), out, err), c.status);
        EXPECT_EQ(!out.str().empty(), c.out);
        EXPECT_EQ(!err.str().empty(), c.err);
    }
}

}  // namespace
