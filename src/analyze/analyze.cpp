/*
 * Turns a command line into one Fourier analysis of a waveform file, written out as CSV or as a
 * JSON object. The parser touches no file: it records options and hands back either a runnable
 * request, a help or version request, or the text of a usage error. The run then reads the trace,
 * settles the period on it, computes the series and writes, each step needing the result of the
 * one before. The first failure ends the run with a message on the error stream and status 2.
 */
#include "analyze/analyze.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <sstream>
#include <string_view>

#include "app/command_line.h"
#include "fourier/coefficient_export.h"
#include "fourier/coefficient_table.h"
#include "fourier/figure_rows.h"
#include "model/file_access.h"
#include "runtime/json_text.h"
#include "waveform/number_text.h"

namespace {

constexpr const char* program_name = "oberton-analyze";

// A whole argument as a finite number, else none: the numbers of the waveform files, so a
// simulator's suffix reads here too (--period 1ms).
std::optional<double> number_of(std::string_view text) {
    double value = 0;
    // The finite test matters to the callers' range checks: NaN <= 0 is false, so a NaN would
    // otherwise pass as a positive period.
    if (waveform::read_number(text, false, value) != waveform::NumberFault::None || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<int> whole_number_of(std::string_view text) {
    int value = 0;
    const char* const end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // Both tests are needed: ec catches empty text and overflow, while ptr != end catches a tail,
    // as in "12x", where reading stops at the x. A leading blank or plus sign is refused too.
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

}  // namespace

// Goes through the arguments once and returns at the first fault. Rules about combinations wait
// until after the loop, because options may come in any order. A repeated option overwrites its
// earlier value; a second file name is an error. Help and version return at once, so whatever
// follows them is not checked.
AnalyzeLine parse_analyze_line(const std::vector<std::string>& args) {
    AnalyzeLine line;
    AnalyzeOptions& o = line.options;
    // Marks the line built so far as a usage error and returns a copy of it, so that a check can
    // end the parse with a single return.
    const auto wrong = [&line](std::string what) {
        line.request = AnalyzeLine::Request::usage_error;
        line.wrong = std::move(what);
        return line;
    };
    // Optional, so that "not given" stays distinct from a value: --start 0 is a real start and
    // must still clash with --last.
    std::optional<double> period, frequency, start;
    bool last = false, have_file = false, options_ended = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // An empty argument and a lone "-" count as the file name, and after "--" everything does,
        // even a second "--".
        if (options_ended || arg.empty() || arg[0] != '-' || arg == "-") {
            if (have_file) return wrong("nur eine DATEI, nicht auch " + quoted(arg));
            o.file = arg;
            // A flag of its own, since an empty o.file cannot tell a missing file name from an
            // empty argument.
            have_file = true;
            continue;
        }
        if (arg == "--") {
            options_ended = true;
            continue;
        }
        if (arg == "-h" || arg == "--help") {
            line.request = AnalyzeLine::Request::help;
            return line;
        }
        if (arg == "--version") {
            line.request = AnalyzeLine::Request::version;
            return line;
        }
        // An option with a value: "--name VALUE", "--name=VALUE", "-o FILE".
        std::string name = arg;
        std::optional<std::string> value;
        // Splits at the first '=' only, so --output=a=b gives the value "a=b". Short options are
        // not split: "-o=x" stays whole and ends as an unknown option.
        if (const auto equals = arg.find('='); arg.starts_with("--") && equals != std::string::npos) {
            name = arg.substr(0, equals);
            value = arg.substr(equals + 1);
        }
        // Without a value after '=', this moves the loop's own index on, so call it at most once
        // per option. The next argument is taken even if it begins with '-', which lets "--start
        // -0.5" work.
        const auto take_value = [&]() -> std::optional<std::string> {
            if (value) return value;
            if (i + 1 == args.size()) return std::nullopt;
            return args[++i];
        };
        if (name == "--figures" || name == "--last") {
            if (value) return wrong("die Option " + quoted(name) + " hat keinen Wert");
            (name == "--figures" ? o.figures : last) = true;
            continue;
        }
        // Each name here needs its own branch below: one without it would fall through to the last
        // else and be stored as the sample rate.
        static const char* const with_value[] = {"--period", "--frequency", "--start", "--harmonics", "--columns",
                                                 "--rate",   "--channel",   "-o",      "--output"};
        bool known = false;
        for (const char* option : with_value) known = known || name == option;
        if (!known) return wrong("unbekannte Option " + quoted(arg));
        const std::optional<std::string> text = take_value();
        if (!text) return wrong("der Option " + quoted(name) + " fehlt ihr Wert");
        const auto bad_value = [&] { return wrong(quoted(*text) + " ist kein zulässiger Wert für " + name); };
        if (name == "-o" || name == "--output") {
            if (text->empty()) return bad_value();
            o.output = *text;
        } else if (name == "--harmonics") {
            const auto n = whole_number_of(*text);
            if (!n || *n < 0 || *n > waveform::max_order) return bad_value();
            o.harmonics = *n;
        } else if (name == "--channel") {
            const auto k = whole_number_of(*text);
            if (!k || *k < 1) return bad_value();
            o.read.channel = *k;
        } else if (name == "--columns") {
            // Cuts at the first comma; for "1,2,3" the second part is "2,3", which
            // whole_number_of() refuses. Columns count from 1 and must differ.
            const auto comma = text->find(',');
            if (comma == std::string::npos) return bad_value();
            const auto i_col = whole_number_of(std::string_view(*text).substr(0, comma));
            const auto j_col = whole_number_of(std::string_view(*text).substr(comma + 1));
            if (!i_col || !j_col || *i_col < 1 || *j_col < 1 || *i_col == *j_col) return bad_value();
            o.read.time_column = *i_col;
            o.read.value_column = *j_col;
        } else {
            const auto x = number_of(*text);
            if (!x) return bad_value();
            // Tested before the sign check because a start may be zero or negative, while period,
            // frequency and rate must be above zero.
            if (name == "--start") {
                start = *x;
            } else if (*x <= 0) {
                return bad_value();
            } else if (name == "--period") {
                period = *x;
            } else if (name == "--frequency") {
                frequency = *x;
            } else {
                o.read.rate = *x;
            }
        }
    }
    if (period && frequency) return wrong("--period und --frequency schließen einander aus");
    if (start && last) return wrong("--start und --last schließen einander aus");
    if ((start || last) && !period && !frequency)
        return wrong(std::string(last ? "--last" : "--start") + " braucht --period oder --frequency");
    if (period || frequency) {
        const double T = period ? *period : 1 / *frequency;
        // A period given directly has already passed as finite and positive, so this catches the
        // reciprocal: 1 / 1e-310 exceeds the range of double and becomes infinity.
        if (!std::isfinite(T) || T <= 0) return wrong("die Frequenz ist zu klein");
        // Reached only with a period length; otherwise o.period keeps its defaults. With --last,
        // t0 is empty, since a start beside it was refused above.
        o.period.kind = last ? waveform::PeriodChoice::Kind::Last : waveform::PeriodChoice::Kind::Window;
        o.period.T = T;
        o.period.t0 = start;
    }
    if (!have_file) return wrong("die DATEI fehlt");
    return line;
}

std::string analyze_usage_text() {
    return std::string("Aufruf: ") + program_name + " [OPTION ...] DATEI\n        " + program_name +
           " --help | --version\n";
}

// The limits and defaults in this text are typed out, not taken from the constants the parser
// uses, so a change to either has to be made in both places.
std::string analyze_help_text() {
    return analyze_usage_text() +
           "\n"
           "Berechnet die exakte Fourier-Reihe einer Messkurve: der Geraden durch ihre Punkte\n"
           "über eine Periode. DATEI ist eine Punktliste (auch mit den Einheiten-Vorsätzen eines\n"
           "Schaltungssimulators und PWL(...)), eine CSV- oder TSV-Datei oder eine WAV-Datei.\n"
           "Die Tabelle n, a_n, b_n, A_n, phi_n, Re c_n, Im c_n, |c_n|, arg c_n geht als CSV mit\n"
           "';' und Dezimalpunkt auf die Standardausgabe.\n\n"
           "  --period T          Periode T in Sekunden (sonst sind alle Daten eine Periode)\n"
           "  --frequency F       oder die Grundfrequenz F = 1/T in Hz\n"
           "  --start T0          Beginn der Periode (sonst der Beginn der Daten)\n"
           "  --last              die letzte Periode der Daten\n"
           "  --harmonics N       bis zur N-ten Harmonischen, 0 bis 1000000 (sonst 40)\n"
           "  --columns I,J       Zeit- und Wertspalte einer Tabelle (sonst 1,2)\n"
           "  --rate HZ           Abtastrate einer Datei mit nur einer Spalte\n"
           "  --channel K         Kanal einer WAV-Datei (sonst 1)\n"
           "  --figures           die Kennwerte als ein JSON-Objekt statt der Tabelle\n"
           "  -o, --output DATEI  in DATEI schreiben (sicher ersetzt) statt auf die Standardausgabe\n"
           "  -h, --help          diese Hilfe zeigen\n"
           "  --version           die Version zeigen\n\n"
           "Ende: 0, oder 2 mit einer Zeile \"oberton-analyze: DATEI:ZEILE: was falsch ist\".\n"
           "Mehr in " +
           readme_place() + " und in \"man oberton-analyze\".\n";
}

int run_analyze(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, bool progress_on_err) {
    const AnalyzeLine line = parse_analyze_line(args);
    const auto fail = [&err](const std::string& what) {
        err << program_name << ": " << what << "\n" << std::flush;
        return 2;
    };
    switch (line.request) {
    case AnalyzeLine::Request::help:
    case AnalyzeLine::Request::version:
        // The flush comes before the stream is tested, so that a failed write shows in its state
        // while the exit status can still report it.
        out << (line.request == AnalyzeLine::Request::help ? analyze_help_text()
                                                           : std::string(program_name) + " " + OBERTON_VERSION + "\n")
            << std::flush;
        return out ? 0 : fail("Standardausgabe: " + error_reason(errno));
    case AnalyzeLine::Request::usage_error:
        err << program_name << ": " << line.wrong << "\n" << analyze_usage_text() << std::flush;
        return 2;
    case AnalyzeLine::Request::run: break;
    }
    const AnalyzeOptions& o = line.options;

    // The last percentage printed, or -1 for none; shared by the progress callbacks and
    // progress_done().
    int shown = -1;
    const auto progress = [&](const char* what) -> waveform::Progress {
        if (!progress_on_err) return {};
        // Holds err and shown by reference, so the callback must not outlive this call. It prints
        // only when the whole percentage changes: 0.421 and 0.429 both give 42, and the second
        // writes nothing.
        return [&err, &shown, what](double done) {
            const int percent = static_cast<int>(done * 100);
            if (percent != shown) {
                shown = percent;
                err << "\r" << what << " " << percent << " %" << std::flush;
            }
            return true;
        };
    };
    // Erases the progress line so that a message or the next stage starts on an empty one; hence
    // it runs before each result is checked. The reset to -1 lets the next stage print its first
    // percentage whatever the last one was.
    const auto progress_done = [&] {
        if (progress_on_err && shown >= 0) err << "\r\033[K" << std::flush;
        shown = -1;
    };

    const waveform::ReadResult read = waveform::read_file(o.file, o.read, progress("Lesen"));
    progress_done();
    // A fault carries its own message, so it is reported first; the general text below is left for
    // a missing trace without a fault.
    if (read.fault) return fail(read.fault->message());
    if (!read.trace) return fail(o.file + ": nicht gelesen");
    waveform::Period period;
    // The period is filled in through the last argument and is used only once no fault came back.
    if (const auto fault = waveform::resolve_period(*read.trace, o.period, o.file, period))
        return fail(fault->message());
    const std::optional<waveform::Series> series =
        waveform::compute_series(*read.trace, period, o.harmonics, progress("Rechnen"));
    progress_done();
    if (!series) return fail(o.file + ": nicht berechnet");

    if (o.figures) {
        // The object is built whole before anything is written, so a file and standard output
        // receive the same text.
        std::string json = "{\"file\":" + json_string(o.file) + ",\"points\":" + std::to_string(read.trace->size()) +
                           ",\"period\":{\"start\":" + json_extended(period.start) +
                           ",\"length\":" + json_extended(period.length) +
                           "},\"fft\":" + (series->through_fft ? "true" : "false") + ",\"figures\":";
        json += figures_json_object(series->figures) + "}\n";
        if (o.output) {
            const FileSaving saving = save_table_file(*o.output, json);
            if (!saving.saved) return fail(*o.output + ": " + error_reason(saving.error_number));
            return 0;
        }
        out << json << std::flush;
        return out ? 0 : fail("Standardausgabe: " + error_reason(errno));
    }

    if (o.output) {
        const ExportOutcome outcome = write_coefficient_file(*o.output, series->a, series->b, '.');
        if (outcome.end != ExportEnd::Written) {
            // The two flags are asked before the error number, which is put into words only when
            // neither explains the failure.
            const FileSaving& s = outcome.saving;
            return fail(*o.output + ": " +
                        (s.not_a_file  ? std::string("keine gewöhnliche Datei")
                         : s.read_only ? std::string("schreibgeschützt")
                                       : error_reason(s.error_number)));
        }
        return 0;
    }
    out << coefficient_table_header(';') << '\n';
    std::ostringstream rows;
    constexpr int rows_per_block = 4096;
    const int N = series->order();
    // Both ends of a block are inclusive, hence the - 1: order 10000 goes out as rows 0 to 4095,
    // 4096 to 8191 and 8192 to 10000. Testing out stops the formatting of further blocks once a
    // write has failed.
    for (int first = 0; first <= N && out; first += rows_per_block) {
        // Empties the buffer for reuse; without this each block would send all earlier rows again.
        rows.str({});
        write_coefficient_rows(rows, series->a, series->b, first, std::min(N, first + rows_per_block - 1), ';', '.');
        out << rows.view();
    }
    out << std::flush;
    return out ? 0 : fail("Standardausgabe: " + error_reason(errno));
}
