#pragma once
// Measured and simulated waveforms: a long trace from a file (a circuit simulator's point list or
// PWL source, an oscilloscope's or a spreadsheet's CSV, a WAV recording), one period of it, and the
// exact Fourier series of the straight-line interpolant of its points over that period.
//
//   waveform/readers.cpp  - the readers, chosen by the file's content, never by its name;
//   waveform/period.cpp   - the period window and its ends, interpolated on their pieces;
//   waveform/series.cpp   - the harmonic table n = 0 ... N in two paths (uniform samples through the
//                           FFT with the exact correction of the straight-line interpolant, other
//                           point lists by the closed form piece by piece on the machine's cores),
//                           the figures and the spectrum in dB of the same data.
// Plain C++ like the rest of the core: no Qt. Every fault is one German sentence that names the
// file and the line; nothing is computed from a file with a fault.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fourier/figures.h"
#include "fourier/harmonic_levels.h"
#include "runtime/extended.h"

namespace waveform {

// Long work reports how far it is, done from 0 to 1; returning false stops it, and then it gives
// nothing (no trace, no series).
using Progress = std::function<bool(double done)>;

// What a file held, in its own units (seconds and whatever the values are).
struct Trace {
    // Points: the times, not decreasing (two equal times are a jump), one per value.
    // Uniform samples (a file of one column, a WAV): empty; sample k lies at k / rate.
    std::vector<double> t;
    std::vector<double> u;  // the values
    double rate = 0;        // uniform samples: the sample rate in Hz (> 0); points: 0
    std::size_t last_line = 0;  // the file's line of the last value (0 for a WAV)

    bool samples() const { return t.empty(); }
    std::size_t size() const { return u.size(); }
};

// How to read a file. Columns and channels count from 1.
struct ReadOptions {
    int time_column = 1, value_column = 2;  // a table of two or more columns
    double rate = 0;                        // a file of one column: its sample rate in Hz (needed there)
    int channel = 1;                        // a WAV
};

// One fault of a file or of the period asked for it.
struct Fault {
    std::string file;       // the file as the user named it
    std::size_t line = 0;   // counted from 1; 0 where no line applies (a WAV, a whole file)
    std::string what;       // one German sentence, without file and line

    // "FILE:LINE: what", or "FILE: what" without a line.
    std::string message() const;
};

struct ReadResult {
    std::optional<Trace> trace;  // read whole
    std::optional<Fault> fault;  // or why not
    bool stopped = false;        // or the progress report stopped it
};

// Reads a file (a WAV through libsndfile, any other by its text). file is the name in messages.
ReadResult read_file(const std::string& path, const ReadOptions& options, const Progress& progress = {});

// Reads bytes as a file's content, chosen by that content (a RIFF/WAVE header: a WAV).
ReadResult read_bytes(std::string_view bytes, const std::string& file, const ReadOptions& options,
                      const Progress& progress = {});

// The period: the whole data as one period (uniform samples: M / rate, closed by the piece from
// the last sample back to the first; points: their whole span), the window [t0, t0 + T] (t0
// defaults to the data's start), or the last period [end - T, end].
struct PeriodChoice {
    enum class Kind { Whole, Window, Last };
    Kind kind = Kind::Whole;
    double T = 0;               // Window and Last: the period in seconds, > 0
    std::optional<double> t0;   // Window: its start
};

struct Period {
    double start = 0, length = 0;  // the window [start, start + length] in the data's time
};

// The window of choice on trace, or the fault (a period not above 0, not finite, longer than the
// data or reaching out of it) naming file and, where one applies, the trace's last line.
std::optional<Fault> resolve_period(const Trace& trace, const PeriodChoice& choice, const std::string& file,
                                    Period& period);

inline constexpr int default_order = 40;
inline constexpr int max_order = 1000000;

// The exact series of the trace's straight-line interpolant over the period, its time origin at
// the period's start: U(t) = a0 + sum (a_n cos 2 pi n t / T + b_n sin 2 pi n t / T).
struct Series {
    std::vector<Extended> a, b;  // n = 0 ... order; b[0] = 0
    Period period;
    bool through_fft = false;    // the uniform path was taken
    SignalFigures figures;       // from the pieces and the harmonics up to figures_order at least

    int order() const { return static_cast<int>(a.size()) - 1; }
};

// The series to order N (0 ... max_order; std::out_of_range otherwise) over a period from
// resolve_period. None when progress stopped it.
std::optional<Series> compute_series(const Trace& trace, const Period& period, int N,
                                     const Progress& progress = {});

// The amplitude spectrum in dB of the series' harmonics 1 ... min(N, its order), as the point
// table's spectrum (fourier/harmonic_levels.h) has it.
AmplitudeSpectrum spectrum_of(const Series& series, int N);

}  // namespace waveform
