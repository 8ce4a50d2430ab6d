// The computation button and the display choice: the coefficients are computed from the table,
// the chosen form is derived from them, then its lists and charts show it.
#include "app/form.h"
#include "drawing/bar_charts.h"
#include "fourier/derived.h"
#include "fourier/listing.h"

void TForm1::BstartClick() {
    // The coefficients go into a scratch store first: a computation that fails shows nothing and
    // leaves the shown results and the display choice as they were.
    CoefficientStore fresh;
    compute_coefficients(state, fresh);
    store = fresh;
    show_results(true);
    show_coefficients();
}

void TForm1::anzeige_click() {
    // The choice is enabled only while the store holds the coefficients of the table as it is.
    show_results(true);
    show_coefficients();
}

void TForm1::show_coefficients() {
    const auto fill = [this](const CoefficientLists& lists) {
        for (std::size_t k = 0; k < 4; ++k) Mkoeff()[k]->SetLines(lists.memo[k]);
    };
    if (RGAnzeige->ItemIndex() == 0) {
        const RealForm real = real_form(store);
        fill(list_real_coefficients(store, real, sep));
        draw_real_spectra(Canvas, store, real, sep);
    }
    if (RGAnzeige->ItemIndex() == 1) {
        const ComplexForm complex = complex_form(store);
        fill(list_complex_coefficients(complex, sep));
        draw_complex_spectra(Canvas, complex, sep);
    }
}
