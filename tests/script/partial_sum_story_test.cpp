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

// The square wave's S_1 leaves the graph at top and bottom (its peak is 4/pi), S_19 overshoots the
// jumps by Gibbs' 9 %: both are clipped to the graph area. Every column's point of the period is
// blue where it lies inside the area; no blue left of t/T = 0 or right of t/T = 1.
TEST(PartialSumStory, PointsOfEveryColumnInsideTheGraph) {
    for (const int N : {1, 19}) {
        SCOPED_TRACE("N = " + std::to_string(N));
        std::ostringstream out;
        ScriptSession session(out);
        run_lines(session, square_wave_computed + "overlay " + std::to_string(N) + "\n");
        const TForm1& form = session.form();
        EXPECT_EQ(session.desk().partial_sum_order(), N);
        const BluePixels blue = blue_pixels(form.Canvas);
        EXPECT_GT(blue.count, period_columns);
        EXPECT_EQ(blue.outside_area, 0);
        int points_inside = 0;
        for (int x = t0_column; x <= t1_column; ++x) {
            const std::int64_t y = graph_row(form.scale, partial_sum(form.store, N, partial_sum_time(x)));
            if (!in_graph_area(x, y)) continue;
            ++points_inside;
            EXPECT_EQ(form.Canvas.pixel(x, static_cast<int>(y)), partial_sum_color) << "column " << x;
        }
        EXPECT_GT(points_inside, period_columns / 2);
        for (int y = graph_area.top; y < graph_area.bottom; ++y) {
            EXPECT_NE(form.Canvas.pixel(t0_column - 1, y), partial_sum_color);
            EXPECT_NE(form.Canvas.pixel(t1_column + 1, y), partial_sum_color);
        }
        // The overshoot: S_19 beyond the jumps by Gibbs' 18 % of U_max (clipped at the top of the
        // area), in the middle of the half-period by 3 % only; S_1 (peak 4/pi) leaves the graph
        // at its top edge and stays under U_max near its zero.
        EXPECT_EQ(blue.top_row, graph_area.top);
        const auto top_row_between = [&form](Extended t1, Extended t2) {
            int top = graph_area.bottom;  // no blue at all
            for (int x = t0_column; x <= t1_column; ++x)
                for (int y = graph_area.top; y < top; ++y)
                    if (partial_sum_time(x) >= t1 && partial_sum_time(x) <= t2 &&
                        form.Canvas.pixel(x, y) == partial_sum_color)
                        top = y;
            return top;
        };
        if (N == 19) {
            EXPECT_EQ(top_row_between(0, 0.1L), graph_area.top);
            EXPECT_GE(top_row_between(0.2L, 0.3L), U_max_row - 6);
        } else {
            EXPECT_EQ(top_row_between(0.1L, 0.2L), graph_area.top);
            EXPECT_EQ(top_row_between(0.2L, 0.3L), graph_area.bottom);  // all of it above the graph
            EXPECT_GT(top_row_between(0, 0.05L), U_max_row);
        }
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
