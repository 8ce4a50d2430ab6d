#pragma once
// An independent reference for the coefficient computation, in __float128 (113-bit significand):
// the Fourier integrals of each straight piece by Gauss-Legendre quadrature, summed and zeroed
// piece by piece as the computation does, then turned into the coefficients of the whole period
// by the reference's own reading of each symmetry. That reading is itself checked against the
// integrals of the whole period, completed from the entered part by the symmetries
// (period_reference). The computation under test uses the closed form at 80 bits; the two share
// no formula.
//
// Link with quadmath (g++ and clang++ both take __float128 on x86-64).
#include <quadmath.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

__extension__ typedef __float128 Quad;

namespace reference {

inline constexpr int harmonics = 20;
inline constexpr long double zero_threshold = 1e-12L;

inline Quad quad_pi() { return acosq(Quad(-1)); }

struct Piece {
    Quad t0, u0, t1, u1;  // a straight line from (t0, u0) to (t1, u1), t0 < t1
};

struct Coefficients {
    std::array<Quad, harmonics + 1> a{}, b{};  // b[0] unused
};

// 20-point Gauss-Legendre rule on [-1, 1]: exact for polynomials up to degree 39.
constexpr int gl_points = 20;
struct GaussLegendre {
    std::array<Quad, gl_points> x{}, w{};
};

inline const GaussLegendre& gauss_legendre() {
    static const GaussLegendre gl = [] {
        GaussLegendre r;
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
            r.x[i] = z;
            r.w[i] = 2 / ((1 - z * z) * dp * dp);
        }
        return r;
    }();
    return gl;
}

// The integrals of one piece: a0 = integral of U over [t0, t1]; a_n, b_n = 2 * integral of
// U cos / sin (2 pi n t). Sub-intervals of at most 4 radians of the highest harmonic's phase keep
// the rule's error below 1e-28 relative.
inline Coefficients integrate(const Piece& p) {
    const GaussLegendre& gl = gauss_legendre();
    const Quad two_pi = 2 * quad_pi();
    Coefficients r;
    const Quad width = p.t1 - p.t0;
    // A piece moved by a symmetry may lose its width to rounding (0.5 + 1e-4940 is 0.5); what it
    // would add lies far below any tolerance.
    if (!(width > 0)) return r;
    const int parts = 1 + static_cast<int>(width * two_pi * harmonics / 4);
    for (int k = 0; k < parts; ++k) {
        const Quad s0 = p.t0 + width * k / parts, s1 = p.t0 + width * (k + 1) / parts;
        const Quad mid = (s0 + s1) / 2, half = (s1 - s0) / 2;
        for (int j = 0; j < gl_points; ++j) {
            const Quad t = mid + half * gl.x[j];
            // The line through both ends, from the nearer end (no cancellation at either).
            const Quad u = (t - p.t0 <= p.t1 - t) ? p.u0 + (p.u1 - p.u0) * ((t - p.t0) / width)
                                                  : p.u1 - (p.u1 - p.u0) * ((p.t1 - t) / width);
            const Quad wu = half * gl.w[j] * u;
            r.a[0] += wu;
            const Quad s1n = sinq(two_pi * t), c1n = cosq(two_pi * t);
            Quad s = s1n, c = c1n;  // sin and cos of n * 2 pi t by angle addition
            for (int n = 1; n <= harmonics; ++n) {
                r.a[n] += 2 * wu * c;
                r.b[n] += 2 * wu * s;
                const Quad next_s = s * c1n + c * s1n;
                c = c * c1n - s * s1n;
                s = next_s;
            }
        }
    }
    return r;
}

inline Coefficients integrate(const std::vector<Piece>& pieces) {
    Coefficients sum;
    for (const Piece& p : pieces) {
        const Coefficients c = integrate(p);
        for (int n = 0; n <= harmonics; ++n) {
            sum.a[n] += c.a[n];
            sum.b[n] += c.b[n];
        }
    }
    return sum;
}

// The straight pieces of a table, rows in order; a step between two rows of one time adds nothing.
template <class Real>
std::vector<Piece> pieces_of(const std::vector<Real>& t, const std::vector<Real>& U) {
    std::vector<Piece> pieces;
    for (std::size_t k = 0; k + 1 < t.size(); ++k) {
        if (t[k] == t[k + 1]) continue;
        pieces.push_back({Quad(t[k]), Quad(U[k]), Quad(t[k + 1]), Quad(U[k + 1])});
    }
    return pieces;
}

// ---- the symmetries ---------------------------------------------------------------------------

// What each mode keeps of the integrals over the entered part, and the copies of that part in one
// period: an even function has only cosine terms, an odd one only sine terms; an even half-period
// symmetry keeps even n, an odd one odd n (a0 counts as even).
struct Symmetry {
    bool a_even, a_odd, b_even, b_odd;
    int copies;
};

inline Symmetry symmetry(int mode) {
    constexpr Symmetry table[] = {
        {true, true, true, true, 1},    {true, true, false, false, 2}, {true, false, false, false, 4},
        {false, true, false, false, 4}, {false, false, true, true, 2}, {false, false, true, false, 4},
        {false, false, false, true, 4}, {true, false, true, false, 2}, {false, true, false, true, 2},
    };
    return table[mode];
}

inline Coefficients symmetrised(int mode, Coefficients c) {
    const Symmetry s = symmetry(mode);
    for (int n = 0; n <= harmonics; ++n) {
        const bool even = n % 2 == 0;
        c.a[n] = (even ? s.a_even : s.a_odd) ? c.a[n] * s.copies : 0;
        c.b[n] = n > 0 && (even ? s.b_even : s.b_odd) ? c.b[n] * s.copies : 0;
    }
    return c;
}

// The coefficients as the computation defines them: the pieces of the entered part in order, the
// running sums zeroed below 1e-12 after each piece, then the mode's symmetry. A running sum within
// a millionth of the threshold may be zeroed by one side and kept by the other, whose sums differ
// in the last bits; near_threshold, when given, tells whether any came that close.
inline Coefficients entered_reference(int mode, const std::vector<Piece>& entered, bool* near_threshold = nullptr) {
    Coefficients sum;
    const Quad threshold = Quad(zero_threshold);
    bool near = false;
    auto zero_small = [&](Quad& x) {
        near = near || fabsq(fabsq(x) - threshold) < threshold * Quad(1e-6);
        if (fabsq(x) < threshold) x = 0;
    };
    for (const Piece& p : entered) {
        const Coefficients c = integrate(p);
        for (int n = 0; n <= harmonics; ++n) {
            sum.a[n] += c.a[n];
            sum.b[n] += c.b[n];
            zero_small(sum.a[n]);
            zero_small(sum.b[n]);
        }
    }
    if (near_threshold) *near_threshold = near;
    return symmetrised(mode, sum);
}

// The image of pieces under t -> offset + direction * t, U -> sign * U.
inline std::vector<Piece> mapped(const std::vector<Piece>& pieces, Quad offset, int direction, int sign) {
    std::vector<Piece> out;
    for (const Piece& p : pieces) {
        Piece q{offset + direction * p.t0, sign * p.u0, offset + direction * p.t1, sign * p.u1};
        if (q.t0 > q.t1) q = {q.t1, q.u1, q.t0, q.u0};
        out.push_back(q);
    }
    return out;
}

inline std::vector<Piece> joined(std::vector<Piece> a, const std::vector<Piece>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The whole period from the entered part, straight from the symmetries: even function
// U(1 - t) = U(t), odd function U(1 - t) = -U(t), even half-period symmetry U(t + 1/2) = U(t),
// odd U(t + 1/2) = -U(t). With both, U(1/2 - t) follows from the two together.
inline std::vector<Piece> whole_period(int mode, const std::vector<Piece>& entered) {
    switch (mode) {
    case 0: return entered;
    case 1: return joined(entered, mapped(entered, 1, -1, +1));
    case 4: return joined(entered, mapped(entered, 1, -1, -1));
    case 7: return joined(entered, mapped(entered, Quad(0.5), +1, +1));
    case 8: return joined(entered, mapped(entered, Quad(0.5), +1, -1));
    default: break;
    }
    const bool even_function = mode == 2 || mode == 3;
    const bool even_half = mode == 2 || mode == 5;
    const int mirror = (even_function ? 1 : -1) * (even_half ? 1 : -1);
    const std::vector<Piece> half = joined(entered, mapped(entered, Quad(0.5), -1, mirror));
    return joined(half, mapped(half, Quad(0.5), +1, even_half ? 1 : -1));
}

// The integrals of the whole period, without any zeroing.
inline Coefficients period_reference(int mode, const std::vector<Piece>& entered) {
    return integrate(whole_period(mode, entered));
}

}  // namespace reference
