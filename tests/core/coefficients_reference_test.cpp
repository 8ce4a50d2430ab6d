// Random tables in every mode against an independent reference: the table is completed to the
// whole period by the mode's symmetry (as the graph shows it), and the Fourier integrals of that
// period are evaluated by Gauss-Legendre quadrature in __float128 (113-bit significand). The
// computation under test integrates only the entered part in closed form at 80 bits and then
// applies the mode's post-processing, so the two share no formula.
#include <quadmath.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fourier/coefficients.h"
#include "testing/extended_match.h"

namespace {

__extension__ typedef __float128 Quad;

Quad quad_pi() { return acosq(Quad(-1)); }

struct Piece {
    Quad t0, u0, t1, u1;  // a straight line from (t0, u0) to (t1, u1), t0 < t1
};

// 20-point Gauss-Legendre rule on [-1, 1]: exact for polynomials up to degree 39.
constexpr int gl_points = 20;
struct GaussLegendre {
    std::array<Quad, gl_points> x{}, w{};
};

GaussLegendre make_gauss_legendre() {
    GaussLegendre gl;
    const Quad qpi = quad_pi();
    for (int i = 0; i < gl_points; ++i) {
        Quad z = cosq(qpi * (i + Quad(0.75)) / (gl_points + Quad(0.5)));
        Quad dp = 0;
        for (int iter = 0; iter < 100; ++iter) {
            Quad p0 = 1, p1 = z;
            for (int k = 2; k <= gl_points; ++k) {
                const Quad p2 = ((2 * k - 1) * z * p1 - (k - 1) * p0) / k;
                p0 = p1;
                p1 = p2;
            }
            dp = gl_points * (z * p1 - p0) / (z * z - 1);
            const Quad dz = p1 / dp;
            z -= dz;
            if (fabsq(dz) < Quad(1e-33)) break;
        }
        gl.x[i] = z;
        gl.w[i] = 2 / ((1 - z * z) * dp * dp);
    }
    return gl;
}

struct Reference {
    std::array<Quad, harmonic_count + 1> a{}, b{};
};

// a0 = integral of U over [0, 1]; a_n, b_n = 2 * integral of U cos / sin (2 pi n t).
Reference integrate(const std::vector<Piece>& period) {
    static const GaussLegendre gl = make_gauss_legendre();
    const Quad two_pi = 2 * quad_pi();
    Reference r;
    for (const Piece& p : period) {
        // Sub-intervals of at most 4 radians of the highest harmonic's phase: the rule's error
        // there is below 1e-28 relative.
        const Quad width = p.t1 - p.t0;
        const int parts = 1 + static_cast<int>(width * two_pi * harmonic_count / 4);
        for (int k = 0; k < parts; ++k) {
            const Quad s0 = p.t0 + width * k / parts, s1 = p.t0 + width * (k + 1) / parts;
            const Quad mid = (s0 + s1) / 2, half = (s1 - s0) / 2;
            for (int j = 0; j < gl_points; ++j) {
                const Quad t = mid + half * gl.x[j];
                const Quad u = p.u0 + (p.u1 - p.u0) * (t - p.t0) / width;
                const Quad wu = half * gl.w[j] * u;
                r.a[0] += wu;
                const Quad s1n = sinq(two_pi * t), c1n = cosq(two_pi * t);
                Quad s = s1n, c = c1n;  // sin and cos of n * 2 pi t by angle addition
                for (int n = 1; n <= harmonic_count; ++n) {
                    r.a[n] += 2 * wu * c;
                    r.b[n] += 2 * wu * s;
                    const Quad next_s = s * c1n + c * s1n;
                    c = c * c1n - s * s1n;
                    s = next_s;
                }
            }
        }
    }
    return r;
}

// The image of pieces under t -> offset + direction * t, U -> sign * U.
std::vector<Piece> mapped(const std::vector<Piece>& pieces, Quad offset, int direction, int sign) {
    std::vector<Piece> out;
    for (const Piece& p : pieces) {
        Piece q{offset + direction * p.t0, sign * p.u0, offset + direction * p.t1, sign * p.u1};
        if (q.t0 > q.t1) q = {q.t1, q.u1, q.t0, q.u0};
        out.push_back(q);
    }
    return out;
}

std::vector<Piece> joined(std::vector<Piece> a, const std::vector<Piece>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The whole period from the entered part, straight from the symmetries: even function
// U(1 - t) = U(t), odd function U(1 - t) = -U(t), even half-period symmetry U(t + 1/2) = U(t),
// odd U(t + 1/2) = -U(t). With both, U(1/2 - t) follows from the two together.
std::vector<Piece> whole_period(int mode, const std::vector<Piece>& entered) {
    switch (mode) {
    case 0: return entered;
    case 1: return joined(entered, mapped(entered, 1, -1, +1));
    case 4: return joined(entered, mapped(entered, 1, -1, -1));
    case 7: return joined(entered, mapped(entered, Quad(0.5), +1, +1));
    case 8: return joined(entered, mapped(entered, Quad(0.5), +1, -1));
    default: break;
    }
    // Quarter modes: first the half period, then its shifted copy.
    const bool even_function = mode == 2 || mode == 3;
    const bool even_half = mode == 2 || mode == 5;
    // U(1/2 - t) = (half-period sign) * (function sign) * U(t).
    const int mirror = (even_function ? 1 : -1) * (even_half ? 1 : -1);
    const std::vector<Piece> half = joined(entered, mapped(entered, Quad(0.5), -1, mirror));
    return joined(half, mapped(half, Quad(0.5), +1, even_half ? 1 : -1));
}

struct Table {
    std::vector<Extended> t, U;
};

// Rows from t/T = 0 to the mode's limit with 0 ... 6 times between, at least 1 % of the entered
// part apart; each time carries one row, a jump (two rows) or now and then three rows. Under
// modes 7 and 8 the table may end before t/T = 0.5. At most 12 rows.
Table random_table(int mode, std::mt19937_64& rng) {
    const Extended L = t_limit_of(mode);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    auto extended_unit = [&rng] { return static_cast<Extended>(rng() >> 1) * 0x1p-63L; };

    std::vector<Extended> times;
    const int inner = static_cast<int>(rng() % 7);
    while (true) {
        times.assign(1, 0.0L);
        for (int i = 0; i < inner; ++i) times.push_back(extended_unit() * L);
        std::sort(times.begin(), times.end());
        const bool short_end = (mode == 7 || mode == 8) && inner > 0 && unit(rng) < 0.3;
        if (!short_end) times.push_back(L);
        bool spaced = true;
        for (std::size_t i = 1; i < times.size(); ++i) spaced = spaced && times[i] - times[i - 1] >= 0.01L * L;
        if (spaced) break;
    }

    Table table;
    for (const Extended t : times) {
        const double r = unit(rng);
        const int rows = r < 0.6 ? 1 : r < 0.93 ? 2 : 3;
        for (int k = 0; k < rows && table.t.size() < point_count; ++k) {
            table.t.push_back(t);
            table.U.push_back(static_cast<Extended>(unit(rng) * 20.0 - 10.0));
        }
    }
    // Rows dropped for room may have cut the table short: it then ends where it ends.
    return table;
}

std::vector<Piece> entered_pieces(const Table& table) {
    std::vector<Piece> pieces;
    for (std::size_t k = 0; k + 1 < table.t.size(); ++k) {
        if (table.t[k] == table.t[k + 1]) continue;
        pieces.push_back({table.t[k], table.U[k], table.t[k + 1], table.U[k + 1]});
    }
    return pieces;
}

std::uint64_t seed() {
    if (const char* s = std::getenv("OBERTON_TEST_SEED")) return std::strtoull(s, nullptr, 10);
    return 20240917;
}

class ReferenceTest : public ::testing::TestWithParam<int> {};

TEST_P(ReferenceTest, RandomTablesMatchTheWholePeriodIntegrals) {
    const int mode = GetParam();
    const std::uint64_t base_seed = seed();
    std::mt19937_64 rng(base_seed + static_cast<std::uint64_t>(mode));
    std::cout << "seed " << base_seed << " (+ mode " << mode << "); set OBERTON_TEST_SEED to repeat\n";
    RecordProperty("seed", std::to_string(base_seed));

    constexpr int tables = 25;
    long double worst = 0;  // largest error relative to the largest coefficient
    for (int round = 0; round < tables; ++round) {
        const Table table = random_table(mode, rng);
        SCOPED_TRACE("table " + std::to_string(round) + " with " + std::to_string(table.t.size()) + " rows");

        CalcState state;
        state.change_mode(mode);
        for (std::size_t i = 0; i < table.t.size(); ++i) {
            state.t_T[i] = table.t[i];
            state.U_t[i] = table.U[i];
        }
        state.last_point = static_cast<std::uint8_t>(table.t.size() - 1);
        CoefficientStore st;
        compute_coefficients(state, st);

        const Reference ref = integrate(whole_period(mode, entered_pieces(table)));
        long double largest = 0;
        for (int n = 0; n <= harmonic_count; ++n) {
            largest = std::max({largest, std::fabs(static_cast<long double>(ref.a[n])),
                                std::fabs(static_cast<long double>(ref.b[n]))});
        }
        const long double tol = 1e-15L * largest;
        // A running sum below 1e-12 is zeroed; a coefficient whose exact value lies below that
        // (times the mode's factor 4 at most) may come out as 0. The chance that a random table
        // passes a running sum that small on its way to a larger result is negligible.
        const long double zeroed_below = 4 * zero_threshold + tol;

        auto check = [&](long double got, Quad want_q, const std::string& what) {
            const long double want = static_cast<long double>(want_q);
            const long double err = std::fabs(got - want);
            if (got == 0 && std::fabs(want) < zeroed_below) return;
            worst = std::max(worst, err / largest);
            EXPECT_LE(err, tol) << what << ": got " << testing_ext::extended_text(got) << ", reference "
                                << testing_ext::extended_text(want);
        };
        for (int n = 0; n <= harmonic_count; ++n) {
            check(st.a_cos[n], ref.a[n], "a" + std::to_string(n));
            if (n > 0) check(st.b_sin[n], ref.b[n], "b" + std::to_string(n));
        }
    }
    RecordProperty("worst_relative_error", testing_ext::extended_text(worst));
    std::cout << "mode " << mode << ": worst error / largest coefficient = " << testing_ext::extended_text(worst)
              << "\n";
}

INSTANTIATE_TEST_SUITE_P(AllModes, ReferenceTest, ::testing::Range(0, mode_count));

}  // namespace
