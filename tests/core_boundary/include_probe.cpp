// Built only by the test core_include_boundary, with the core's include path: the core's own
// header is found, the window's header must not be.
#include "fourier/coefficients.h"
#include "platform/canvas.h"
