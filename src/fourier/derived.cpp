#include "fourier/derived.h"

#include <cmath>

namespace {

// -1, 0 or +1; 0 for a zero of either sign.
int sign(Extended x) { return x > 0 ? 1 : (x < 0 ? -1 : 0); }

}  // namespace

RealForm real_form(const CoefficientStore& store) {
    const auto& a = store.a_cos;
    const auto& b = store.b_sin;
    RealForm form;
    form.A_amp[0] = std::fabs(a[0]);
    form.phi_sin[0] = a[0] < 0 ? -90.0L : (a[0] > 0 ? 90.0L : 0.0L);
    for (int n = 1; n <= harmonic_count; ++n) {
        form.A_amp[n] = std::sqrt(a[n] * a[n] + b[n] * b[n]);
        form.phi_sin[n] = b[n] == 0 ? static_cast<Extended>(90 * sign(a[n])) : std::atan2(a[n], b[n]) * deg_per_rad;
    }
    return form;
}

ComplexForm complex_form(const CoefficientStore& store) {
    const auto& a = store.a_cos;
    const auto& b = store.b_sin;
    ComplexForm form;
    form.c_re[0] = a[0];
    form.c_abs[0] = std::fabs(a[0]);
    form.c_phi[0] = a[0] < 0 ? 180.0L : 0.0L;
    for (int n = 1; n <= harmonic_count; ++n) {
        const Extended re = a[n] / 2, im = (-b[n]) / 2;
        form.c_re[n] = re;
        form.c_im[n] = im;
        form.c_abs[n] = std::sqrt(re * re + im * im);
        form.c_phi[n] = a[n] == 0 ? static_cast<Extended>(-90 * sign(b[n])) : std::atan2(-b[n], a[n]) * deg_per_rad;
    }
    return form;
}
