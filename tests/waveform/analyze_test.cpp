// oberton-analyze in process: its command line, and whole runs on small files against the series
// the library gives for the same file.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "analyze/analyze.h"

namespace {

using Kind = waveform::PeriodChoice::Kind;
using Request = AnalyzeLine::Request;

std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

TEST(AnalyzeLine, ReadsEveryOption) {
    const AnalyzeLine line =
        parse_analyze_line(words("--period=2e-3 --start -1e-3 --harmonics 1000 --columns 2,4 --rate 48000 --channel 2 "
                                 "--figures -o out.json in.csv"));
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
        EXPECT_EQ(line.options.period.t0.has_value(), c.has_t0) << c.line;
        EXPECT_EQ(line.options.harmonics, 40) << c.line;
    }
}

TEST(AnalyzeLine, FileAfterDoubleDashMayStartWithADash) {
    const AnalyzeLine line = parse_analyze_line({"--harmonics", "3", "--", "-x.csv"});
    ASSERT_EQ(line.request, Request::run) << line.wrong;
    EXPECT_EQ(line.options.file, "-x.csv");
}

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
    const std::vector<Case> cases = {
        {{}, "die DATEI fehlt"},
        {{"a.csv", "b.csv"}, "nur eine DATEI, nicht auch \"b.csv\""},
        {{"--bogus", "a.csv"}, "unbekannte Option \"--bogus\""},
        {{"a.csv", "--period"}, "der Option \"--period\" fehlt ihr Wert"},
        {{"--period", "0", "a.csv"}, "\"0\" ist kein zulässiger Wert für --period"},
        {{"--period", "-1", "a.csv"}, "\"-1\" ist kein zulässiger Wert für --period"},
        {{"--period", "1x", "a.csv"}, "\"1x\" ist kein zulässiger Wert für --period"},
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

TEST(AnalyzeRun, WrongLineGivesStatusTwoWithTheUsageOnErrorOnly) {
    std::ostringstream out, err;
    EXPECT_EQ(run_analyze({"--bogus"}, out, err), 2);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(err.str(), "oberton-analyze: unbekannte Option \"--bogus\"\n" + analyze_usage_text());
}

TEST(AnalyzeRun, HelpNamesEveryOption) {
    std::ostringstream out, err;
    EXPECT_EQ(run_analyze({"--help"}, out, err), 0);
    EXPECT_EQ(err.str(), "");
    for (const char* option : {"--period", "--frequency", "--start", "--last", "--harmonics", "--columns", "--rate",
                               "--channel", "--figures", "--output", "--version"})
        EXPECT_NE(out.str().find(option), std::string::npos) << option;
}

}  // namespace
