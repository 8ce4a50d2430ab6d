#pragma once
// oberton-analyze: the exact Fourier series of a waveform from a file, on the command line.
//
//   oberton-analyze [OPTIONS] FILE
//     --period T | --frequency F   the period window's length (else the whole data is one period)
//     --start T0 | --last          where the window starts (default: the data's start), or the last
//                                  period of the data
//     --harmonics N                the table's order, 0 ... 1,000,000 (default 40)
//     --columns I,J                time and value column of a table (default 1,2)
//     --rate HZ                    the sample rate of a file of one column
//     --channel K                  the channel of a WAV (default 1)
//     --figures                    the figures as one JSON object instead of the table
//     -o FILE, --output FILE       the output into FILE (replaced safely) instead of standard output
//     -h, --help, --version
//   "--" ends the options. Values come as the next argument or after "=" (--period=1e-3).
//
// The table goes out as CSV with ';' between fields and a point (whatever the locale): the columns
// of the window's coefficient table, 21 significant digits. Exit status 0, or 2 with one line on
// standard error: "oberton-analyze: FILE:LINE: what is wrong" for a fault of the file or the
// period, "oberton-analyze: what is wrong" and the usage for a wrong command line.
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "waveform/waveform.h"

struct AnalyzeOptions {
    std::string file;
    waveform::ReadOptions read;
    waveform::PeriodChoice period;
    int harmonics = waveform::default_order;
    bool figures = false;
    std::optional<std::string> output;
};

struct AnalyzeLine {
    enum class Request { run, help, version, usage_error };
    Request request = Request::run;
    AnalyzeOptions options;
    std::string wrong;  // usage_error: what is wrong, one German sentence
};

// args: argv[1] ... argv[argc - 1].
AnalyzeLine parse_analyze_line(const std::vector<std::string>& args);

std::string analyze_usage_text();
std::string analyze_help_text();

// The whole program: reads, computes and writes; returns the exit status. Progress goes to err
// only when progress_on_err is set (a terminal).
int run_analyze(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                bool progress_on_err = false);
