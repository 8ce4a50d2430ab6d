// The exact series of a trace's straight-line interpolant over its period, in two paths:
//
// Uniform samples over their whole data (a file of one column, a WAV, or points whose times lie on
// a uniform grid) go through one real FFT: the interpolant of the periodic samples x_k at
// tau_k = k / L is the sum of the x_k times a triangle of width 2 / L about tau_k, and the
// triangle's harmonic n is (1 / L) sinc^2(pi n / L), so
//   c_n = X_(n mod L) / L * sinc^2(pi n / L),   a_n = 2 Re c_n,  b_n = -2 Im c_n  (a_0 = c_0),
// X the transform of the samples (its upper half the conjugate of the lower). Points on a grid
// are not closed back to their first value: their last piece ends at the last value, which adds
// one piece from (1 - 1/L, 0) to (1, u_last - u_first) in closed form.
//
// Every other case goes piece by piece in closed form, times in turns tau = (t - start) / length.
// The data become nodes of distinct times, each with the value a piece arrives at and the value
// the next one leaves from (a jump between them; three or more rows of one time count only their
// first and last value). With c, h the centre and half-width of a piece in radians, M its mean
// value and R its half rise, a piece that is narrow at n (n h below 1/2) adds about its midpoint
// (fourier/piece_integrals.h)
//   a_n += 2/(n pi) [M cos(nc) sin(nh) - R sin(nc) G(nh)],
//   b_n += 2/(n pi) [M sin(nc) sin(nh) + R cos(nc) G(nh)],
// with G by its series, so no slope is formed; a piece that is wide at n adds from its ends
//   a_n += [U S] / (n pi) + s [C] / (2 pi^2 n^2),   b_n += s [S] / (2 pi^2 n^2) - [U C] / (n pi),
// S, C the sine and cosine of 2 pi n tau at its ends and s its slope, whose terms are at most the
// piece's own share there. The ends' terms are gathered per node: a node between two wide pieces
// adds its jump (U arriving - U leaving) times S and its change of slope times C, so each node's
// sines and cosines are turned once. Nothing is zeroed on the way: measured data in small units
// have honest coefficients far below any fixed threshold.
//
// The sines and cosines of a node's harmonics come in 80 bits every 16 harmonics (from
// fourier/turned_harmonics.h and the 16th power of the first harmonic) and are turned on in double
// between them; each term is formed in double with its factor 1 / (n pi) or 1 / (2 pi^2 n^2), so
// it is at most about the signal's largest value, and runs of 256 nodes are summed in double before
// they join the 80-bit sums. That keeps every coefficient within some 1e-15 of the largest at a
// fraction of the cost of 80-bit terms.
//
// The harmonics go in blocks of 512 and the nodes in chunks of a fixed size; every (block, chunk)
// is summed on its own and the chunks of a block are added in their order, so the result does not
// depend on how many cores share the work.
#include <fftw3.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <limits>
#include <mutex>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "fourier/derived.h"
#include "fourier/piece_integrals.h"
#include "fourier/turned_harmonics.h"
#include "waveform/series_paths.h"
#include "waveform/waveform.h"

namespace waveform {

namespace {

// ---- the nodes of the period ------------------------------------------------------------------

struct Nodes {
    std::vector<Extended> tau;    // distinct times in turns, increasing, from 0 to 1
    std::vector<Extended> left;   // the value the piece before arrives at
    std::vector<Extended> right;  // the value the piece after leaves from
    Extended peak = 0;            // max |U| over the period

    std::size_t size() const { return tau.size(); }
    void add(Extended t, Extended u) {
        peak = std::max(peak, std::fabs(u));
        if (!tau.empty() && tau.back() == t) {
            right.back() = u;  // a jump: the piece after leaves from the last value of the time
            return;
        }
        tau.push_back(t);
        left.push_back(u);
        right.push_back(u);
    }
};

// The value at time x on the piece from (ta, ua) to (tb, ub), ta <= x <= tb, ta < tb, taken from
// the nearer end.
Extended value_on_piece(Extended x, Extended ta, Extended ua, Extended tb, Extended ub) {
    if (x - ta <= tb - x) return ua + (ub - ua) * ((x - ta) / (tb - ta));
    return ub - (ub - ua) * ((tb - x) / (tb - ta));
}

// The data as a row list: points as they are, uniform samples at k (in samples, not seconds) with
// the closing row (M, u_0).
struct Rows {
    const Trace& trace;
    std::size_t size() const { return trace.samples() ? trace.size() + 1 : trace.size(); }
    Extended time(std::size_t k) const {
        return trace.samples() ? static_cast<Extended>(k) : static_cast<Extended>(trace.t[k]);
    }
    Extended value(std::size_t k) const { return k < trace.size() ? trace.u[k] : trace.u[0]; }
};

// The window [start, end] in the rows' time (seconds for points, samples for uniform samples), an
// end within rounding of the data's end taken as that end, so the whole data run from tau = 0 to
// tau = 1 exactly.
struct Window {
    Extended start = 0, end = 0;
};

Window window_in_rows(const Trace& trace, const Period& period) {
    const DataSpan span = data_span(trace);
    const double tolerance = end_tolerance(span);
    Extended start = period.start, end = static_cast<Extended>(period.start) + period.length;
    if (std::fabs(start - span.start) <= tolerance) start = span.start;
    if (std::fabs(end - span.end) <= tolerance) end = span.end;
    if (!trace.samples()) return {start, end};
    const auto M = static_cast<Extended>(trace.size());
    Window w{start * trace.rate, end * trace.rate};
    if (start == 0) w.start = 0;
    if (end == span.end) w.end = M;
    return w;
}

Nodes nodes_of(const Trace& trace, const Window& window) {
    const Rows rows{trace};
    const std::size_t count = rows.size();
    const Extended length = window.end - window.start;
    const auto turns = [&](Extended time) { return (time - window.start) / length; };
    // The first row at or after the start, and the first one after the end.
    std::size_t lo = 0, hi = count;
    {
        std::size_t a = 0, b = count;
        while (a < b) {
            const std::size_t m = a + (b - a) / 2;
            if (rows.time(m) < window.start)
                a = m + 1;
            else
                b = m;
        }
        lo = a;
        a = lo, b = count;
        while (a < b) {
            const std::size_t m = a + (b - a) / 2;
            if (rows.time(m) <= window.end)
                a = m + 1;
            else
                b = m;
        }
        hi = a;
    }
    Nodes nodes;
    const std::size_t inside = hi - lo;
    nodes.tau.reserve(inside + 2), nodes.left.reserve(inside + 2), nodes.right.reserve(inside + 2);
    if (lo == count || rows.time(lo) > window.start)
        nodes.add(0,
                  value_on_piece(window.start, rows.time(lo - 1), rows.value(lo - 1), rows.time(lo), rows.value(lo)));
    for (std::size_t k = lo; k < hi; ++k) nodes.add(turns(rows.time(k)), rows.value(k));
    if (nodes.tau.back() < 1)
        nodes.add(1, value_on_piece(window.end, rows.time(hi - 1), rows.value(hi - 1), rows.time(hi), rows.value(hi)));
    return nodes;
}

// ---- the closed form ----------------------------------------------------------------------------

constexpr int block_size = 512;           // harmonics of one block, anchored at 1 + 512 k
constexpr std::size_t chunk_size = 8192;  // nodes of one unit of work
constexpr std::size_t sum_run = 256;      // nodes summed in double before they join the 80-bit sums
constexpr int stretch = 16;               // harmonics turned in double from one 80-bit value

// The first n >= 1 with n h >= 1/2 (N + 1 when there is none up to N), by the very product the
// sums test against.
int first_wide_harmonic(Extended h, int N) {
    const auto wide = [h](int n) { return static_cast<Extended>(n) * h >= series_limit; };
    if (!wide(N)) return N + 1;
    const Extended guess = std::ceil(series_limit / h);
    int n = guess < 1 ? 1 : static_cast<int>(std::min<Extended>(guess, static_cast<Extended>(N)));
    while (n > 1 && wide(n - 1)) --n;
    while (!wide(n)) ++n;
    return n;
}

// G(x) of fourier/piece_integrals.h by its series, in double, for |x| < 1/2.
double rise_weight(double x) {
    static const std::array<double, 9> coefficient = [] {
        std::array<double, 9> c{};
        Extended factorial = 1;
        for (int k = 1; k <= 9; ++k) {
            factorial *= static_cast<Extended>((2 * k) * (2 * k + 1));
            c[static_cast<std::size_t>(k - 1)] =
                static_cast<double>((k % 2 == 1 ? 1 : -1) * static_cast<Extended>(2 * k) / factorial);
        }
        return c;
    }();
    const double x2 = x * x;
    double sum = coefficient[8];
    for (int k = 7; k >= 0; --k) sum = sum * x2 + coefficient[static_cast<std::size_t>(k)];
    return sum * x2;
}

// The sines and cosines of 2 pi n tau for n = from ... to (to - from below block_size), as
// doubles: every 16th from an 80-bit value (the first from fourier/turned_harmonics.h, the next
// ones turned on by the 16th power of the first harmonic), the 15 between turned on in double,
// which keeps each within some 1e-15 of its size.
void turn(Extended tau, int from, int to, double* s, double* c) {
    TurnedHarmonics turned(tau);
    Extended s1 = 0, c1 = 1;
    turned.fill(1, 1, [&](std::size_t, Extended sv, Extended cv) { s1 = sv, c1 = cv; });
    Extended sa = s1, ca = c1;
    if (from != 1) {
        turned.start_at(from);
        turned.fill(from, from, [&](std::size_t, Extended sv, Extended cv) { sa = sv, ca = cv; });
    }
    Extended s16 = s1, c16 = c1;
    for (int k = 0; k < 4; ++k) {
        const Extended doubled = 2 * s16 * c16;
        c16 = c16 * c16 - s16 * s16;
        s16 = doubled;
    }
    const auto ds1 = static_cast<double>(s1), dc1 = static_cast<double>(c1);
    for (int n = from; n <= to; n += stretch) {
        const int end = std::min(to, n + stretch - 1);
        auto sn = static_cast<double>(sa), cn = static_cast<double>(ca);
        auto i = static_cast<std::size_t>(n - from);
        s[i] = sn, c[i] = cn;
        for (int m = n + 1; m <= end; ++m) {
            const double next = sn * dc1 + cn * ds1;
            cn = cn * dc1 - sn * ds1;
            sn = next;
            ++i;
            s[i] = sn, c[i] = cn;
        }
        const Extended next = sa * c16 + ca * s16;
        ca = ca * c16 - sa * s16;
        sa = next;
    }
}

// The coefficients' shares of one block over one chunk of nodes, index n - first.
struct BlockSums {
    std::array<Extended, block_size> a{}, b{};
    void add(const BlockSums& o, int count) {
        for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) a[i] += o.a[i], b[i] += o.b[i];
    }
};

class ClosedForm {
public:
    ClosedForm(const Nodes& nodes, int N) : nodes_(nodes), N_(N) {
        const std::size_t pieces = nodes.size() - 1;
        first_wide_.resize(pieces);
        for (std::size_t i = 0; i < pieces; ++i)
            first_wide_[i] = first_wide_harmonic(pi_ext * (nodes.tau[i + 1] - nodes.tau[i]), N);
    }

    Extended mean() const {
        Extended sum = 0;
        for (std::size_t i = 0; i + 1 < nodes_.size(); ++i)
            sum += (nodes_.tau[i + 1] - nodes_.tau[i]) * (nodes_.right[i] + nodes_.left[i + 1]) / 2;
        return sum;
    }

    // Harmonics first ... last (within one block) over the nodes of chunk c. Each term is formed
    // with its factor 1 / (n pi) or 1 / (2 pi^2 n^2) and is then at most about the largest value
    // over n; runs of sum_run nodes are added in double, the runs in 80 bits.
    void sum(int first, int last, std::size_t c, BlockSums& out) const {
        out = BlockSums{};
        const std::size_t count = nodes_.size(), pieces = count - 1;
        const std::size_t from_node = c * chunk_size, to_node = std::min(count, from_node + chunk_size);
        const int harmonics = last - first + 1;
        std::array<double, block_size> over_n_pi{}, slope_factor{}, a{}, b{}, s{}, co{}, hs{}, hc{};
        for (int j = 0; j < harmonics; ++j) {
            const Extended v = 1 / (static_cast<Extended>(first + j) * pi_ext);
            over_n_pi[static_cast<std::size_t>(j)] = static_cast<double>(v);
            slope_factor[static_cast<std::size_t>(j)] = static_cast<double>(v * v / 2);
        }
        for (std::size_t i = from_node; i < to_node; ++i) {
            // The ends' terms of the pieces before and after node i where they are wide.
            const int wide_before = i > 0 ? first_wide_[i - 1] : N_ + 1;
            const int wide_after = i < pieces ? first_wide_[i] : N_ + 1;
            const int from = std::max(first, std::min(wide_before, wide_after));
            if (from <= last) {
                const auto u_before = static_cast<double>(nodes_.left[i]);
                const auto u_after = static_cast<double>(nodes_.right[i]);
                const double slope_before = wide_before <= N_ ? slope(i - 1) : 0;
                const double slope_after = wide_after <= N_ ? slope(i) : 0;
                turn(nodes_.tau[i], from, last, s.data(), co.data());
                // Up to three runs of harmonics, each with its own weights: where only one of
                // the two pieces is wide, then where both are.
                const int both = std::max(from, std::max(wide_before, wide_after));
                const auto run = [&](int n1, int n2, double u, double m) {
                    for (int n = n1; n <= n2; ++n) {
                        const auto j = static_cast<std::size_t>(n - first), k = static_cast<std::size_t>(n - from);
                        const double U = over_n_pi[j] * u, S = slope_factor[j] * m;
                        a[j] += U * s[k] + S * co[k];
                        b[j] += S * s[k] - U * co[k];
                    }
                };
                if (wide_before < wide_after)
                    run(from, std::min(last, both - 1), u_before, slope_before);
                else if (wide_after < wide_before)
                    run(from, std::min(last, both - 1), -u_after, -slope_after);
                run(both, last, u_before - u_after, slope_before - slope_after);
            }
            // The piece after node i about its midpoint where it is narrow.
            if (i < pieces && first_wide_[i] > first) {
                const int to = std::min(last, first_wide_[i] - 1);
                const Extended width = nodes_.tau[i + 1] - nodes_.tau[i];
                const auto h = static_cast<double>(pi_ext * width);
                const auto M = static_cast<double>((nodes_.right[i] + nodes_.left[i + 1]) / 2);
                const auto R = static_cast<double>((nodes_.left[i + 1] - nodes_.right[i]) / 2);
                turn((nodes_.tau[i] + nodes_.tau[i + 1]) / 2, first, to, s.data(), co.data());
                turn(width / 2, first, to, hs.data(), hc.data());
                for (int n = first; n <= to; ++n) {
                    const auto j = static_cast<std::size_t>(n - first);
                    const double G = rise_weight(n * h);
                    const double f = 2 * over_n_pi[j];
                    a[j] += f * (M * co[j] * hs[j] - R * s[j] * G);
                    b[j] += f * (M * s[j] * hs[j] + R * co[j] * G);
                }
            }
            if ((i + 1 - from_node) % sum_run == 0 || i + 1 == to_node) {
                for (std::size_t j = 0; j < static_cast<std::size_t>(harmonics); ++j) {
                    out.a[j] += a[j], out.b[j] += b[j];
                    a[j] = 0, b[j] = 0;
                }
            }
        }
    }

    std::size_t chunks() const { return (nodes_.size() + chunk_size - 1) / chunk_size; }
    // The work of one (block, chunk), as a share of all.
    double work(std::size_t c) const {
        return static_cast<double>(std::min(nodes_.size(), (c + 1) * chunk_size) - c * chunk_size);
    }

private:
    double slope(std::size_t piece) const {
        return static_cast<double>((nodes_.left[piece + 1] - nodes_.right[piece]) /
                                   (nodes_.tau[piece + 1] - nodes_.tau[piece]));
    }

    const Nodes& nodes_;
    int N_;
    std::vector<int> first_wide_;
};

int worker_count() {
    static const int cores = static_cast<int>(std::max(1u, std::min(8u, std::thread::hardware_concurrency())));
    return cores;
}

// Adds the closed form of the nodes to a[0 ... N], b[0 ... N]. False when progress stopped it
// (a and b are then half made). progress gets the share done of this part, 0 ... 1.
bool add_closed_form(const Nodes& nodes, std::vector<Extended>& a, std::vector<Extended>& b,
                     const std::function<bool(double)>& progress) {
    const int N = static_cast<int>(a.size()) - 1;
    if (nodes.size() < 2) return true;
    const ClosedForm form(nodes, N);
    a[0] += form.mean();
    const int blocks = (N + block_size - 1) / block_size;
    const std::size_t chunks = form.chunks();
    const double total = static_cast<double>(blocks) * static_cast<double>(nodes.size());
    // Blocks go in ranges of a bounded number of (block, chunk) units, whose sums are kept until
    // the range is added up in order.
    const std::size_t max_units = 512;
    const int range = static_cast<int>(std::max<std::size_t>(1, max_units / chunks));
    std::vector<BlockSums> sums;
    std::atomic<bool> stop{false};
    double done_before = 0;
    for (int first_block = 0; first_block < blocks; first_block += range) {
        const int last_block = std::min(blocks, first_block + range);
        const std::size_t units = static_cast<std::size_t>(last_block - first_block) * chunks;
        sums.resize(units);
        std::atomic<std::size_t> next{0};
        std::atomic<double> done{0};
        // Takes the next unit and sums it; false when there is none left or the work stopped.
        const auto run_next = [&] {
            if (stop.load(std::memory_order_relaxed)) return false;
            const std::size_t unit = next.fetch_add(1);
            if (unit >= units) return false;
            const int block = first_block + static_cast<int>(unit / chunks);
            const std::size_t c = unit % chunks;
            const int first = 1 + block * block_size, last = std::min(N, first + block_size - 1);
            form.sum(first, last, c, sums[unit]);
            const double w = form.work(c) * (last - first + 1) / block_size;
            double old = done.load();
            while (!done.compare_exchange_weak(old, old + w)) {}
            return true;
        };
        std::vector<std::thread> workers;
        const int helpers = std::min(worker_count(), static_cast<int>(std::min<std::size_t>(units, 64))) - 1;
        for (int j = 0; j < helpers; ++j)
            workers.emplace_back([&] {
                while (run_next()) {}
            });
        // This thread works too, and alone hears progress, between its units.
        while (run_next()) {
            if (progress && !progress(std::min(1.0, (done_before + done.load()) / total))) stop = true;
        }
        for (std::thread& t : workers) t.join();
        if (stop) return false;
        done_before += done.load();

        for (int block = first_block; block < last_block; ++block) {
            const int first = 1 + block * block_size, last = std::min(N, first + block_size - 1);
            const int count = last - first + 1;
            BlockSums total_sums;
            const std::size_t base = static_cast<std::size_t>(block - first_block) * chunks;
            for (std::size_t c = 0; c < chunks; ++c) total_sums.add(sums[base + c], count);
            for (int n = first; n <= last; ++n) {
                const auto i = static_cast<std::size_t>(n - first);
                a[static_cast<std::size_t>(n)] += total_sums.a[i];
                b[static_cast<std::size_t>(n)] += total_sums.b[i];
            }
        }
        if (progress && !progress(std::min(1.0, done_before / total))) return false;
    }
    return true;
}

// ---- the uniform path ---------------------------------------------------------------------------

// The FFTW planner keeps global state: plans are made and destroyed one at a time.
std::mutex& planner_mutex() {
    static std::mutex m;
    return m;
}

struct FftwBuffer {
    explicit FftwBuffer(std::size_t doubles) : data(static_cast<double*>(fftw_malloc(sizeof(double) * doubles))) {
        if (!data) throw std::bad_alloc();
    }
    ~FftwBuffer() { fftw_free(data); }
    FftwBuffer(const FftwBuffer&) = delete;
    FftwBuffer& operator=(const FftwBuffer&) = delete;
    double* data;
};

struct Plan {
    fftw_plan plan = nullptr;
    Plan(int L, double* data) {
        const std::lock_guard<std::mutex> lock(planner_mutex());
        plan = fftw_plan_dft_r2c_1d(L, data, reinterpret_cast<fftw_complex*>(data), FFTW_ESTIMATE);
    }
    ~Plan() {
        const std::lock_guard<std::mutex> lock(planner_mutex());
        if (plan) fftw_destroy_plan(plan);
    }
    Plan(const Plan&) = delete;
    Plan& operator=(const Plan&) = delete;
};

// The harmonics 0 ... N of the periodic straight-line interpolant of x[0 ... L-1] at k / L.
bool add_uniform(const std::vector<double>& x, std::size_t L, std::vector<Extended>& a, std::vector<Extended>& b,
                 const std::function<bool(double)>& progress) {
    const std::size_t half = L / 2 + 1;
    const FftwBuffer buffer(2 * half);
    const Plan plan(static_cast<int>(L), buffer.data);
    if (!plan.plan) throw std::runtime_error("FFTW made no plan for " + std::to_string(L) + " samples");
    std::copy(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(L), buffer.data);
    if (progress && !progress(0.1)) return false;
    fftw_execute(plan.plan);
    if (progress && !progress(0.5)) return false;

    const auto* X = reinterpret_cast<const fftw_complex*>(buffer.data);
    const auto length = static_cast<Extended>(L);
    const int N = static_cast<int>(a.size()) - 1;
    a[0] += static_cast<Extended>(X[0][0]) / length;
    constexpr int report_every = 1 << 16;
    for (int n = 1; n <= N; ++n) {
        const std::size_t m = static_cast<std::size_t>(n) % L;
        if (m == 0) continue;  // sinc^2 is 0 at every multiple of L
        // X_m for m above L/2 is the conjugate of X_(L - m); sin^2(pi n / L) has the period L in
        // n and is even about L/2, so it is taken of the smaller of m and L - m.
        const std::size_t low = std::min(m, L - m);
        const Extended re = X[low][0], im = m == low ? X[low][1] : -X[low][1];
        const Extended s = std::sin(pi_ext * static_cast<Extended>(low) / length);
        const Extended x_n = pi_ext * static_cast<Extended>(n) / length;
        const Extended weight = 2 * (s * s) / (x_n * x_n) / length;
        a[static_cast<std::size_t>(n)] += weight * re;
        b[static_cast<std::size_t>(n)] -= weight * im;
        if (progress && n % report_every == 0 && !progress(0.5 + 0.5 * n / N)) return false;
    }
    return true;
}

// The common step of points on a uniform grid, when every time lies within 1e-9 of a step of it.
bool on_uniform_grid(const Trace& trace) {
    const std::vector<double>& t = trace.t;
    const std::size_t M = t.size();
    if (M < 2) return false;
    const Extended step = (static_cast<Extended>(t.back()) - t.front()) / static_cast<Extended>(M - 1);
    if (!(step > 0)) return false;
    const Extended tolerance = 1e-9L * step;
    for (std::size_t k = 0; k < M; ++k) {
        const Extended grid = t.front() + static_cast<Extended>(k) * step;
        if (std::fabs(t[k] - grid) > tolerance) return false;
    }
    return true;
}

// The piece sums of the figures over the nodes.
PieceSums piece_sums(const Nodes& nodes) {
    PieceSums sums;
    for (std::size_t i = 0; i + 1 < nodes.size(); ++i)
        sums.add(nodes.tau[i + 1] - nodes.tau[i], nodes.right[i], nodes.left[i + 1]);
    return sums;
}

}  // namespace

std::optional<Series> compute_series(const Trace& trace, const Period& period, int N, SeriesPath path,
                                     const Progress& progress) {
    if (N < 0 || N > max_order) throw std::out_of_range("series of " + std::to_string(N) + " harmonics");
    if (trace.size() == 0 || !(period.length > 0)) throw std::invalid_argument("series of no period");
    // The figures need the harmonics up to figures_order: a shorter table is cut after them.
    const int order = std::max(N, figures_order);
    const auto size = static_cast<std::size_t>(order) + 1;
    Series series;
    series.period = period;
    series.a.assign(size, 0);
    series.b.assign(size, 0);

    const Window window = window_in_rows(trace, period);
    const Rows rows{trace};
    const Extended data_start = rows.time(0), data_end = rows.time(rows.size() - 1);
    if (!(window.start >= data_start && window.end <= data_end && window.end > window.start))
        throw std::invalid_argument("series of a period outside the data");
    const bool whole = window.start == data_start && window.end == data_end;
    const bool grid = whole && path == SeriesPath::Chosen && (trace.samples() || on_uniform_grid(trace)) &&
                      trace.size() <= static_cast<std::size_t>(std::numeric_limits<int>::max());
    if (progress && !progress(0)) return std::nullopt;
    if (grid) {
        series.through_fft = true;
        const std::size_t L = trace.samples() ? trace.size() : trace.size() - 1;
        const auto share = [&progress](double from, double to) {
            return [&progress, from, to](double done) { return !progress || progress(from + (to - from) * done); };
        };
        if (!add_uniform(trace.u, L, series.a, series.b, share(0, trace.samples() ? 1.0 : 0.9))) return std::nullopt;
        if (!trace.samples()) {
            // The last piece ends at the last value, not back at the first.
            Nodes difference;
            difference.add(static_cast<Extended>(L - 1) / static_cast<Extended>(L), 0);
            difference.add(1, static_cast<Extended>(trace.u.back()) - trace.u.front());
            if (!add_closed_form(difference, series.a, series.b, share(0.9, 1))) return std::nullopt;
        }
        // The figures from the rows themselves, the period being their whole span.
        PieceSums sums;
        Extended peak = 0;
        const Extended length = data_end - data_start;
        for (std::size_t k = 0; k + 1 < rows.size(); ++k) {
            const Extended u1 = rows.value(k), u2 = rows.value(k + 1);
            peak = std::max(peak, std::fabs(u1));
            const Extended width = rows.time(k + 1) - rows.time(k);
            if (width > 0) sums.add(width / length, u1, u2);
        }
        peak = std::max(peak, std::fabs(rows.value(rows.size() - 1)));
        series.figures = figures_of(sums, peak, series.a, series.b);
    } else {
        const Nodes nodes = nodes_of(trace, window);
        if (!add_closed_form(nodes, series.a, series.b, progress)) return std::nullopt;
        series.figures = figures_of(piece_sums(nodes), nodes.peak, series.a, series.b);
    }
    if (progress && !progress(1)) return std::nullopt;
    series.a.resize(static_cast<std::size_t>(N) + 1);
    series.b.resize(static_cast<std::size_t>(N) + 1);
    return series;
}

std::optional<Series> compute_series(const Trace& trace, const Period& period, int N, const Progress& progress) {
    return compute_series(trace, period, N, SeriesPath::Chosen, progress);
}

AmplitudeSpectrum spectrum_of(const Series& series, int N) {
    AmplitudeSpectrum spectrum;
    const int last = std::min(N, series.order());
    for (int n = 1; n <= last; ++n) {
        const auto i = static_cast<std::size_t>(n);
        spectrum.lines.push_back({n, real_term(n, series.a[i], series.b[i]).A, std::nullopt});
    }
    if (spectrum.lines.empty()) return spectrum;
    const Extended A1 = spectrum.lines.front().A;
    for (SpectrumLine& line : spectrum.lines) line.dB = level_dB(line.A, A1);
    return spectrum;
}

}  // namespace waveform
