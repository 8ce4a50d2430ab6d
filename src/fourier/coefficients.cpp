#include "fourier/coefficients.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/fp_error.h"

namespace {

constexpr Extended four_pi = pi_ext * 4;  // exact: a power of two times pi

// sin(n omega_i) and cos(n omega_i), n = 1 ... 20, of the points 0 ... last_point. Every point
// but the first and the last ends one piece and starts the next; its values are formed once and
// serve both pieces. sinl and cosl give the first harmonic; the others follow by turning it on
// (e^(j(n+1)w) = e^(jnw) e^(jw)), which is exact in theory and loses about two units of the 64-bit
// significand per step in practice: at n = 20 some 1e-18 of the value, far below what any result
// shows, while 2 calls per point take the place of 40 (sinl is by far the costliest operation).
struct PointTrig {
    std::array<Extended, harmonic_count + 1> s{}, c{};  // element 0 unused
};

PointTrig point_trig(Extended omega) {
    PointTrig t;
    const Extended s1 = std::sin(omega), c1 = std::cos(omega);
    t.s[1] = s1;
    t.c[1] = c1;
    for (int n = 2; n <= harmonic_count; ++n) {
        t.s[n] = t.s[n - 1] * c1 + t.c[n - 1] * s1;
        t.c[n] = t.c[n - 1] * c1 - t.s[n - 1] * s1;
    }
    return t;
}

// The exact integrals of the straight piece from point p to point q, then the zeroing of the
// running sums. The slope divides by the width omega_q - omega_p; a piece without width is
// refused (DivideByZero / InvalidOperation), the walk never hands one over.
void add_piece(CoefficientStore& st, int p, int q, const PointTrig& tp, const PointTrig& tq) {
    const Extended w_p = st.omega[p], w_q = st.omega[q];
    const Extended U_p = st.U_calc[p], U_q = st.U_calc[q];
    const Extended m = checked_div(U_q - U_p, w_q - w_p);

    auto& a = st.a_cos;
    auto& b = st.b_sin;
    // Trapezoid area over the period's length 2 pi: a0 is the mean value.
    a[0] = a[0] + ((w_q - w_p) * (U_q + U_p)) / four_pi;
    for (int n = 1; n <= harmonic_count; ++n) {
        const Extended n_pi = static_cast<Extended>(n) * pi_ext;
        const Extended n2_pi = static_cast<Extended>(n * n) * pi_ext;
        // (1/pi) * integral of (U_p + m (w - w_p)) cos(n w) and sin(n w) over [w_p, w_q].
        a[n] = (a[n] + (U_q * tq.s[n] - U_p * tp.s[n]) / n_pi) + (m * (tq.c[n] - tp.c[n])) / n2_pi;
        b[n] = (b[n] + (U_p * tp.c[n] - U_q * tq.c[n]) / n_pi) + (m * (tq.s[n] - tp.s[n])) / n2_pi;
    }

    // Running sums below 1e-12 (strictly) are noise of sin(n pi) and the like: zeroed after every
    // piece, so later pieces add to an exact 0.
    if (std::fabs(a[0]) < zero_threshold) a[0] = 0;
    for (int n = 1; n <= harmonic_count; ++n) {
        if (std::fabs(a[n]) < zero_threshold) a[n] = 0;
        if (std::fabs(b[n]) < zero_threshold) b[n] = 0;
    }
}

void check_point(int i) {
    if (i < 0 || i >= point_count) throw std::out_of_range("point index " + std::to_string(i));
}

// What the symmetry of a mode keeps of the integrals over the entered part.
enum class Keep { All, Even, Odd, None };

struct PostProcessing {
    Keep a, b;
    Extended factor;  // copies of the entered part in one period
};

// Index = symm_mode. Even function: cosine terms only; odd function: sine terms only; even
// half-period symmetry: even n only; odd half-period symmetry: odd n only (a0 counts as even).
constexpr std::array<PostProcessing, mode_count> post_processing = {{
    {Keep::All, Keep::All, 1},    // 0 none
    {Keep::All, Keep::None, 2},   // 1 even function
    {Keep::Even, Keep::None, 4},  // 2 even function, even half-period symmetry
    {Keep::Odd, Keep::None, 4},   // 3 even function, odd half-period symmetry
    {Keep::None, Keep::All, 2},   // 4 odd function
    {Keep::None, Keep::Even, 4},  // 5 odd function, even half-period symmetry
    {Keep::None, Keep::Odd, 4},   // 6 odd function, odd half-period symmetry
    {Keep::Even, Keep::Even, 2},  // 7 even half-period symmetry only
    {Keep::Odd, Keep::Odd, 2},    // 8 odd half-period symmetry only
}};

bool kept(Keep keep, int n) {
    switch (keep) {
    case Keep::All:
        return true;
    case Keep::Even:
        return n % 2 == 0;
    case Keep::Odd:
        return n % 2 == 1;
    case Keep::None:
        return false;
    }
    return false;
}

void apply_symmetry(CoefficientStore& st, int mode) {
    const PostProcessing& pp = post_processing[static_cast<std::size_t>(mode)];
    if (mode == 0) return;
    for (int n = 0; n <= harmonic_count; ++n) {
        st.a_cos[n] = kept(pp.a, n) ? st.a_cos[n] * pp.factor : 0.0L;
        if (n >= 1) st.b_sin[n] = kept(pp.b, n) ? st.b_sin[n] * pp.factor : 0.0L;
    }
}

}  // namespace

void add_segment(CoefficientStore& store, int p, int q) {
    check_point(p);
    check_point(q);
    add_piece(store, p, q, point_trig(store.omega[p]), point_trig(store.omega[q]));
}

void compute_coefficients(const CalcState& state, CoefficientStore& store) {
    const int last = state.last_point;
    if (last >= point_count) throw std::out_of_range("last_point " + std::to_string(last));
    if (state.symm_mode >= mode_count) {
        throw std::out_of_range("symmetry mode " + std::to_string(state.symm_mode));
    }

    // Clear the store; b_sin[0] does not exist and stays 0.
    for (auto* arr : {&store.a_cos, &store.A_amp, &store.phi_sin, &store.c_re, &store.c_im, &store.c_abs,
                      &store.c_phi, &store.b_sin}) {
        arr->fill(0.0L);
    }

    for (int i = 0; i <= last; ++i) {
        store.omega[i] = (state.t_T[i] * 2) * pi_ext;
        store.U_calc[i] = state.U_t[i];
    }

    // Both rows of a jump share one angle: the same sinl/cosl arguments, the same values.
    std::array<PointTrig, point_count> trig;
    for (int i = 0; i <= last; ++i) {
        const bool same_angle = i > 0 && store.omega[i] == store.omega[i - 1] &&
                                std::signbit(store.omega[i]) == std::signbit(store.omega[i - 1]);
        trig[i] = same_angle ? trig[i - 1] : point_trig(store.omega[i]);
    }

    // The walk: every pair (k, k + 1) up to last_point, in ascending order. A step between two
    // rows of one time is a jump and adds nothing of its own; every such step is skipped, so three
    // or more rows at one time integrate nothing between them either. A step between two times
    // so close that their angles coincide has no width in omega and is skipped as well (its
    // integral over an empty angle range is 0; the slope would divide by zero).
    for (int k = 0; k + 1 <= last; ++k) {
        if (state.t_T[k] == state.t_T[k + 1]) continue;
        if (store.omega[k] == store.omega[k + 1]) continue;
        add_piece(store, k, k + 1, trig[k], trig[k + 1]);
    }

    apply_symmetry(store, state.symm_mode);
}
