// oberton-analyze in process: its command line, and whole runs on small files against the series
// the library gives for the same file.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "analyze/analyze.h"

namespace {

using Kind = waveform::PeriodChoice::Kind;
using Request = AnalyzeLine::Request;

// Splits at whitespace, so an argument made here can't be empty or hold a blank. Tests that need
// such an argument, like the empty value of -o in WrongLines, pass a vector instead.
std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// One line mixes the ways to give a value: joined by an equals sign (--period=2e-3) or as the next
// word. The word after --start is its value even though -1e-3 begins with a dash. The doubles are
// compared exactly, so the parser must arrive at the same double as the literal here.
TEST(AnalyzeLine, ReadsEveryOption) {
    const AnalyzeLine line =
        parse_analyze_line(words("--period=2e-3 --start -1e-3 --harmonics 1000 --columns 2,4 --rate 48000 --channel 2 "
                                 "--figures -o out.json in.csv"));
    // Stops here when the line was refused, since the options then say nothing; the parser's own
    // message is printed with the failure.
    ASSERT_EQ(line.request, Request::run) << line.wrong;
    const AnalyzeOptions& o = line.options;
    EXPECT_EQ(o.file, "in.csv");
    EXPECT_EQ(o.period.kind, Kind::Window);
    EXPECT_EQ(o.period.T, 2e-3);
    EXPECT_EQ(o.period.t0, -1e-3);
    EXPECT_EQ(o.harmonics, 1000);
    EXPECT_EQ(o.read.time_column, 2);
    EXPECT_EQ(o.read.value_column, 4);
    EXPECT_EQ(o.read.rate, 48000);
    EXPECT_EQ(o.read.channel, 2);
    EXPECT_TRUE(o.figures);
    EXPECT_EQ(o.output, "out.json");
}

// The kind follows from which options are present: no period gives Whole, a period or frequency
// gives Window with or without a start, and --last turns it into Last. A frequency is stored as
// its period, so 4 becomes T = 0.25.
TEST(AnalyzeLine, PeriodChoices) {
    struct Case {
        const char* line;
        Kind kind;
        double T;
        bool has_t0;
    };
    for (const Case& c : {Case{"a.csv", Kind::Whole, 0, false}, Case{"--period 0.5 a.csv", Kind::Window, 0.5, false},
                          Case{"--frequency 50 --last a.csv", Kind::Last, 1.0 / 50, false},
                          Case{"--frequency=4 --start=0 a.csv", Kind::Window, 0.25, true}}) {
        const AnalyzeLine line = parse_analyze_line(words(c.line));
        ASSERT_EQ(line.request, Request::run) << c.line << ": " << line.wrong;
        EXPECT_EQ(line.options.period.kind, c.kind) << c.line;
        EXPECT_EQ(line.options.period.T, c.T) << c.line;
        // A start of 0 must stay distinct from no start at all, which is why t0 is tested for
        // presence and not for its value.
        EXPECT_EQ(line.options.period.t0.has_value(), c.has_t0) << c.line;
        // None of these lines gives --harmonics, so this pins the default.
        EXPECT_EQ(line.options.harmonics, 40) << c.line;
    }
}

TEST(AnalyzeLine, FileAfterDoubleDashMayStartWithADash) {
    const AnalyzeLine line = parse_analyze_line({"--harmonics", "3", "--", "-x.csv"});
    ASSERT_EQ(line.request, Request::run) << line.wrong;
    EXPECT_EQ(line.options.file, "-x.csv");
}

// The suffix is scaled into the number, 2.5us to 2.5e-6 and -1ms to -1e-3. The comparison is
// exact, so scaling that ends one bit away from the literal's double fails.
TEST(AnalyzeLine, ValuesTakeASimulatorsSuffix) {
    const AnalyzeLine line = parse_analyze_line(words("--period 2.5us --start -1ms a.cir"));
    ASSERT_EQ(line.request, Request::run) << line.wrong;
    EXPECT_EQ(line.options.period.T, 2.5e-6);
    EXPECT_EQ(line.options.period.t0, -1e-3);
}

// An unknown option after --help goes unreported, and -h still counts when a file came before it.
TEST(AnalyzeLine, HelpAndVersionWinOverWhatFollows) {
    EXPECT_EQ(parse_analyze_line(words("--help --bogus")).request, Request::help);
    EXPECT_EQ(parse_analyze_line(words("a.csv -h")).request, Request::help);
    EXPECT_EQ(parse_analyze_line(words("--version")).request, Request::version);
}

TEST(AnalyzeLine, WrongLines) {
    struct Case {
        std::vector<std::string> args;
        const char* wrong;
    };
    // The texts are compared whole, so rewording a message means changing it here too. Columns and
    // channels count from 1, and the two columns must differ. The last case passes as a value,
    // because 1e-320 is a positive subnormal double, but its period 1 / 1e-320 = 1e320 is beyond
    // the largest double (about 1.8e308), hence a message of its own.
    const std::vector<Case> cases = {
        {{}, "die DATEI fehlt"},
        {{"a.csv", "b.csv"}, "nur eine DATEI, nicht auch \"b.csv\""},
        {{"--bogus", "a.csv"}, "unbekannte Option \"--bogus\""},
        {{"a.csv", "--period"}, "der Option \"--period\" fehlt ihr Wert"},
        {{"--period", "0", "a.csv"}, "\"0\" ist kein zulässiger Wert für --period"},
        {{"--period", "-1", "a.csv"}, "\"-1\" ist kein zulässiger Wert für --period"},
        {{"--period", "1.2.3", "a.csv"}, "\"1.2.3\" ist kein zulässiger Wert für --period"},
        {{"--frequency", "inf", "a.csv"}, "\"inf\" ist kein zulässiger Wert für --frequency"},
        {{"--rate", "nan", "a.csv"}, "\"nan\" ist kein zulässiger Wert für --rate"},
        {{"--harmonics", "1000001", "a.csv"}, "\"1000001\" ist kein zulässiger Wert für --harmonics"},
        {{"--harmonics", "-1", "a.csv"}, "\"-1\" ist kein zulässiger Wert für --harmonics"},
        {{"--harmonics", "2.5", "a.csv"}, "\"2.5\" ist kein zulässiger Wert für --harmonics"},
        {{"--columns", "2", "a.csv"}, "\"2\" ist kein zulässiger Wert für --columns"},
        {{"--columns", "0,1", "a.csv"}, "\"0,1\" ist kein zulässiger Wert für --columns"},
        {{"--columns", "2,2", "a.csv"}, "\"2,2\" ist kein zulässiger Wert für --columns"},
        {{"--channel", "0", "a.csv"}, "\"0\" ist kein zulässiger Wert für --channel"},
        {{"-o", "", "a.csv"}, "\"\" ist kein zulässiger Wert für -o"},
        {{"--figures=yes", "a.csv"}, "die Option \"--figures\" hat keinen Wert"},
        {{"--period", "1", "--frequency", "1", "a.csv"}, "--period und --frequency schließen einander aus"},
        {{"--period", "1", "--start", "0", "--last", "a.csv"}, "--start und --last schließen einander aus"},
        {{"--start", "0", "a.csv"}, "--start braucht --period oder --frequency"},
        {{"--last", "a.csv"}, "--last braucht --period oder --frequency"},
        {{"--frequency", "1e-320", "a.csv"}, "die Frequenz ist zu klein"},
    };
    for (const Case& c : cases) {
        const AnalyzeLine line = parse_analyze_line(c.args);
        EXPECT_EQ(line.request, Request::usage_error) << c.wrong;
        EXPECT_EQ(line.wrong, c.wrong);
    }
}

// Standard output must stay empty on a wrong line, so that whoever reads the table from it never
// gets usage text mixed in.
TEST(AnalyzeRun, WrongLineGivesStatusTwoWithTheUsageOnErrorOnly) {
    std::ostringstream out, err;
    EXPECT_EQ(run_analyze({"--bogus"}, out, err), 2);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(err.str(), "oberton-analyze: unbekannte Option \"--bogus\"\n" + analyze_usage_text());
}

// Help that was asked for is a success: status 0 and the text on standard output, unlike the usage
// text after a wrong line.
TEST(AnalyzeRun, HelpNamesEveryOption) {
    std::ostringstream out, err;
    EXPECT_EQ(run_analyze({"--help"}, out, err), 0);
    EXPECT_EQ(err.str(), "");
    for (const char* option : {"--period", "--frequency", "--start", "--last", "--harmonics", "--columns", "--rate",
                               "--channel", "--figures", "--output", "--version"})
        EXPECT_NE(out.str().find(option), std::string::npos) << option;
}

// ---- whole runs ------------------------------------------------------------------------------

std::string example(const char* name) { return std::string(OBERTON_EXAMPLES_DIR) + "/" + name; }

struct Outcome {
    int status;
    std::string out, err;
};

// Fresh streams for each call keep the outcomes of several runs in one test apart.
Outcome run(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int status = run_analyze(args, out, err);
    return {status, out.str(), err.str()};
}

// The newline that ends the last line adds no empty entry, so the size is the number of lines
// printed.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A folder of its own for the files a test writes.
class AnalyzeFiles : public ::testing::Test {
protected:
    // mkdtemp replaces the X's in place, so it needs the string's writable buffer. folder_ is set
    // only after success; if the call fails it stays empty and the test body doesn't run.
    void SetUp() override {
        std::string pattern = ::testing::TempDir() + "analyze-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    // The stream is a temporary, closed and flushed at the end of its statement, so the file is
    // complete before its path is handed to a run. Binary mode keeps the bytes as given.
    std::string file(const std::string& name, const std::string& text) {
        const std::string path = folder_ + "/" + name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // A file that can't be opened reads as an empty string, not as a failure.
    static std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    std::string folder_;
};

TEST_F(AnalyzeFiles, TableOfTheNetlistsSquareWave) {
    // 0 V, 1 ns up to 1 V, 1 V to 50 ns, 1 ns down, 0 V to 100 ns: the mean is 1/2 (to the
    // rounding of the times 1n, 50n, 51n and 100n as doubles).
    const Outcome r = run({"--harmonics", "9", example("square_1ns.cir")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const std::vector<std::string> lines = lines_of(r.out);
    // The header, then n = 0 ... 9.
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines[0], "n;a_n;b_n;A_n;phi_n;Re c_n;Im c_n;|c_n|;arg c_n");
    EXPECT_TRUE(lines[1].starts_with("0;")) << lines[1];
    // substr(2) skips "0;" and stod stops at the next semicolon, which leaves a_0. The tolerance
    // is below the spacing of doubles just above 0.5 (about 1.1e-16), so it admits 0.5 itself and
    // the double right below it.
    EXPECT_NEAR(std::stod(lines[1].substr(2)), 0.5, 1e-16) << lines[1];
    // The square wave with 1 ns edges is a square wave of 100 ns smoothed over 1 ns: its odd
    // harmonics are the square wave's 2 / (pi n) times sin(pi n d) / (pi n d), d = 1/100, its even
    // ones vanish.
    for (std::size_t n = 1; n <= 9; ++n) {
        // Harmonic n stands in line n + 1, after the header and the row of n = 0. Field 3 of a row
        // is A_n.
        std::istringstream row(lines[n + 1]);
        std::string field;
        std::vector<double> f;
        while (std::getline(row, field, ';')) f.push_back(std::stod(field));
        ASSERT_EQ(f.size(), 9u) << lines[n + 1];
        EXPECT_EQ(f[0], static_cast<double>(n));
        if (n % 2 == 0)
            EXPECT_LT(f[3], 1e-15) << "A_" << n;
        else {
            // For n = 1, x is about 0.0314 and sin(x) / x about 0.99984, so A_1 is expected near
            // 0.63662 * 0.99984 = 0.6365.
            const double pi = 3.14159265358979323846, x = pi * static_cast<double>(n) / 100;
            EXPECT_NEAR(f[3], 2 / (pi * static_cast<double>(n)) * std::sin(x) / x, 1e-15) << "A_" << n;
        }
    }
}

// The first run names columns 1 and 2 and the second names none, so equal tables also show that
// these are the columns taken by default for this file.
TEST_F(AnalyzeFiles, OutputFileHoldsWhatStandardOutputGets) {
    const std::string out = folder_ + "/table.csv";
    const Outcome to_stdout = run({"--columns", "1,2", example("scope.csv")});
    const Outcome to_file = run({"-o", out, example("scope.csv")});
    ASSERT_EQ(to_stdout.status, 0) << to_stdout.err;
    ASSERT_EQ(to_file.status, 0) << to_file.err;
    EXPECT_EQ(to_file.out, "");
    EXPECT_EQ(read(out), to_stdout.out);
    EXPECT_EQ(lines_of(to_stdout.out).size(), 42u);  // the header and n = 0 ... 40
}

TEST_F(AnalyzeFiles, FiguresAsOneJsonObject) {
    // The rate is needed: without it the same file is refused, as
    // FaultsAreOneLineWithFileAndLineAndStatusTwo expects.
    const Outcome r = run({"--figures", "--rate", "48000", example("wavetable.txt")});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string& json = r.out;
    EXPECT_TRUE(json.starts_with("{\"file\":\"" + example("wavetable.txt") + "\",\"points\":48,")) << json;
    EXPECT_NE(json.find("\"fft\":true"), std::string::npos) << json;
    for (const char* key : {"mean", "rms", "ac_rms", "peak", "crest", "form", "a1", "klirr", "klirr40", "thd",
                            "thd20", "thd40", "above20"})
        EXPECT_NE(json.find("\"" + std::string(key) + "\":"), std::string::npos) << key;
    EXPECT_EQ(json.back(), '\n');
    // Together with the check of the last character, this means the object stands on a single
    // line.
    EXPECT_EQ(std::count(json.begin(), json.end(), '\n'), 1);
}

TEST_F(AnalyzeFiles, FaultsAreOneLineWithFileAndLineAndStatusTwo) {
    const std::string bad = file("bad.txt", "0 1\n1e-3 2\n2e-3 zwei\n");
    const std::string backwards = file("back.txt", "0 1\n2 2\n1 0\n");
    const std::string short_data = file("short.txt", "0 1\n1 0\n");
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    const std::vector<Case> cases = {
        {{bad}, "oberton-analyze: " + bad + ":3: "},
        {{backwards}, "oberton-analyze: " + backwards + ":3: "},
        {{"--period", "2", short_data}, "oberton-analyze: " + short_data + ":2: "},
        {{example("wavetable.txt")}, "oberton-analyze: " + example("wavetable.txt") + ":"},
        {{"--channel", "2", example("tone.wav")}, "oberton-analyze: " + example("tone.wav") + ": "},
        {{folder_ + "/none-such.csv"}, "oberton-analyze: " + folder_ + "/none-such.csv"},
    };
    for (const Case& c : cases) {
        const Outcome r = run(c.args);
        EXPECT_EQ(r.status, 2) << c.err;
        EXPECT_EQ(r.out, "") << c.err;
        // Only the start of the message is fixed, up to the file and, for the three files written
        // here, the line; the wording after it may change.
        EXPECT_TRUE(r.err.starts_with(c.err)) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

// The output path is the test's folder itself, which can't be written as a file. The run must fail
// naming that path, and the table.csv already inside must keep its content.
TEST_F(AnalyzeFiles, AFailedOutputFileLeavesTheOldOneAndSaysWhy) {
    const std::string out = file("table.csv", "old");
    const std::string folder_as_output = folder_;
    const Outcome r = run({"-o", folder_as_output, example("square_1ns.cir")});
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.err.starts_with("oberton-analyze: " + folder_as_output + ": ")) << r.err;
    EXPECT_EQ(read(out), "old");
}

TEST_F(AnalyzeFiles, PeriodWindowAndLastPeriod) {
    // Two periods of a triangle: the last one and the window at its start give one series.
    const std::string two = file("two.txt", "0 0\n1 1\n2 0\n3 1\n4 0\n");
    // Without a period the whole span 0 ... 4 is taken as one, twice the triangle's own period of
    // 2.
    const Outcome whole = run({"--harmonics", "3", two});
    const Outcome last = run({"--harmonics", "3", "--period", "2", "--last", two});
    const Outcome window = run({"--harmonics", "3", "--period", "2", "--start", "2", two});
    // A frequency of 0.5 gives T = 2 with no start. Both periods of the triangle have the same
    // shape, so the table must match the window from 2 to 4, which is also the last period.
    const Outcome first = run({"--harmonics", "3", "--frequency", "0.5", two});
    // All four must have succeeded before the tables are compared, since two failed runs would
    // both have empty output and pass as equal.
    for (const Outcome* r : {&whole, &last, &window, &first}) ASSERT_EQ(r->status, 0) << r->err;
    EXPECT_EQ(last.out, window.out);
    EXPECT_EQ(first.out, window.out);
    EXPECT_NE(whole.out, last.out);  // the whole span holds two periods: its fundamental is n = 2
}

}  // namespace
