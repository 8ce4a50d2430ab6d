/*
 * Turns coefficients into text columns: the small helpers format one number each, and the two list
 * functions put headings and labels around the results. Each column starts with its heading and
 * then gets one line per harmonic from n = 0, so harmonic n stands at index n + 1 in all four
 * columns. Nothing here computes a coefficient or keeps state between calls.
 */
#include "fourier/listing.h"

#include "runtime/format.h"

namespace {

const std::string zero_value_text = "   0.0000";  // always with a point
const std::string zero_angle_text = "    0.000\u00B0";
const std::string degree = "\u00B0";

}  // namespace

std::string harmonic_number(int n) { return n < 10 ? "0" + IntToStr(n) : IntToStr(n); }

std::string exponent_text(Extended x, char sep) { return Format("%.5e", x, sep); }

std::string signed_value_text(Extended x, char sep) {
    std::string s = exponent_text(x, sep);
    if (x > 0) s = "+" + s;
    // Tests the number, not its text: a tiny nonzero value keeps its exponent form, while -0
    // compares equal to 0 and so loses its sign.
    if (x == 0) s = zero_value_text;
    return s;
}

std::string fixed_angle_text(Extended x, char sep) { return Format("%8.3f", x, sep); }

std::string angle_text(Extended x, char sep) {
    std::string s = fixed_angle_text(x, sep) + degree;
    // The width of 8 already includes a minus, so 45 takes 9 characters before the degree sign and
    // -45 takes 8.
    if (x > 0) s = " " + s;
    if (x == 0) s = zero_angle_text;
    return s;
}

CoefficientLists list_real_coefficients(const CoefficientStore& store, const RealForm& form, char sep) {
    const auto& a = store.a_cos;
    const auto& b = store.b_sin;
    const auto& A = form.A_amp;
    const auto& phi = form.phi_sin;
    CoefficientLists lists;
    // The names are references into lists.memo, so their order here decides which column lands in
    // which memo.
    auto& [cosines, sines, amplitudes, angles] = lists.memo;

    cosines.push_back("  Cosinus-Terme :");
    for (int n = 0; n <= harmonic_count; ++n)
        cosines.push_back("  a" + harmonic_number(n) + " = " + signed_value_text(a[n], sep));

    sines.push_back("  Sinus-Terme :");
    sines.push_back("  << ENTF\u00C4LLT >>");  // there is no b0; the rows stay aligned by n
    for (int n = 1; n <= harmonic_count; ++n)
        sines.push_back("  b" + harmonic_number(n) + " = " + signed_value_text(b[n], sep));

    amplitudes.push_back("  Betr\u00E4ge :");
    for (int n = 0; n <= harmonic_count; ++n)
        amplitudes.push_back("  A" + harmonic_number(n) + " = " + signed_value_text(A[n], sep));

    // The angle of the mean value shows as a plain number, without the blank and the zero text of
    // the harmonics' angles.
    angles.push_back("Winkel gegen Sinus :");
    angles.push_back("phi00 = " + fixed_angle_text(phi[0], sep) + degree);
    for (int n = 1; n <= harmonic_count; ++n)
        angles.push_back("phi" + harmonic_number(n) + " = " + angle_text(phi[n], sep));
    return lists;
}

CoefficientLists list_complex_coefficients(const ComplexForm& form, char sep) {
    CoefficientLists lists;
    auto& [real_parts, imaginary_parts, magnitudes, angles] = lists.memo;

    real_parts.push_back("  Realteile :");
    for (int n = 0; n <= harmonic_count; ++n)
        real_parts.push_back("c" + harmonic_number(n) + "re = " + signed_value_text(form.c_re[n], sep));

    // c_0 is real: its imaginary part is a fixed text, one blank shorter than a zero's.
    imaginary_parts.push_back("  Imagin\u00E4rteile :");
    imaginary_parts.push_back("c00im =   0.0000");
    for (int n = 1; n <= harmonic_count; ++n)
        imaginary_parts.push_back("c" + harmonic_number(n) + "im = " + signed_value_text(form.c_im[n], sep));

    magnitudes.push_back("  Betr\u00E4ge :");
    // Row 0 stands apart for its label, which has no bars; its value is formatted like the others.
    magnitudes.push_back("  c00 = " + signed_value_text(form.c_abs[0], sep));
    for (int n = 1; n <= harmonic_count; ++n)
        magnitudes.push_back("| c" + harmonic_number(n) + " | = " + signed_value_text(form.c_abs[n], sep));

    angles.push_back("Winkel der Koeff.:");
    // Unlike phi00 in the real form, n = 0 goes through angle_text here, so a zero angle gets the
    // fixed zero text.
    for (int n = 0; n <= harmonic_count; ++n)
        angles.push_back("PHI" + harmonic_number(n) + " = " + angle_text(form.c_phi[n], sep));
    return lists;
}
