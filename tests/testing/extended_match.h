#pragma once
// Comparison of Extended (long double) values with a relative tolerance, for GoogleTest:
//
//   EXPECT_TRUE(extended_near(actual, expected, 1e-18L));          // relative to |expected|
//   EXPECT_TRUE(extended_near(actual, expected, 1e-15L, scale));   // relative to max(|expected|, scale)
//
// The scale lets a family of values share one absolute tolerance (for example 1e-15 of the
// largest coefficient of a series). Values are printed with 21 significant digits, enough to
// tell any two Extended apart.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

namespace testing_ext {

inline std::string extended_text(long double x) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, 20);
    return std::string(buf, r.ptr);
}

}  // namespace testing_ext

inline ::testing::AssertionResult extended_near(long double actual, long double expected, long double rel_tol,
                                                long double scale = 0.0L) {
    const long double tol = rel_tol * std::max(std::fabs(expected), std::fabs(scale));
    const long double diff = std::fabs(actual - expected);
    if (diff <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "actual " << testing_ext::extended_text(actual) << " expected "
                                         << testing_ext::extended_text(expected) << ": difference "
                                         << testing_ext::extended_text(diff) << " exceeds "
                                         << testing_ext::extended_text(tol);
}

// Bit-for-bit equality, signed zeros told apart.
inline ::testing::AssertionResult extended_identical(long double actual, long double expected) {
    if (actual == expected && std::signbit(actual) == std::signbit(expected)) {
        return ::testing::AssertionSuccess();
    }
    if (std::isnan(actual) && std::isnan(expected)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "actual " << testing_ext::extended_text(actual) << " expected "
                                         << testing_ext::extended_text(expected);
}
