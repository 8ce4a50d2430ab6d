/*
 * Turns a failed division into a FloatError whose what() is the German text for its kind;
 * checked_div sorts out the kind from the operands first and from the quotient afterwards.
 */
#include "runtime/fp_error.h"

#include <cmath>

FloatError::FloatError(FloatErrorKind kind) : std::runtime_error(float_error_text(kind)), kind_(kind) {}

const char* float_error_text(FloatErrorKind kind) noexcept {
    switch (kind) {
    case FloatErrorKind::DivideByZero: return "Division durch Null";
    case FloatErrorKind::InvalidOperation: return "Ungültige Gleitkommaoperation";
    case FloatErrorKind::Overflow: return "Gleitkommaüberlauf";
    }
    return "Gleitkommafehler";
}

Extended checked_div(Extended a, Extended b) {
    if (b == 0) {
        // 0 / 0 (and NaN / 0) is an invalid operation, anything else over 0 a division by zero.
        throw FloatError(a == 0 || std::isnan(a) ? FloatErrorKind::InvalidOperation : FloatErrorKind::DivideByZero);
    }
    const Extended q = a / b;
    if (std::isnan(q)) throw FloatError(FloatErrorKind::InvalidOperation);  // inf / inf, NaN operand
    // 1e4000 / 1e-4000 overflows and throws, while an infinite a over a finite b passes its
    // infinity on.
    if (std::isinf(q) && std::isfinite(a)) throw FloatError(FloatErrorKind::Overflow);
    return q;
}
