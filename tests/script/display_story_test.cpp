// The display choice: after a computation the lists and charts switch between the real and the
// complex form at once, from the stored coefficients; whatever may change the table disables it.
#include <gtest/gtest.h>

#include "app/form.h"
#include "testing/script_session.h"

namespace {

const std::string square_wave =
    type_rows({{"", "1"}, {"0.5", "1"}, {"0.5", "-1"}, {"1", "-1"}, {"1", "1"}}) + "click Bgraph\nclick Bstart\n";

TEST(DisplayStory, SwitchToComplexAndBack) {
    std::ostringstream out;
    ScriptSession s(out);
    run_lines(s, square_wave);
    TForm1& f = s.form();
    const CoefficientStore computed = f.store;
    EXPECT_EQ(f.Mkoeff2->Lines()[2], "  b01 = +1.2732E+000");
    EXPECT_EQ(f.Canvas.pixel(266, 560), clBlack);   // b1 bar up in the real b chart
    EXPECT_EQ(f.Canvas.pixel(276, 650), clYellow);  // no IM chart yet

    run_lines(s, "click RGAnzeige 1\n");
    EXPECT_EQ(f.Mkoeff1->Lines()[0], "  Realteile :");
    EXPECT_EQ(f.Mkoeff2->Lines()[1], "c00im =   0.0000");
    EXPECT_EQ(f.Mkoeff2->Lines()[2], "c01im = -6.3662E-001");
    EXPECT_EQ(f.Mkoeff3->Lines()[2], "| c01 | = +6.3662E-001");
    EXPECT_EQ(f.Mkoeff4->Lines()[2], "PHI01 =  -90.000°");
    EXPECT_EQ(f.Canvas.pixel(276, 650), clBlack);   // IM1 bar down from y 610
    EXPECT_EQ(f.Canvas.pixel(266, 560), clYellow);  // the real b chart is gone
    EXPECT_EQ(f.store.a_cos, computed.a_cos);       // nothing computed again
    EXPECT_EQ(f.store.b_sin, computed.b_sin);
    EXPECT_TRUE(f.RGAnzeige->Enabled());

    run_lines(s, "click RGAnzeige 0\n");
    EXPECT_EQ(f.Mkoeff1->Lines()[0], "  Cosinus-Terme :");
    EXPECT_EQ(f.Mkoeff2->Lines()[2], "  b01 = +1.2732E+000");
    EXPECT_EQ(f.Canvas.pixel(266, 560), clBlack);
    EXPECT_EQ(f.Canvas.pixel(276, 650), clYellow);
    EXPECT_EQ(f.store.b_sin, computed.b_sin);
    EXPECT_EQ(out.str().find("\"box\""), std::string::npos);
}

TEST(DisplayStory, ComputationShowsTheChosenForm) {
    std::ostringstream out;
    ScriptSession s(out);
    run_lines(s, square_wave + "click RGAnzeige 1\nclick Bgraph\nclick Bstart\n");
    TForm1& f = s.form();
    EXPECT_EQ(f.RGAnzeige->ItemIndex(), 1);
    EXPECT_EQ(f.Mkoeff1->Lines()[0], "  Realteile :");
    EXPECT_EQ(f.Canvas.pixel(276, 650), clBlack);
    for (TMemo* m : f.Mkoeff()) EXPECT_EQ(m->Lines().size(), 22u);
}

// A table whose first piece is a subnormal time wide: its slope is beyond the range of Extended,
// its integrals are not, so it computes like any other.
TEST(DisplayStory, SubnormalTimeComputesWithoutABox) {
    std::ostringstream out;
    ScriptSession s(out);
    run_lines(s, type_rows({{"", "0"}, {"2e-4951", "1e10"}, {"1", "0"}}) + "click Bgraph\nclick Bstart\n");
    TForm1& f = s.form();
    EXPECT_EQ(out.str().find("\"box\""), std::string::npos) << out.str();
    EXPECT_TRUE(f.RGAnzeige->Enabled());
    EXPECT_EQ(f.Mkoeff1->Lines()[1], "  a00 = +5.0000E+009");
}

// Only a computation that succeeds shows results: one that fails (here on a mode the window can
// never set, the one way left to make it fail) leaves the lists empty and the switch disabled.
TEST(DisplayStory, FailedComputationShowsNoResults) {
    std::ostringstream out;
    ScriptSession s(out);
    run_lines(s, type_rows({{"", "1"}, {"0.5", "1"}, {"0.5", "-1"}, {"1", "-1"}, {"1", "1"}}) + "click Bgraph\n");
    TForm1& f = s.form();
    ASSERT_FALSE(f.RGAnzeige->Enabled());
    const CoefficientStore before = f.store;
    f.state.symm_mode = mode_count;
    run_lines(s, "click Bstart\n");
    EXPECT_NE(out.str().find("\"type\":\"general\""), std::string::npos) << out.str();
    EXPECT_FALSE(f.RGAnzeige->Enabled());
    for (TMemo* m : f.Mkoeff()) EXPECT_TRUE(m->Lines().empty());
    EXPECT_EQ(f.store.a_cos, before.a_cos);
}

TEST(DisplayStory, WhatMayChangeTheTableDisablesTheSwitch) {
    struct Case {
        const char* name;
        const char* action;
        bool charts_erased;
    };
    const Case cases[] = {
        {"leaving a field", "click E_U3\nkey tab\n", true},
        {"pressing the graph button", "click Bgraph\n", true},
        {"changing the mode", "click RGSymm 1\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ostringstream out;
        ScriptSession s(out);
        run_lines(s, square_wave + "click RGAnzeige 1\n" + c.action);
        TForm1& f = s.form();
        EXPECT_FALSE(f.RGAnzeige->Enabled());
        for (TMemo* m : f.Mkoeff()) EXPECT_TRUE(m->Lines().empty());
        // A click on the disabled choice does nothing.
        run_lines(s, "click RGAnzeige 0\n");
        EXPECT_EQ(f.RGAnzeige->ItemIndex(), 1);
        EXPECT_TRUE(f.Mkoeff1->Lines().empty());
        if (c.charts_erased) {
            EXPECT_EQ(f.Canvas.pixel(300, 470), clWhite);
        }
    }
}

// A zero denominator ends the leave before the display choice is disabled: the table is the one
// computed, so the choice stays and shows its coefficients again, though the leave erased them.
TEST(DisplayStory, ZeroDenominatorKeepsTheSwitch) {
    for (const char* text : {"1/0", "1:e7", "0/0"}) {
        SCOPED_TRACE(text);
        std::ostringstream out;
        ScriptSession s(out);
        // The last field, reached and left without leaving another one (a click on a field leaves
        // it), so that the choice is clicked with the focus on the graph button.
        run_lines(s, square_wave + "click MSymm\nkey shift+tab\nkey shift+tab\nkey shift+tab\ntype " + text +
                         "\nkey tab\n");
        TForm1& f = s.form();
        EXPECT_NE(out.str().find("\"type\":\"general\""), std::string::npos) << out.str();
        EXPECT_TRUE(f.RGAnzeige->Enabled());
        EXPECT_FALSE(f.Bstart->Enabled());
        EXPECT_FALSE(f.has_results());
        for (TMemo* m : f.Mkoeff()) EXPECT_TRUE(m->Lines().empty());

        run_lines(s, "click RGAnzeige 1\n");
        EXPECT_EQ(f.Mkoeff2->Lines().at(2), "c01im = -6.3662E-001");
        EXPECT_TRUE(f.has_results());

        // Leaving the field with a number disables it as any leave does.
        run_lines(s, "click E_U2\n");
        EXPECT_FALSE(f.RGAnzeige->Enabled());
        EXPECT_FALSE(f.has_results());
    }
}

}  // namespace

// A constant of the largest size has only its mean: every harmonic is exactly 0 and lists as the
// zero text, with a zero angle, not as a remainder of 3E-010 at 90 degrees.
TEST(DisplayStory, ConstantHasExactlyNoHarmonics) {
    std::ostringstream out;
    ScriptSession s(out);
    run_lines(s, type_rows({{"", "1e10"}, {"1", "1e10"}}) + "click Bgraph\nclick Bstart\n");
    TForm1& f = s.form();
    EXPECT_EQ(f.Mkoeff1->Lines()[1], "  a00 = +1.0000E+010");
    for (int n = 1; n <= 20; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(f.store.a_cos[n], 0.0L);
        EXPECT_EQ(f.store.b_sin[n], 0.0L);
        EXPECT_EQ(f.Mkoeff1->Lines()[static_cast<std::size_t>(n) + 1].substr(8), "   0.0000");
        EXPECT_EQ(f.Mkoeff4->Lines()[static_cast<std::size_t>(n) + 1].substr(8), "    0.000°");
    }
}
