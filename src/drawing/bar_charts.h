#pragma once
// The spectrum charts below the coefficient lists: four bar charts over n = f*T in a yellow left
// column (205, 330, 610, 712) and an aqua right column (615, 330, 1015, 712). Both columns are
// filled first, so nothing of an earlier chart shows through. Each routine reads the derived
// arrays its listing has just filled. On return the pen is black, solid, 1 pixel, the brush clear.
#include "fourier/coefficients.h"
#include "platform/canvas.h"

void draw_real_spectra(TCanvas& canvas, const CoefficientStore& store, char sep);
void draw_complex_spectra(TCanvas& canvas, const CoefficientStore& store, char sep);
