#pragma once
// The spectrum charts below the coefficient lists: four bar charts over n = f*T in a yellow left
// column (205, 330, 610, 712) and an aqua right column (615, 330, 1015, 712), at the places of
// charts/chart_geometry.h. Both columns are filled first, so nothing of an earlier chart shows
// through. The charts only show what they are given: the coefficients and the derived form
// (fourier/derived.h) made of them. On return the pen is black, solid, 1 pixel, the brush clear.
#include "fourier/coefficients.h"
#include "fourier/derived.h"
#include "platform/canvas.h"

// a_n, b_n, A_n and phi_n.
void draw_real_spectra(TCanvas& canvas, const CoefficientStore& store, const RealForm& form, char sep);
// Re c_n, Im c_n, |c_n| and arg c_n.
void draw_complex_spectra(TCanvas& canvas, const ComplexForm& form, char sep);
