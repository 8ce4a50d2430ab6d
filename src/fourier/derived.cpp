/*
 * Converts cosine and sine coefficients to amplitude with angle and to complex form; the
 * whole-store functions call the single-harmonic ones, so both give identical values.
 */
#include "fourier/derived.h"

#include <cmath>

namespace {

// -1, 0 or +1; 0 for a zero of either sign.
int sign(Extended x) { return x > 0 ? 1 : (x < 0 ? -1 : 0); }

}  // namespace

RealTerm real_term(int n, Extended a, Extended b) {
    if (n == 0) return {std::fabs(a), a < 0 ? -90.0L : (a > 0 ? 90.0L : 0.0L)};
    // a is the first argument of atan2 because it is the sine part: a = 3, b = 4 gives A = 5 and
    // about 36.87 degrees.
    return {std::sqrt(a * a + b * b), b == 0 ? static_cast<Extended>(90 * sign(a)) : std::atan2(a, b) * deg_per_rad};
}

ComplexTerm complex_term(int n, Extended a, Extended b) {
    if (n == 0) return {a, 0.0L, std::fabs(a), a < 0 ? 180.0L : 0.0L};
    const Extended re = a / 2, im = (-b) / 2;
    // Halving both parts leaves the angle unchanged, so a and b serve directly. The product with
    // sign is formed in int, which has no negative zero.
    return {re, im, std::sqrt(re * re + im * im),
            a == 0 ? static_cast<Extended>(-90 * sign(b)) : std::atan2(-b, a) * deg_per_rad};
}

RealForm real_form(const CoefficientStore& store) {
    RealForm form;
    for (int n = 0; n <= harmonic_count; ++n) {
        const RealTerm t = real_term(n, store.a_cos[n], store.b_sin[n]);
        form.A_amp[n] = t.A;
        form.phi_sin[n] = t.phi;
    }
    return form;
}

ComplexForm complex_form(const CoefficientStore& store) {
    ComplexForm form;
    for (int n = 0; n <= harmonic_count; ++n) {
        const ComplexTerm t = complex_term(n, store.a_cos[n], store.b_sin[n]);
        form.c_re[n] = t.re;
        form.c_im[n] = t.im;
        form.c_abs[n] = t.abs;
        form.c_phi[n] = t.phi;
    }
    return form;
}
