#pragma once
// An independent reference for the coefficient computation, in __float128 (113-bit significand),
// from the straight pieces of a table. The integrals of a piece come one of two ways:
//   - quadrature: Gauss-Legendre on sub-intervals, good for a piece of any width down to the
//     subnormal; its cost grows with the square of the order, so it serves the window's 20
//     harmonics and a few hundred;
//   - closed_form: straight from the slope and the two ends of a piece at every n, for orders in
//     the tens of thousands. The slope form loses to cancellation what the piece is narrow: fine
//     for pieces down to some 1e-15 of the period, which leave most of the 49 bits beyond the
//     computation's 64. Checked against the quadrature (coefficients_reference_test).
// The pieces are summed plainly, or with the running sums zeroed below 1e-12 after each piece as
// the computation does; the integrals over the entered part then become the coefficients of the
// whole period by the tests' own reading of each symmetry (testing/symmetries.h), which is itself
// checked against the integrals of the whole period completed from the entered part
// (period_reference). The computation under test works in 80 bits with its own arrangement of
// the integrals, its own sines and cosines and its own table of the modes.
//
// Link with quadmath (g++ and clang++ both take __float128 on x86-64).
#include <quadmath.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "testing/symmetries.h"

__extension__ typedef __float128 Quad;

namespace reference {

inline constexpr int harmonics = 20;  // the window's order
inline constexpr long double zero_threshold = 1e-12L;

inline Quad quad_pi() { return acosq(Quad(-1)); }

struct Piece {
    Quad t0, u0, t1, u1;  // a straight line from (t0, u0) to (t1, u1), t0 < t1
};

// a[0 ... order], b[0 ... order] (b[0] stays 0): a0 = integral of U; a_n, b_n = 2 * integral of
// U cos / sin (2 pi n t).
struct Coefficients {
    explicit Coefficients(int order = harmonics)
        : a(static_cast<std::size_t>(order) + 1), b(static_cast<std::size_t>(order) + 1) {}
    int order() const { return static_cast<int>(a.size()) - 1; }
    std::vector<Quad> a, b;
};

enum class Rule { quadrature, closed_form };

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

// The integrals of one piece by quadrature. Sub-intervals of at most 4 radians of the highest
// harmonic's phase keep the rule's error below 1e-28 relative.
inline Coefficients quadrature(const Piece& p, int order) {
    const GaussLegendre& gl = gauss_legendre();
    const Quad two_pi = 2 * quad_pi();
    Coefficients r(order);
    const Quad width = p.t1 - p.t0;
    const int parts = 1 + static_cast<int>(width * two_pi * order / 4);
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
            for (std::size_t n = 1; n < r.a.size(); ++n) {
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

// The integrals of one piece in closed form, from its slope m and its ends at every n, w = 2 pi n:
//   2 * integral of (u0 + m (t - t0)) cos (w t) = 2 [(u1 sin w t1 - u0 sin w t0) / w + m (cos w t1 - cos w t0) / w^2],
//   2 * integral of (u0 + m (t - t0)) sin (w t) = 2 [(u0 cos w t0 - u1 cos w t1) / w + m (sin w t1 - sin w t0) / w^2].
inline Coefficients closed_form(const Piece& p, int order) {
    const Quad two_pi = 2 * quad_pi();
    Coefficients r(order);
    const Quad m = (p.u1 - p.u0) / (p.t1 - p.t0);
    r.a[0] = (p.t1 - p.t0) * (p.u0 + p.u1) / 2;
    for (std::size_t n = 1; n < r.a.size(); ++n) {
        const Quad w = two_pi * static_cast<int>(n);
        const Quad s0 = sinq(w * p.t0), s1 = sinq(w * p.t1), c0 = cosq(w * p.t0), c1 = cosq(w * p.t1);
        r.a[n] = 2 * ((p.u1 * s1 - p.u0 * s0) / w + m * (c1 - c0) / (w * w));
        r.b[n] = 2 * ((p.u0 * c0 - p.u1 * c1) / w + m * (s1 - s0) / (w * w));
    }
    return r;
}

inline Coefficients integrals(const Piece& p, int order, Rule rule) {
    // A piece moved by a symmetry may lose its width to rounding (0.5 + 1e-4940 is 0.5); what it
    // would add lies far below any tolerance.
    if (!(p.t1 - p.t0 > 0)) return Coefficients(order);
    return rule == Rule::quadrature ? quadrature(p, order) : closed_form(p, order);
}

// The pieces' integrals summed in order. With zeroing, every running sum below 1e-12 is set to 0
// after each piece, as the computation does. A running sum within a millionth of the threshold
// may be zeroed by one side and kept by the other, whose sums differ in the last bits;
// near_threshold, when given, tells whether any came that close.
inline Coefficients summed(const std::vector<Piece>& pieces, int order, Rule rule, bool zeroing,
                           bool* near_threshold = nullptr) {
    Coefficients sum(order);
    const Quad threshold = Quad(zero_threshold);
    bool near = false;
    auto zero_small = [&](Quad& x) {
        near = near || fabsq(fabsq(x) - threshold) < threshold * Quad(1e-6);
        if (fabsq(x) < threshold) x = 0;
    };
    for (const Piece& p : pieces) {
        const Coefficients c = integrals(p, order, rule);
        for (std::size_t n = 0; n < sum.a.size(); ++n) {
            sum.a[n] += c.a[n];
            sum.b[n] += c.b[n];
            if (!zeroing) continue;
            zero_small(sum.a[n]);
            zero_small(sum.b[n]);
        }
    }
    if (near_threshold) *near_threshold = near;
    return sum;
}

// The plain sums, by quadrature unless told.
inline Coefficients integrate(const std::vector<Piece>& pieces, int order = harmonics, Rule rule = Rule::quadrature) {
    return summed(pieces, order, rule, false);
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

// The same of rows (t, U).
template <class Real>
std::vector<Piece> pieces_of(const std::vector<std::pair<Real, Real>>& rows) {
    std::vector<Real> t, U;
    for (const auto& [time, value] : rows) {
        t.push_back(time);
        U.push_back(value);
    }
    return pieces_of(t, U);
}

// ---- the symmetries ---------------------------------------------------------------------------

// What the mode keeps of the integrals over the entered part, times the copies of that part in
// one period; the rest exactly 0.
inline Coefficients symmetrised(int mode, Coefficients c) {
    const symmetries::Symmetry s = symmetries::of_mode(mode);
    const int copies = symmetries::copies(s);
    for (std::size_t k = 0; k < c.a.size(); ++k) {
        const int n = static_cast<int>(k);
        c.a[k] = symmetries::keeps_a(s, n) ? c.a[k] * copies : 0;
        c.b[k] = symmetries::keeps_b(s, n) ? c.b[k] * copies : 0;
    }
    return c;
}

// The coefficients as the computation defines them: the pieces of the entered part in order by
// quadrature, the running sums zeroed below 1e-12 after each piece, then the mode's symmetry.
inline Coefficients entered_reference(int mode, const std::vector<Piece>& entered, bool* near_threshold = nullptr) {
    return symmetrised(mode, summed(entered, harmonics, Rule::quadrature, true, near_threshold));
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

// The whole period from the entered part, straight from the symmetries: a function symmetry
// alone mirrors the entered half about 1/2 (U(1 - t) = +-U(t)), a half-period symmetry alone
// repeats it (U(t + 1/2) = +-U(t)). With both, the entered quarter is mirrored about 1/4 by the
// two together (U(1/2 - t) = +-U(t)), and that half repeated.
inline std::vector<Piece> whole_period(int mode, const std::vector<Piece>& entered) {
    using symmetries::Parity;
    const symmetries::Symmetry s = symmetries::of_mode(mode);
    const int function_sign = symmetries::sign_of(s.function), half_sign = symmetries::sign_of(s.half_period);
    if (s.half_period == Parity::none)
        return s.function == Parity::none ? entered : joined(entered, mapped(entered, 1, -1, function_sign));
    if (s.function == Parity::none) return joined(entered, mapped(entered, Quad(0.5), +1, half_sign));
    const std::vector<Piece> half = joined(entered, mapped(entered, Quad(0.5), -1, function_sign * half_sign));
    return joined(half, mapped(half, Quad(0.5), +1, half_sign));
}

// The integrals of the whole period, without any zeroing.
inline Coefficients period_reference(int mode, const std::vector<Piece>& entered, int order = harmonics,
                                     Rule rule = Rule::quadrature) {
    return integrate(whole_period(mode, entered), order, rule);
}

}  // namespace reference
