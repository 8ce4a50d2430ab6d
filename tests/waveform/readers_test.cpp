// The readers of waveform files: the number grammar, real-looking files of every kind read to the
// exact values, every fault with its German sentence and its line, long texts read on two threads
// to the same values and the same lines, the progress report that stops a reading, WAV files of
// every sample format and channel, and the example files of docs/examples.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "testing/files.h"
#include "waveform/number_text.h"
#include "waveform/waveform.h"

namespace {

using namespace std::string_literals;
using waveform::NumberFault;
using waveform::ReadOptions;
using waveform::ReadResult;

// Fills the value of rows whose text is refused. It is not compared there, which matters because
// NaN equals nothing, not even itself.
constexpr double nan_value = std::numeric_limits<double>::quiet_NaN();

// ---------------------------------------------------------------------------------------------
// The number grammar

struct NumberCase {
    const char* text;
    // Decides how a comma reads: "0,5" is 0.5 with it and not a number without it.
    bool decimal_comma;
    NumberFault fault;
    double value;  // where read
};

// A number is an optional sign, digits, an exponent and then letters; the letters may begin with a
// scale suffix and the rest is a unit. Anything after the letters spoils the field, so "3k3" and
// "1e5x3" are refused.
TEST(NumberText, ReadsCSyntaxWithScaleSuffixesAndUnits) {
    // "1ms" is milli with the unit s, while "10s" has a unit alone. "1e" has no exponent digits,
    // so its e counts as a unit. "1e-330t" would vanish if the number were rounded before scaling;
    // joined with the suffix it is 1e-318.
    const NumberCase cases[] = {
        {"1", false, NumberFault::None, 1},
        {"-2.5", false, NumberFault::None, -2.5},
        {"+3", false, NumberFault::None, 3},
        {".5", false, NumberFault::None, 0.5},
        {"5.", false, NumberFault::None, 5},
        {"1e-3", false, NumberFault::None, 1e-3},
        {"1E+3", false, NumberFault::None, 1000},
        {"0x10", false, NumberFault::None, 16},
        {"0x1p-2", false, NumberFault::None, 0.25},
        // The scale suffixes, any case, "meg" before "m"; a suffix joins the exponent, so the
        // value is the double nearest the decimal number, not a product of two rounded ones.
        {"1f", false, NumberFault::None, 1e-15},
        {"1F", false, NumberFault::None, 1e-15},
        {"4p", false, NumberFault::None, 4e-12},
        {"1n", false, NumberFault::None, 1e-9},
        {"2.5n", false, NumberFault::None, 2.5e-9},
        {"0.3u", false, NumberFault::None, 0.3e-6},
        {"1ms", false, NumberFault::None, 1e-3},
        {"1M", false, NumberFault::None, 1e-3},
        {"1mil", false, NumberFault::None, 1e-3},
        {"1meg", false, NumberFault::None, 1e6},
        {"2.2MEGohm", false, NumberFault::None, 2.2e6},
        {"1.5e-3k", false, NumberFault::None, 1.5},
        {"4.7K", false, NumberFault::None, 4700},
        {"7g", false, NumberFault::None, 7e9},
        {"2T", false, NumberFault::None, 2e12},
        {"2.5uV", false, NumberFault::None, 2.5e-6},
        {"-1.25nA", false, NumberFault::None, -1.25e-9},
        // Letters that are no suffix are a unit.
        {"10s", false, NumberFault::None, 10},
        {"3V", false, NumberFault::None, 3},
        {"1e", false, NumberFault::None, 1},
        // A decimal comma where the separator is not a comma.
        {"0,5", true, NumberFault::None, 0.5},
        {"-1,25e3", true, NumberFault::None, -1250},
        {"0,5", false, NumberFault::NotANumber, nan_value},
        // Too small for a double: 0 of its sign; the suffix counts (1e-318 is a subnormal).
        {"1e-400", false, NumberFault::None, 0},
        {"-1e-400", false, NumberFault::None, -0.0},
        {"1e-330t", false, NumberFault::None, 1e-318},
        // Too large, not finite, not a number.
        {"1e400", false, NumberFault::TooLarge, nan_value},
        {"-1e400", false, NumberFault::TooLarge, nan_value},
        {"1e308t", false, NumberFault::TooLarge, nan_value},
        {"0x1p2000", false, NumberFault::TooLarge, nan_value},
        {"inf", false, NumberFault::NotFinite, nan_value},
        {"-Infinity", false, NumberFault::NotFinite, nan_value},
        {"NaN", false, NumberFault::NotFinite, nan_value},
        {"Info", false, NumberFault::NotANumber, nan_value},
        {"nano", false, NumberFault::NotANumber, nan_value},
        {"", false, NumberFault::NotANumber, nan_value},
        {"-", false, NumberFault::NotANumber, nan_value},
        {"+-1", false, NumberFault::NotANumber, nan_value},
        {"--1", false, NumberFault::NotANumber, nan_value},
        {".", false, NumberFault::NotANumber, nan_value},
        {"e5", false, NumberFault::NotANumber, nan_value},
        {"0x", false, NumberFault::NotANumber, nan_value},
        {"1.2.3", false, NumberFault::NotANumber, nan_value},
        {"3k3", false, NumberFault::NotANumber, nan_value},
        {"1 2", false, NumberFault::NotANumber, nan_value},
        {"1e5x3", false, NumberFault::NotANumber, nan_value},
        {"{tr}", false, NumberFault::NotANumber, nan_value},
        {"2µs", false, NumberFault::NotANumber, nan_value},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.text);
        // A start value that no row expects, so the loop can tell an untouched variable from a
        // written one.
        double value = 12345;
        const NumberFault fault = waveform::read_number(c.text, c.decimal_comma, value);
        EXPECT_EQ(fault, c.fault);
        if (c.fault == NumberFault::None) {
            // Exact equality is intended: 0.3u has to be the double of 0.3e-6, which a
            // multiplication by 1e-6 might miss by a bit.
            EXPECT_EQ(value, c.value);
            // Needed because -0.0 == 0.0 holds; without it "-1e-400" could lose its sign
            // unnoticed.
            EXPECT_EQ(std::signbit(value), std::signbit(c.value));
        } else {
            EXPECT_EQ(value, 12345) << "a refused number leaves the value alone";
        }
    }
}

// Forty characters are quoted whole and a forty-first is replaced by an ellipsis. The literal with
// \xFF is split in two because a hex escape takes in all hex digits that follow, and the letter b
// is one.
TEST(NumberText, QuotesAFieldShortAndAsUtf8) {
    struct Case {
        std::string field, quoted;
    } const cases[] = {
        {"abc", "„abc“"},
        {"Zeit [µs]", "„Zeit [µs]“"},
        {std::string(40, 'x'), "„" + std::string(40, 'x') + "“"},
        {std::string(41, 'x'), "„" + std::string(40, 'x') + "…“"},
        {"a\xFF"
         "b",
         "„a\uFFFDb“"},
        {"\xC3", "„\uFFFD“"},            // a sequence cut short
        {"\xC0\xAF", "„\uFFFD\uFFFD“"},  // an overlong form
        {"a\x01", "„a\uFFFD“"},          // a control character
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        EXPECT_EQ(waveform::quoted_field(c.field), c.quoted);
    }
}

// ---------------------------------------------------------------------------------------------
// Real-looking files read to their values

struct FileCase {
    // Names the row in the output of a failing test.
    const char* name;
    std::string text;
    ReadOptions options;
    std::vector<double> t, u;  // t empty: samples
    // Is 0 for lists of points, which carry their own times.
    double rate;
    std::size_t last_line;
};

// Columns count from 1, and both are set at once; the other options keep their defaults.
ReadOptions columns(int time, int value) {
    ReadOptions options;
    options.time_column = time;
    options.value_column = value;
    return options;
}

// Supplies the sampling rate that a file of one column cannot state itself.
ReadOptions at_rate(double rate) {
    ReadOptions options;
    options.rate = rate;
    return options;
}

// An ASSERT in a helper returns from the helper and not from the test, so after a failure here the
// caller goes on with its next case.
void expect_trace(const ReadResult& result, const std::vector<double>& t, const std::vector<double>& u, double rate,
                  std::size_t last_line) {
    // Comes first so that an unexpected fault is printed with its own sentence instead of just a
    // missing trace. The dereference is evaluated only on failure.
    ASSERT_FALSE(result.fault) << result.fault->message();
    ASSERT_FALSE(result.stopped);
    ASSERT_TRUE(result.trace);
    // Vectors are compared element by element without tolerance, so the reader has to yield the
    // same doubles as the literals in the table.
    EXPECT_EQ(result.trace->t, t);
    EXPECT_EQ(result.trace->u, u);
    EXPECT_EQ(result.trace->rate, rate);
    EXPECT_EQ(result.trace->last_line, last_line);
}

TEST(Readers, ReadsRealLookingFilesToTheirValues) {
    // A plus sign followed by a blank continues the line before, so "1u", a comment and "+ 2" make
    // the point (1e-6, 2). Directly before a digit it is a sign, and "+1e-3 3" is a point of its
    // own. With ';' or a tab between the fields a comma is decimal: "0,5;1,25" gives 0.5 and 1.25.
    // The chosen columns 7 and 8 have no effect on a PWL list, and a PWL list inside a comment is
    // passed over.
    const FileCase cases[] = {
        {"a simulator's point list with suffixes, units and comments",
         "* V(out) of a transient run\n"
         "# time value\n"
         "0 0\n"
         "1n 1.5\n"
         "; a comment between the points\n"
         "\n"
         "2ns 1.5V\n"
         "3.5n -250mV\n",
         {},
         {0, 1e-9, 2e-9, 3.5e-9},
         {0, 1.5, 1.5, -0.25},
         0,
         8},
        {"blanks and tabs in runs, a signed first field, a jump",
         "  0   +1\n"
         "  1e-3 \t 2 \n"
         "+1e-3 3\n"
         "2e-3 3\n",
         {},
         {0, 1e-3, 1e-3, 2e-3},
         {1, 2, 3, 3},
         0,
         4},
        {"continuation lines of a point list", "0 0\n1u\n* between\n+ 2\n2u 3\n", {}, {0, 1e-6, 2e-6}, {0, 2, 3}, 0, 5},
        {"a netlist with a PWL source over continuation lines",
         "* square\n"
         "V1 in 0 PWL(0 0 1n 1\n"
         "+ 5n 1 6n 0\n"
         "* a comment inside the list\n"
         "\n"
         "+ 10n 0)\n"
         "R1 in out 1k\n"
         ".tran 1p 10n\n"
         ".end\n",
         {},
         {0, 1e-9, 5e-9, 6e-9, 10e-9},
         {0, 1, 1, 0, 0},
         0,
         6},
        {"a PWL list with commas, lower case and a blank before the parenthesis",
         "* pwl(9 9) in a comment is not the source\nv1 a 0 pwl (0,0, 1u,2) r=0\n",
         columns(7, 8),
         {0, 1e-6},
         {0, 2},
         0,
         2},
        {"an oscilloscope's CSV with header lines",
         "Model,DSO\r\n"
         "Record Length,3\r\n"
         "Sample Interval,5.0E-07\r\n"
         "\r\n"
         "Second,Volt\r\n"
         "-1.000000E-06,0.01\r\n"
         "-5.000000E-07,0.02\r\n"
         "0.000000E+00,-0.03\r\n",
         {},
         {-1e-6, -5e-7, 0},
         {0.01, 0.02, -0.03},
         0,
         8},
        {"an export with a separator after every line",
         "X,CH1,Start,Increment,\n"
         "Sequence,Volt,-1.0e-03,2.0e-06,\n"
         "0,4.00e-02,,\n"
         "1,3.96e-02,,\n"
         "2,3.92e-02,,\n",
         {},
         {0, 1, 2},
         {4e-2, 3.96e-2, 3.92e-2},
         0,
         5},
        {"a spreadsheet's CSV with ';' and decimal commas",
         "Zeit [s];Spannung [V];Kommentar\n0;0;\n0,5;1,25;Spitze\n1 ; -0,75;\n",
         {},
         {0, 0.5, 1},
         {0, 1.25, -0.75},
         0,
         4},
        {"a TSV with decimal commas", "time\tvalue\n0\t1\n0,25\t2,5\n", {}, {0, 0.25}, {1, 2.5}, 0, 3},
        {"a one-column wavetable at a given rate",
         "# one cycle\n0\n0.5\n1\n0.5\n",
         at_rate(48000),
         {},
         {0, 0.5, 1, 0.5},
         48000,
         5},
        {"a one-column file with a comma after each value", "v,\n1,\n2,\n", at_rate(10), {}, {1, 2}, 10, 3},
        {"CRLF and a byte order mark", "\xEF\xBB\xBFt,u\r\n0,1\r\n1,2\r\n", {}, {0, 1}, {1, 2}, 0, 3},
        {"CR line ends", "t,u\r0,1\r\r1,2\r", {}, {0, 1}, {1, 2}, 0, 4},
        {"no line end after the last line", "0 1\n1 2", {}, {0, 1}, {1, 2}, 0, 2},
        {"the value from the third column", "t,a,b\n0,1,10\n1,2,20\n", columns(1, 3), {0, 1}, {10, 20}, 0, 3},
        {"the time from the third column", "a,b,t\n0,1,10\n1,2,20\n", columns(3, 1), {10, 20}, {0, 1}, 0, 3},
        {"a header whose time field is a word but whose value looks like a number",
         "Sample Interval,2.0E-06\nSecond,Volt\n0,1\n1,2\n",
         {},
         {0, 1},
         {1, 2},
         0,
         4},
        {"three equal times", "0 0\n1 0\n1 1\n1 2\n2 2\n", {}, {0, 1, 1, 1, 2}, {0, 0, 1, 2, 2}, 0, 5},
        {"other columns that are not numbers", "0,1,ok\n1,2,clip\n", {}, {0, 1}, {1, 2}, 0, 2},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The same file name goes with netlists, tables and wavetables alike, so the kind has to
        // be found from the text and not from the extension.
        expect_trace(waveform::read_bytes(c.text, "f.txt", c.options), c.t, c.u, c.rate, c.last_line);
    }
}

// ---------------------------------------------------------------------------------------------
// Faults

struct FaultCase {
    const char* name;
    std::string text;
    ReadOptions options;
    // Is 0 where no single line is at fault, as for an empty file, a missing rate or an impossible
    // column number.
    std::size_t line;
    std::string what;
};

// Picks a channel of a recording, counted from 1.
ReadOptions channel(int number) {
    ReadOptions options;
    options.channel = number;
    return options;
}

// Also checks that the other two outcomes are absent: a reading that failed must not hand out a
// partial trace or count as stopped. The first three checks end the helper, so the fault is there
// when it is dereferenced.
void expect_fault(const ReadResult& result, const std::string& file, std::size_t line, const std::string& what) {
    ASSERT_FALSE(result.trace);
    ASSERT_FALSE(result.stopped);
    ASSERT_TRUE(result.fault);
    EXPECT_EQ(result.fault->file, file);
    EXPECT_EQ(result.fault->line, line);
    EXPECT_EQ(result.fault->what, what);
}

TEST(Readers, NamesEveryFaultAndItsLine) {
    // Shared by plain point lists and PWL lists, which are held to the same minimum of two points.
    const std::string too_few_points = "Die Datei enthält nur einen Punkt; es werden mindestens zwei gebraucht.";
    const std::string no_numbers = "Die Datei enthält keine Zahlen.";
    // Goes with the line on which the list opens, even when the text ends on a later continuation
    // line.
    const std::string not_closed = "Die PWL-Liste ist nicht geschlossen: die „)“ fehlt.";
    const FaultCase cases[] = {
        {"an empty file", "", {}, 0, no_numbers},
        {"a byte order mark alone", "\xEF\xBB\xBF", {}, 0, no_numbers},
        {"header lines only", "Zeit;Wert\n# nur der Kopf\n\n", {}, 0, no_numbers},
        {"a word among the numbers", "0 0\n1 abc\n", {}, 2, "„abc“ ist keine Zahl."},
        {"a word in the time column", "t;u\n0;0\n\n2 s;1\n", {}, 4, "„2 s“ ist keine Zahl."},
        {"a footer line", "0,1\n1,2\nEnde der Daten\n", {}, 3, "„Ende“ ist keine Zahl."},
        {"a decreasing time",
         "0 0\n0.7 1\n# note\n0.5 2\n",
         {},
         4,
         "Die Zeit 0.5 ist kleiner als die Zeit der Zeile davor (0.7)."},
        {"a decreasing time with suffixes",
         "0 0\n2n 1\n1n 0\n",
         {},
         3,
         "Die Zeit 1e-09 ist kleiner als die Zeit der Zeile davor (2e-09)."},
        {"a missing value column", "t,a\n0,1\n1\n", {}, 3, "Die Zeile hat nur 1 Spalte; Spalte 2 fehlt."},
        {"a value column beyond the data", "0,1\n1,2\n", columns(1, 3), 1,
         "Die Zeile hat nur 2 Spalten; Spalte 3 fehlt."},
        {"both chosen columns beyond the data", "0,1\n1,2\n", columns(4, 3), 1,
         "Die Zeile hat nur 2 Spalten; Spalte 3 fehlt."},
        {"an empty value field", "0,1\n1,,\n", {}, 2, "Spalte 2 ist leer."},
        {"a number too large", "0 0\n1 1e400\n", {}, 2, "„1e400“ ist zu groß für eine Zahl."},
        {"a value that is no finite number", "0 0\n1 nan\n", {}, 2, "„nan“ ist keine endliche Zahl."},
        {"a long field, shortened",
         "0 0\n1 " + std::string(60, 'x') + "\n",
         {},
         2,
         "„" + std::string(40, 'x') + "…“ ist keine Zahl."},
        {"a field that is not UTF-8", "0 0\n1 \xFF\n", {}, 2, "„\uFFFD“ ist keine Zahl."},
        {"one point", "t,u\n0,5\n", {}, 2, too_few_points},
        {"one sample", "3\n", at_rate(10), 1,
         "Die Datei enthält nur einen Abtastwert; es werden mindestens zwei gebraucht."},
        {"one column without a rate",
         "0\n1\n",
         {},
         0,
         "Die Datei hat nur eine Spalte von Abtastwerten; die Abtastrate muss angegeben werden."},
        {"one column at a negative rate", "0\n1\n", at_rate(-1), 0,
         "Die Abtastrate muss eine endliche Zahl über 0 sein."},
        {"one column at a rate that is not finite", "0\n1\n", at_rate(std::numeric_limits<double>::infinity()), 0,
         "Die Abtastrate muss eine endliche Zahl über 0 sein."},
        {"two columns after one", "0\n1\n2,3\n", at_rate(10), 3, "Die Zeile hat 2 Spalten, die Zeilen davor nur eine."},
        {"a column counted from 0", "0,1\n1,2\n", columns(0, 2), 0, "Spalte 0 gibt es nicht; die Spalten zählen ab 1."},
        {"a negative column", "0,1\n1,2\n", columns(1, -2), 0, "Spalte -2 gibt es nicht; die Spalten zählen ab 1."},
        {"a PWL list of an odd count",
         "V1 a 0 PWL(0 0 1n)\n",
         {},
         1,
         "Die PWL-Liste hat 3 Zahlen, eine ungerade Anzahl; sie braucht Paare aus Zeit und Wert."},
        {"a PWL list left open before the next netlist line", "V1 a 0 PWL(0 0 1n 1\nR1 a 0 1k\n", {}, 1, not_closed},
        {"a PWL list left open at the end", "* x\nV1 a 0 PWL(0 0\n+ 1n 1\n", {}, 2, not_closed},
        {"a PWL list with a decreasing time",
         "V1 a 0 PWL(0 0 2n 1\n+ 1n 0)\n",
         {},
         2,
         "Die Zeit 1e-09 ist kleiner als die Zeit davor (2e-09)."},
        {"a PWL list with a parameter", "V1 a 0 PWL(0 0 {tr} 1)\n", {}, 1, "„{tr}“ ist keine Zahl."},
        {"a PWL list of one pair", "V1 a 0 PWL(0 0)\n", {}, 1, too_few_points},
        {"an empty PWL list", "V1 a 0 PWL()\n", {}, 1, "Die PWL-Liste enthält keine Zahlen."},
        {"a broken WAV",
         "RIFF\x04\0\0\0WAVEjunkjunk"s,
         {},
         0,
         "Die WAV-Datei ist beschädigt oder in einem Format, das nicht gelesen werden kann."},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The name ends in .csv even for the broken WAV, whose sentence therefore has to come from
        // the leading bytes and not from the name.
        expect_fault(waveform::read_bytes(c.text, "daten.csv", c.options), "daten.csv", c.line, c.what);
    }
}

TEST(Readers, FaultMessageNamesFileAndLine) {
    // Braces inside a macro argument do not protect their commas, hence the parentheses around the
    // whole expression.
    EXPECT_EQ((waveform::Fault{"messung.csv", 12, "„x“ ist keine Zahl."}.message()),
              "messung.csv:12: „x“ ist keine Zahl.");
    EXPECT_EQ((waveform::Fault{"ton.wav", 0, "Die WAV-Datei enthält keine Abtastwerte."}.message()),
              "ton.wav: Die WAV-Datei enthält keine Abtastwerte.");
}

// ---------------------------------------------------------------------------------------------
// Long texts: two threads, the same values and lines as one

// A long point list in every form the parts must not break: comments, blank lines, continuation
// lines, CRLF; point k is (k / 1000, k % 7 - 3).
struct LongText {
    // The vectors run in parallel, one entry per point, so a test can replace the line of point k
    // and know which line the fault must name.
    std::string text;
    std::vector<double> t, u;
    std::vector<std::size_t> line;   // the file line of each value
    std::vector<std::size_t> start;  // where the line of each point starts
};

LongText long_text(std::size_t points, const char* line_end) {
    LongText long_text;
    long_text.text = "Zeit,Wert"s + line_end;
    std::size_t line = 1;
    // A time takes at most 21 characters here and a value at most 2, so the longer form with its
    // two line ends fits easily.
    char buffer[64];
    for (std::size_t k = 0; k < points; ++k) {
        const double t = double(k) / 1000, u = double(k % 7) - 3;
        // Comment and blank line are written before the start of the point is recorded, so that
        // start is the point itself and not its note.
        if (k % 11 == 5) {
            long_text.text += "# note"s + line_end + line_end;
            line += 2;
        }
        // The value moves to a continuation line. The remainders mod 11 and mod 13 drift against
        // each other, so notes and split points meet in varying combinations.
        if (k % 13 == 7) {
            // Seventeen significant digits bring a double back unchanged, which lets the tests
            // compare the times exactly.
            std::snprintf(buffer, sizeof buffer, "%.17g,%s+ %.17g%s", t, line_end, u, line_end);
            // Adding both lines at once makes the recorded line that of the value, the second of
            // the two.
            line += 2;
        } else {
            std::snprintf(buffer, sizeof buffer, "%.17g,%.17g%s", t, u, line_end);
            line += 1;
        }
        // Offsets are in bytes of this text and stay valid only as long as nothing before them
        // changes length.
        long_text.start.push_back(long_text.text.size());
        long_text.text += buffer;
        long_text.t.push_back(t);
        long_text.u.push_back(u);
        long_text.line.push_back(line);
    }
    return long_text;
}

// CRLF has to count as one line end and a lone CR as one too; the last line number would expose a
// miscount anywhere in the text.
TEST(Readers, ReadsALongTextInPartsToTheSameValuesAndLines) {
    for (const char* line_end : {"\n", "\r\n", "\r"}) {
        // The second character is a line feed for CRLF and the terminating zero for CR alone.
        SCOPED_TRACE(line_end[0] == '\r' ? line_end[1] ? "CRLF" : "CR" : "LF");
        const LongText text = long_text(200000, line_end);
        // Guards the purpose of the test: a shorter text could be read in one piece and would pass
        // without trying the seam.
        ASSERT_GT(text.text.size(), std::size_t{2} << 20) << "long enough for two parts";
        expect_trace(waveform::read_bytes(text.text, "lang.csv", {}), text.t, text.u, 0, text.line.back());
    }
}

TEST(Readers, ReadsALongColumnOfSamplesInParts) {
    std::string text = "# Abtastwerte\n";
    std::vector<double> u;
    for (int k = 0; k < 400000; ++k) {
        // Multiples of 1/8 are exact in binary, and their short decimal form gives them back
        // unchanged.
        u.push_back(double(k % 1000) / 8);
        text += waveform::number_text(u.back()) + "\n";
    }
    ASSERT_GT(text.size(), std::size_t{2} << 20) << "long enough for two parts";
    // The comment line at the top shifts the samples down by one, hence the size plus one. The
    // times are expected empty, as for other one-column files.
    expect_trace(waveform::read_bytes(text, "spalte.txt", at_rate(96000)), {}, u, 96000, u.size() + 1);
}

TEST(Readers, NamesTheFirstFaultOfALongTextWhereverThePartsMeet) {
    const LongText text = long_text(200000, "\n");
    const std::size_t size = text.t.size();
    // The text with the line of point k replaced.
    const auto replaced = [&](std::string changed, std::size_t k, const std::string& line) {
        const std::size_t end = changed.find('\n', text.start[k]);
        return changed.replace(text.start[k], end - text.start[k], line);
    };
    struct Case {
        const char* name;
        // Must be in ascending order of points, because the replacing below runs backwards over
        // them.
        std::vector<std::pair<std::size_t, std::string>> lines;  // point, its new line
        std::size_t fault_point;
        std::string what;
    };
    // The point at the middle of the text's bytes, near where the parts meet.
    const std::size_t middle =
        std::size_t(std::lower_bound(text.start.begin(), text.start.end(), text.text.size() / 2) - text.start.begin());
    // With two bad words the one earlier in the text has to win, whichever part is finished first.
    // For a time going back, the sentence also names the time of the point before, here (size - 3)
    // / 1000.
    const Case cases[] = {
        {"a word near the end", {{size - 3, "1,x"}}, size - 3, "„x“ ist keine Zahl."},
        {"a word near the start and one near the end", {{10, "1,y"}, {size - 3, "1,x"}}, 10, "„y“ ist keine Zahl."},
        {"a time going back near the end",
         {{size - 2, "0,1"}},
         size - 2,
         "Die Zeit 0 ist kleiner als die Zeit der Zeile davor (" + waveform::number_text(double(size - 3) / 1000) +
             ")."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string changed = text.text;
        // From the last change to the first, because a new line of another length moves the
        // offsets after it but not those before it.
        for (auto it = c.lines.rbegin(); it != c.lines.rend(); ++it) changed = replaced(changed, it->first, it->second);
        expect_fault(waveform::read_bytes(changed, "lang.csv", {}), "lang.csv", text.line[c.fault_point], c.what);
    }
    // Every point around the place where the parts meet going back in time: the fault has its line.
    for (std::size_t k = middle - 20; k < middle + 20; ++k) {
        SCOPED_TRACE(k);
        if (k % 13 == 7) continue;  // a point over two lines
        // The time -1 is below the time of any point, so the fault arises even when point k opens
        // a part and the time before it belongs to the other part.
        const std::string changed = replaced(text.text, k, "-1,0");
        // The expected sentence needs the time of point k - 1, which a part has to know from its
        // neighbour if the seam lies between the two.
        expect_fault(waveform::read_bytes(changed, "lang.csv", {}), "lang.csv", text.line[k],
                     "Die Zeit -1 ist kleiner als die Zeit der Zeile davor (" +
                         waveform::number_text(double(k - 1) / 1000) + ").");
    }
}

TEST(Readers, ProgressReportsBytesAndStopsTheReading) {
    const LongText text = long_text(400000, "\n");
    std::vector<double> reported;
    // Returning true lets the reading go on; the values are kept to check their order and to learn
    // how many reports a whole reading makes.
    const ReadResult whole = waveform::read_bytes(text.text, "lang.csv", {}, [&](double done) {
        reported.push_back(done);
        return true;
    });
    ASSERT_TRUE(whole.trace);
    // Two reports at least, so that stopping at the first and at the last one below are different
    // cases.
    ASSERT_GE(reported.size(), 2u);
    EXPECT_GE(reported.front(), 0.0);
    EXPECT_LE(reported.back(), 1.0);
    // Equal neighbours are allowed; a step back is not, even with the text read in parts.
    EXPECT_TRUE(std::is_sorted(reported.begin(), reported.end()));

    // The last report matters too: a stop at that late moment still has to withhold the trace.
    for (const std::size_t stop_at : {std::size_t{1}, reported.size()}) {
        SCOPED_TRACE(stop_at);
        std::size_t calls = 0;
        const ReadResult stopped =
            waveform::read_bytes(text.text, "lang.csv", {}, [&](double) { return ++calls < stop_at; });
        EXPECT_TRUE(stopped.stopped);
        EXPECT_FALSE(stopped.trace);
        EXPECT_FALSE(stopped.fault);
        // An exact count, so no further report may follow the one that was refused.
        EXPECT_EQ(calls, stop_at);
    }
}

// ---------------------------------------------------------------------------------------------
// Files and WAV recordings

class ReadersOnDisk : public ::testing::Test {
protected:
    // An empty path means there is no folder to write to; a failed assertion in SetUp keeps the
    // test body from running.
    void SetUp() override { ASSERT_FALSE(temp.path.empty()); }
    // GoogleTest builds a new fixture object for each test, so the tests do not share files.
    const TempFolder temp;
};

TEST_F(ReadersOnDisk, ReadsAFileAsItsBytesAndNamesAFileThatCannotBeRead) {
    const std::string path = temp / "punkte.txt";
    write_bytes(path, "* x\n0 1\n1n 2\n");
    expect_trace(waveform::read_file(path, {}), {0, 1e-9}, {1, 2}, 0, 3);
    // An empty file is readable, so it gets the sentence about missing numbers and not one about
    // the file.
    const std::string empty = temp / "leer.csv";
    write_bytes(empty, "");
    expect_fault(waveform::read_file(empty, {}), empty, 0, "Die Datei enthält keine Zahlen.");

    const std::string missing = temp / "fehlt.csv";
    expect_fault(waveform::read_file(missing, {}), missing, 0, "Die Datei gibt es nicht.");
    // A folder has to be told apart from a file that is missing or cannot be read.
    expect_fault(waveform::read_file(temp.path, {}), temp.path, 0, "Das ist ein Ordner, keine Datei.");
    // Treats a regular file as a folder within the path, a failure that differs from a missing
    // file and has its own sentence.
    const std::string through_file = path + "/x.csv";
    expect_fault(waveform::read_file(through_file, {}), through_file, 0,
                 "Die Datei kann nicht gelesen werden: Ein Teil des Pfades ist kein Ordner.");
}

struct WavFormat {
    const char* name;
    // The subtype alone; the writer adds the WAV container to it.
    int format;
    double step;  // the format's quantisation, full scale 1 (libsndfile writes full scale as one step less)
};

// A WAV of two channels written by libsndfile: channel 1 a ramp, channel 2 its negative half.
std::string write_wav(const std::string& path, int format, int rate, sf_count_t frames, int channels = 2) {
    // Zeroed first, so that the fields not set below have defined values.
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    // Without a handle, libsndfile reports the error of the last failed open. An empty string
    // means success, so a caller's comparison with "" prints the reason.
    if (!file) return sf_strerror(nullptr);
    std::vector<double> samples;
    for (sf_count_t k = 0; k < frames; ++k) {
        // The ramp runs from -0.9 to 0.9 and stays clear of full scale, so no format clips it. The
        // maximum with 1 avoids 0 / 0 for a single frame, which then holds -0.9.
        const double x = -0.9 + 1.8 * double(k) / double(std::max<sf_count_t>(frames - 1, 1));
        samples.push_back(x);
        // Frames are interleaved, one value per channel in turn, so the order of these pushes
        // decides which channel gets which value.
        if (channels > 1) samples.push_back(-x / 2);
        for (int c = 2; c < channels; ++c) samples.push_back(0);
    }
    // This call counts frames, not single values, so the result compares directly with the frames
    // asked for.
    const sf_count_t written = sf_writef_double(file, samples.data(), frames);
    // Closing completes the file; it has to happen before a test reads it back.
    sf_close(file);
    return written == frames ? "" : "short write";
}

TEST_F(ReadersOnDisk, ReadsWavOfEverySampleFormatAndChannel) {
    const WavFormat formats[] = {
        {"PCM_U8", SF_FORMAT_PCM_U8, 1.0 / 128},
        {"PCM_16", SF_FORMAT_PCM_16, 1.0 / 32768},
        {"PCM_24", SF_FORMAT_PCM_24, 1.0 / 8388608},
        {"PCM_32", SF_FORMAT_PCM_32, 1.0 / 2147483648.0},
        {"FLOAT", SF_FORMAT_FLOAT, 1e-7},
        {"DOUBLE", SF_FORMAT_DOUBLE, 0},
    };
    // An odd count puts the middle frame at 500 / 1000, where the ramp crosses zero.
    constexpr sf_count_t frames = 1001;
    for (const WavFormat& format : formats) {
        SCOPED_TRACE(format.name);
        const std::string path = temp / (std::string(format.name) + ".wav");
        ASSERT_EQ(write_wav(path, format.format, 44100, frames), "");
        // The second channel has another sign and size, so a mixed-up channel or a wrong stride
        // cannot pass.
        for (const int chosen : {1, 2}) {
            SCOPED_TRACE(chosen);
            const ReadResult result = waveform::read_file(path, channel(chosen));
            ASSERT_TRUE(result.trace) << result.fault->message();
            const waveform::Trace& trace = *result.trace;
            EXPECT_TRUE(trace.samples());
            EXPECT_EQ(trace.rate, 44100);
            // A recording has no lines, and 0 keeps later faults about this trace from naming one.
            EXPECT_EQ(trace.last_line, 0u);
            ASSERT_EQ(trace.size(), std::size_t(frames));
            for (sf_count_t k = 0; k < frames; ++k) {
                const double x = -0.9 + 1.8 * double(k) / double(frames - 1);
                // Repeats the formula of the writer so that both sides compute the same double
                // before quantising.
                const double expected = chosen == 1 ? x : -x / 2;
                // Writing with full scale one step short shifts a value of 0.9 by up to 0.9 steps
                // and rounding adds half a step, 1.4 in all and below the 1.5 allowed. For DOUBLE
                // the tolerance is 0, so the values must match exactly.
                ASSERT_NEAR(trace.u[std::size_t(k)], expected, 1.5 * format.step) << "sample " << k;
            }
            // The same bytes in memory read the same.
            const ReadResult again = waveform::read_bytes(read_bytes(path), "x.wav", channel(chosen));
            ASSERT_TRUE(again.trace);
            EXPECT_EQ(again.trace->u, trace.u);
        }
    }
}

TEST_F(ReadersOnDisk, ProgressStopsTheReadingOfAWav) {
    const std::string path = temp / "lang.wav";
    // One channel and 600000 frames make the recording long enough for several reports.
    ASSERT_EQ(write_wav(path, SF_FORMAT_FLOAT, 48000, 600000, 1), "");
    std::vector<double> reported;
    const ReadResult whole = waveform::read_file(path, {}, [&](double done) {
        reported.push_back(done);
        return true;
    });
    ASSERT_TRUE(whole.trace);
    ASSERT_GE(reported.size(), 2u);
    EXPECT_TRUE(std::is_sorted(reported.begin(), reported.end()));
    // Strictly above 0, unlike the check for texts: the first report of a recording has to show
    // some progress.
    EXPECT_GT(reported.front(), 0.0);
    EXPECT_LE(reported.back(), 1.0);

    std::size_t calls = 0;
    // Refuses the second report, so the reading is stopped after it has already gone on once.
    const ReadResult stopped = waveform::read_file(path, {}, [&](double) { return ++calls < 2; });
    EXPECT_TRUE(stopped.stopped);
    EXPECT_FALSE(stopped.trace);
    EXPECT_FALSE(stopped.fault);
    // Shows that the refusal took effect at once and no third report came.
    EXPECT_EQ(calls, 2u);
}

TEST_F(ReadersOnDisk, NamesTheFaultsOfAWav) {
    const std::string stereo = temp / "stereo.wav", mono = temp / "mono.wav", silent = temp / "leer.wav",
                      single = temp / "eins.wav";
    ASSERT_EQ(write_wav(stereo, SF_FORMAT_PCM_16, 48000, 10), "");
    ASSERT_EQ(write_wav(mono, SF_FORMAT_PCM_16, 48000, 10, 1), "");
    // No frames at all: the header is valid, so the fault has to be about missing samples and not
    // about a damaged file.
    ASSERT_EQ(write_wav(silent, SF_FORMAT_PCM_16, 48000, 0), "");
    // One frame is readable but spans no piece, and it gets the same sentence as a text with one
    // sample.
    ASSERT_EQ(write_wav(single, SF_FORMAT_FLOAT, 48000, 1), "");
    struct Case {
        std::string path;
        int channel;
        std::string what;
    } const cases[] = {
        {stereo, 3, "Die Datei hat 2 Kanäle; Kanal 3 gibt es nicht."},
        {stereo, 0, "Die Datei hat 2 Kanäle; Kanal 0 gibt es nicht."},
        {mono, 2, "Die Datei hat 1 Kanal; Kanal 2 gibt es nicht."},
        {silent, 1, "Die WAV-Datei enthält keine Abtastwerte."},
        {single, 1, "Die Datei enthält nur einen Abtastwert; es werden mindestens zwei gebraucht."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The line is 0 throughout, and the sentence has to agree in number: "2 Kanäle" but "1
        // Kanal".
        expect_fault(waveform::read_file(c.path, channel(c.channel)), c.path, 0, c.what);
    }
    // A recording cut off in its header.
    const std::string cut = read_bytes(stereo).substr(0, 30);
    // A plain PCM header takes 44 bytes, so 30 end inside it. The leading bytes still mark the
    // text as a recording, and it must not be tried as a table.
    expect_fault(waveform::read_bytes(cut, "kurz.wav", {}), "kurz.wav", 0,
                 "Die WAV-Datei ist beschädigt oder in einem Format, das nicht gelesen werden kann.");
}

// ---------------------------------------------------------------------------------------------
// The example files

std::string example(const char* name) { return std::string(OBERTON_EXAMPLES_DIR) + "/" + name; }

// Each block has its own scope, so its trace note ends with it and a failure names just the
// example it belongs to.
TEST(Examples, AreReadAsTheirKinds) {
    {
        SCOPED_TRACE("square_1ns.cir");
        expect_trace(waveform::read_file(example("square_1ns.cir"), {}), {0, 1e-9, 50e-9, 51e-9, 100e-9},
                     {0, 1, 1, 0, 0}, 0, 10);
    }
    {
        SCOPED_TRACE("scope.csv");
        const ReadResult result = waveform::read_file(example("scope.csv"), {});
        ASSERT_TRUE(result.trace) << result.fault->message();
        EXPECT_EQ(result.trace->size(), 50u);
        // Compared exactly: the text in the file has to give the double nearest to -50e-6.
        EXPECT_EQ(result.trace->t.front(), -50e-6);
        EXPECT_EQ(result.trace->t.back(), 48e-6);
        // Larger than the 50 points because the header lines count as well.
        EXPECT_EQ(result.trace->last_line, 63u);
    }
    {
        SCOPED_TRACE("sheet.csv");
        const ReadResult result = waveform::read_file(example("sheet.csv"), {});
        ASSERT_TRUE(result.trace) << result.fault->message();
        EXPECT_EQ(result.trace->size(), 21u);
        // A comma taken for a separator instead of the decimal sign would not give this time.
        EXPECT_EQ(result.trace->t[1], 0.0005);
        EXPECT_EQ(result.trace->u[10], 2);
        EXPECT_EQ(result.trace->t.back(), 0.01);
    }
    {
        SCOPED_TRACE("wavetable.txt");
        // Without a rate one column cannot be placed in time, so the same file is refused first
        // and read once the rate is given.
        expect_fault(waveform::read_file(example("wavetable.txt"), {}), example("wavetable.txt"), 0,
                     "Die Datei hat nur eine Spalte von Abtastwerten; die Abtastrate muss angegeben werden.");
        const ReadResult result = waveform::read_file(example("wavetable.txt"), at_rate(48000));
        ASSERT_TRUE(result.trace) << result.fault->message();
        EXPECT_TRUE(result.trace->samples());
        EXPECT_EQ(result.trace->size(), 48u);
        EXPECT_EQ(result.trace->u.front(), 0);
    }
    {
        SCOPED_TRACE("tone.wav");
        const ReadResult result = waveform::read_file(example("tone.wav"), {});
        // The fault is there to dereference only if the reading failed, which is the one case in
        // which this message is evaluated.
        ASSERT_TRUE(result.trace) << result.fault->message();
        EXPECT_EQ(result.trace->rate, 48000);
        // At 48000 per second, 480 samples span 10 ms.
        EXPECT_EQ(result.trace->size(), 480u);
        EXPECT_EQ(result.trace->u.front(), 0);
    }
}

}  // namespace
