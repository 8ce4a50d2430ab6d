#include "signal/curve.h"

#include "runtime/round.h"

std::int64_t X(Extended t) { return 240 + Round(285 * t); }
std::int64_t XR(Extended t) { return 525 - Round(285 * t); }
std::int64_t XH(Extended t) { return 240 + Round(285 * (t + 0.5L)); }
std::int64_t XHR(Extended t) { return 525 - Round(285 * (t + 0.5L)); }

std::vector<LinePiece> curve_pieces(const CalcState& state) {
    const int L = state.last_point;
    const Extended t0 = state.t_T[0], u0 = state.U_t[0];  // row 0
    const Extended tL = state.t_T[L], uL = state.U_t[L];  // row last_point
    std::vector<LinePiece> pieces;

    // The entered polyline, rows 0 ... last_point, under the column map C with sign s.
    const auto copy = [&](std::int64_t (*C)(Extended), int s) {
        for (int i = 1; i <= L; ++i) {
            pieces.push_back({C(state.t_T[i - 1]), s * state.U_t[i - 1], C(state.t_T[i]),
                              s * state.U_t[i]});
        }
    };
    // A vertical piece at column x from a to b.
    const auto jump = [&](std::int64_t x, Extended a, Extended b) {
        pieces.push_back({x, a, x, b});
    };

    switch (state.symm_mode) {
        case 0:  // none: the entered period
            copy(X, +1);
            break;
        case 1:  // even: U(1 - t) = U(t)
            copy(X, +1);
            copy(XR, +1);
            break;
        case 2:  // even, even half-period: quarters +, +, +, +
            copy(X, +1);
            copy(XHR, +1);
            copy(XH, +1);
            copy(XR, +1);
            break;
        case 3:  // even, odd half-period: quarters +, -, -, +
            copy(X, +1);
            copy(XHR, -1);
            jump(X(tL), uL, -uL);
            jump(XR(tL), uL, -uL);
            copy(XH, -1);
            copy(XR, +1);
            break;
        case 4:  // odd: U(-t) = -U(t)
            copy(X, +1);
            jump(240, u0, 0);
            jump(X(tL), uL, -uL);
            copy(XR, -1);
            jump(525, -u0, 0);
            break;
        case 5:  // odd, even half-period: quarters +, -, +, -
            jump(240, u0, 0);
            copy(X, +1);
            jump(X(tL), uL, -uL);
            copy(XHR, -1);
            jump(XH(t0), u0, -u0);
            copy(XH, +1);
            jump(XH(tL), uL, -uL);
            copy(XR, -1);
            jump(525, -u0, 0);
            break;
        case 6:  // odd, odd half-period: quarters +, +, -, -
            jump(240, u0, 0);
            copy(X, +1);
            copy(XHR, +1);
            jump(XH(t0), u0, -u0);
            copy(XH, -1);
            copy(XR, -1);
            jump(525, -u0, 0);
            break;
        case 7:  // even half-period only: the entered half repeated
            copy(X, +1);
            jump(240, u0, uL);
            jump(X(tL), uL, u0);
            copy(XH, +1);
            jump(525, uL, u0);
            break;
        case 8:  // odd half-period only: the entered half repeated negated
            copy(X, +1);
            jump(240, u0, 0);
            jump(X(tL), uL, -u0);
            copy(XH, -1);
            jump(525, -uL, 0);
            break;
        default:
            break;
    }
    return pieces;
}
