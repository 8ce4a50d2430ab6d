#pragma once
// Floating-point errors. The calculator never lets a division by zero, an invalid operation or an
// overflow turn into an infinity or a NaN: the places where one can arise check explicitly and
// throw FloatError. Every event handler of the window runs inside the guard of the component layer
// (platform/dialogs.h), which catches it and shows the general error box; the event loop goes on.
#include <stdexcept>
#include <string>

#include "runtime/extended.h"

enum class FloatErrorKind { DivideByZero, InvalidOperation, Overflow };

class FloatError : public std::runtime_error {
public:
    explicit FloatError(FloatErrorKind kind);
    FloatErrorKind kind() const noexcept { return kind_; }

private:
    FloatErrorKind kind_;
};

// The German text of the general error box for each kind ("Division durch Null", ...).
const char* float_error_text(FloatErrorKind kind) noexcept;

// a / b with the checks of the run-time: b = 0 gives DivideByZero (a != 0) or InvalidOperation
// (0 / 0); an infinite quotient of finite operands gives Overflow.
Extended checked_div(Extended a, Extended b);
