// The Fourier partial sum over the signal graph: blue, one point per pixel column of the period at
// the row of S_N in the graph's scale, nothing outside the graph area; another order replaces it,
// order 0 and every change of the table take it away.
#include <gtest/gtest.h>

#include <QApplication>
#include <QInputDialog>

#include "app/form.h"
#include "desk/actions.h"
#include "desk/desk.h"
#include "desk/result_dialogs.h"
#include "drawing/partial_sum.h"
#include "charts/chart_geometry.h"
#include "drawing/signal_graph.h"
#include "fourier/figures.h"
#include "result_stories.h"
#include "signal/graph_geometry.h"
#include "testing/dialog_answers.h"

namespace {

bool in_graph_area(std::int64_t x, std::int64_t y) {
    return x >= graph_area.left && x < graph_area.right && y >= graph_area.top && y < graph_area.bottom;
}

struct BluePixels {
    int count = 0, outside_area = 0;
    int top_row = 1 << 30;  // the highest blue pixel's row
};

BluePixels blue_pixels(const TCanvas& canvas) {
    BluePixels blue;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x) {
            if (canvas.pixel(x, y) != partial_sum_color) continue;
            ++blue.count;
            blue.top_row = std::min(blue.top_row, y);
            if (!in_graph_area(x, y)) ++blue.outside_area;
        }
    return blue;
}

// While the sum is shown the graph's scale holds it: the square wave's S_1 (peak 4/pi) and S_19
// (Gibbs' overshoot of 9 % at each jump) lie wholly inside the graph area, every column's point
// blue, the largest at the top row of the scale and the smallest at its bottom row; the overshoot
// shows on both sides of both jumps. The graph beneath is the graph in that wider scale, its
// Umin/Umax texts included. No blue left of t/T = 0 or right of t/T = 1.
TEST(PartialSumStory, TheScaleHoldsTheSumWhileItIsShown) {
    for (const int N : {1, 19}) {
        SCOPED_TRACE("N = " + std::to_string(N));
        std::ostringstream out;
        ScriptSession session(out);
        run_lines(session, square_wave_computed + "overlay " + std::to_string(N) + "\n");
        const TForm1& form = session.form();
        EXPECT_EQ(session.desk().partial_sum_order(), N);
        const GraphScale wide = partial_sum_scale(form.store, N, form.scale);
        EXPECT_GT(wide.U_max, form.scale.U_max);
        EXPECT_EQ(wide.U_min, -wide.U_max);  // the square wave's scale is symmetric, and stays so
        const BluePixels blue = blue_pixels(form.Canvas);
        EXPECT_EQ(blue.outside_area, 0);
        EXPECT_EQ(blue.top_row, U_max_row);
        for (int x = t0_column; x <= t1_column; ++x) {
            const std::int64_t y = graph_row(wide, partial_sum(form.store, N, partial_sum_time(x)));
            ASSERT_TRUE(in_graph_area(x, y)) << "column " << x;
            EXPECT_EQ(form.Canvas.pixel(x, static_cast<int>(y)), partial_sum_color) << "column " << x;
        }
        for (int y = graph_area.top; y < graph_area.bottom; ++y) {
            EXPECT_NE(form.Canvas.pixel(t0_column - 1, y), partial_sum_color);
            EXPECT_NE(form.Canvas.pixel(t1_column + 1, y), partial_sum_color);
        }
        if (N == 19) {
            // The highest and lowest blue row next to each side of each jump (t/T = 0, 1/2, 1).
            const auto rows_between = [&form](Extended t1, Extended t2) {
                std::pair<int, int> rows{graph_area.bottom, graph_area.top};
                for (int x = t0_column; x <= t1_column; ++x) {
                    if (partial_sum_time(x) < t1 || partial_sum_time(x) > t2) continue;
                    for (int y = graph_area.top; y < graph_area.bottom; ++y)
                        if (form.Canvas.pixel(x, y) == partial_sum_color)
                            rows = {std::min(rows.first, y), std::max(rows.second, y)};
                }
                return rows;
            };
            const auto above = static_cast<int>(graph_row(wide, 1)) - 2;  // U = 1 lies below the top row
            EXPECT_LE(rows_between(0, 0.05L).first, above);          // after the jump up at t/T = 0
            EXPECT_LE(rows_between(0.45L, 0.5L).first, above);       // before the jump down
            EXPECT_GE(rows_between(0.5L, 0.55L).second, static_cast<int>(graph_row(wide, -1)) + 2);  // after it
            EXPECT_GE(rows_between(0.95L, 1).second, static_cast<int>(graph_row(wide, -1)) + 2);  // before t/T = 1
        }
        // The graph beneath: the signal graph drawn in the wide scale, with the sum over it.
        TCanvas expected(client_width, client_height);
        expected.Pen.Color = clSilver;
        expected.Brush.Style = TBrushStyle::bsClear;
        draw_signal_graph(expected, form.state, wide, form.sep);
        draw_partial_sum(expected, form.store, N, wide);
        const QRect graph_and_texts(0, 0, chart_erase_area.left, client_height);
        EXPECT_TRUE(form.Canvas.image().copy(graph_and_texts) == expected.image().copy(graph_and_texts));
    }
}

// Another order: the graph as before with the new sum only; order 0: the graph as before. The
// lists and charts stay as they are.
TEST(PartialSumStory, AnotherOrderReplacesTheSumAndZeroTakesItAway) {
    std::ostringstream out_fresh;
    ScriptSession fresh(out_fresh);
    run_lines(fresh, square_wave_computed + "overlay 19\n");

    std::ostringstream out;
    ScriptSession session(out);
    run_lines(session, square_wave_computed + "dump\n");
    TForm1& form = session.form();
    const QImage without = form.Canvas.image().copy();
    const std::string lists = session.dump_json();
    run_lines(session, "overlay 5\noverlay 19\n");
    EXPECT_TRUE(form.Canvas.image() == fresh.form().Canvas.image());
    run_lines(session, "overlay 0\n");
    EXPECT_TRUE(form.Canvas.image() == without);
    EXPECT_EQ(session.desk().partial_sum_order(), 0);
    run_lines(session, "overlay 0\n");  // nothing to take away
    EXPECT_TRUE(form.Canvas.image() == without);
    EXPECT_EQ(session.dump_json(), lists);
    EXPECT_EQ(out.str().find("\"box\""), std::string::npos) << out.str();
}

TEST(PartialSumStory, AChangeOfTheTableTakesItAway) {
    struct Case {
        const char* name;
        std::string script;
        bool kept;
    };
    const Case cases[] = {
        {"a field left", "click E_U1\nkey tab\n", false},
        {"a value typed", "click E_U1\ntype 2\nkey enter\n", false},
        {"another mode", "click RGSymm 4\n", false},
        {"the graph drawn again", "click Bgraph\nclick Bstart\n", false},
        {"undone", "key ctrl+z\n", false},
        {"computed again: the same table", "click Bstart\n", true},
        {"the other form shown", "click RGAnzeige 1\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ostringstream out;
        ScriptSession session(out);
        run_lines(session, square_wave_computed + "overlay 7\n" + c.script);
        const TForm1& form = session.form();
        EXPECT_EQ(blue_pixels(form.Canvas).count > 0, c.kept);
        EXPECT_EQ(session.desk().partial_sum_order(), c.kept ? 7 : 0);
    }
}

// The key asks for N in a dialog offering 20, or the order shown; the driver answers with that.
TEST(PartialSumStory, KeyTakesTheOrderOffered) {
    const auto canvas_after = [](const std::string& lines) {
        std::ostringstream out;
        ScriptSession session(out);
        run_lines(session, square_wave_computed + lines);
        return session.form().Canvas.image().copy();
    };
    EXPECT_TRUE(canvas_after("key f6\n") == canvas_after("overlay 20\n"));
    EXPECT_TRUE(canvas_after("overlay 7\nkey f6\n") == canvas_after("overlay 7\n"));
}

// The real dialog of the window: it offers 20; the order chosen there is drawn.
TEST(PartialSumStory, TheDialogOffersTwentyAndDrawsTheChosenOrder) {
    std::ostringstream out;
    ScriptSession session(out);
    run_lines(session, square_wave_computed);
    TForm1& form = session.form();
    session.answers().result_dialogs = {};  // the real dialogs, answered below like a user
    int offered = -1;
    const DialogAnswers answers([&](QWidget* window) {
        auto* dialog = qobject_cast<QInputDialog*>(window);
        if (dialog == nullptr) return false;
        offered = dialog->intValue();
        EXPECT_EQ(dialog->intMinimum(), 1);
        EXPECT_EQ(dialog->intMaximum(), 20);
        dialog->setIntValue(3);
        dialog->accept();
        return true;
    });
    ActionCall call;
    call.source = ActionSource::Menu;
    run_action(session.desk(), *action_of_command("overlay"), call);
    EXPECT_EQ(offered, 20);
    EXPECT_EQ(session.desk().partial_sum_order(), 3);

    std::ostringstream out3;
    ScriptSession three(out3);
    run_lines(three, square_wave_computed + "overlay 3\n");
    EXPECT_TRUE(form.Canvas.image() == three.form().Canvas.image());
}

}  // namespace
