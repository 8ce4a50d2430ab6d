// Random use: tens of thousands of random user actions on the real window class (offscreen),
// through the same focus and click paths as a person's. Every action is also played on the soak's
// own model of the window (window_model.h), and after each one the window must agree with it: the
// boxes shown, the table, the 24 fields, the four lists, and whether Bstart and RGAnzeige can be
// used. The seed is printed; OBERTON_SOAK_SEED replays a run, OBERTON_SOAK_ACTIONS and
// OBERTON_SOAK_SECONDS bound it, OBERTON_SOAK_TRACE=1 prints every action.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <iostream>
#include <random>

#include <QApplication>

#include "app/form.h"
#include "testing/random_tables.h"
#include "testing/script_session.h"
#include "window_model.h"

namespace {

long env_or(const char* name, long fallback) {
    const char* v = std::getenv(name);
    return v ? std::strtol(v, nullptr, 10) : fallback;
}

const char* const hostile[] = {
    "",
    " ",
    "  ",
    "abc",
    "1/0",
    "0/0",
    "0:0",
    "-0",
    "1e5000",
    "-1e5000",
    "1e-5000",
    "1e4932",
    "1e10",
    "-1e10",
    "1.0000001e10",
    "1/3",
    "2/3",
    ",",
    ".",
    "E5",
    "+",
    "-",
    "1//2",
    "1/2/3",
    "0,5",
    "0.25",
    "0.5",
    "1",
    "1 ",
    " 1",
    "\t1",
    "1e",
    "1e+",
    "--1",
    "+-1",
    "0x10",
    "inf",
    "nan",
    "ä",
    "°",
    "1/-0",
    "1e4000/1e-4000",
    "99999999999999999999999",
    "0.00000",
    "  0.0",
    "1:4",
    "12345678901234567890.5e-10",
    "3/1e-4930",
    "-1/4",
    "0.3",
    // Zero denominators: written as zero (the general box) or underflowing (no number).
    "1/1e-5000",
    "1e-4951/1e-4951",
    "0/1e-5000",
    "1e-5000/0",
    "2/.",
    "1:e7",
    "-0/-0.000",
    // Times a hair above 0 (subnormal), and a step a hair wide: pieces whose slope would be beyond
    // any number.
    "2e-4951",
    "1e-4940",
    "1e-300",
    "0.5000000000000000001",
};

std::string random_number_text(std::mt19937_64& rng) {
    std::uniform_int_distribution<int> kind(0, 5);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    char buf[64];
    switch (kind(rng)) {
    case 0: std::snprintf(buf, sizeof buf, "%.3f", unit(rng)); break;
    case 1: std::snprintf(buf, sizeof buf, "%.2f", unit(rng) * 0.5); break;
    case 2: std::snprintf(buf, sizeof buf, "%.4g", (unit(rng) - 0.5) * 20); break;
    case 3: std::snprintf(buf, sizeof buf, "%d/%d", int(rng() % 9), int(rng() % 9)); break;
    case 4: std::snprintf(buf, sizeof buf, "%.3e", (unit(rng) - 0.5) * 4e10); break;
    default: {
        std::string s;
        const int n = int(rng() % 8);
        static const char* const alphabet[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", ".",
                                               ",", ":", "/", "+", "-", "e", "E", " ", "x", "ä"};
        for (int i = 0; i < n; ++i) s += alphabet[rng() % std::size(alphabet)];
        return s;
    }
    }
    return buf;
}

// A valid table for a mode (testing/random_tables.h: times on eighths of the entered part, jumps of
// two and three rows, at 0 and at the end too, values in [-5, 5] with zeros), typed in like a
// person would (after a change to that mode, which clears the table), then drawn and mostly
// computed: this is what reaches the lists and charts.
void type_a_table(std::deque<std::string>& pending, int mode, bool change_mode, std::mt19937_64& rng) {
    random_tables::Shape shape;
    shape.grid = 8;
    shape.grid_share = 0.4;
    shape.scales = {5.0L};
    shape.zero_share = 0.1;
    const Rows rows = random_tables::random_table(mode, rng, shape);
    if (change_mode) pending.push_back("click RGSymm " + std::to_string(mode));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        char t[32], u[32];
        std::snprintf(t, sizeof t, "%.5f", static_cast<double>(rows[i].first));
        std::snprintf(u, sizeof u, "%.3f", static_cast<double>(rows[i].second));
        if (i == 0) {
            pending.push_back("click E_U0");  // row 0 stands at time 0
        } else {
            pending.push_back(std::string("type ") + t);
            pending.push_back("key enter");
        }
        pending.push_back(std::string("type ") + u);
        pending.push_back("key enter");
    }
    pending.push_back("click Bgraph");
    if (rng() % 10 < 7) pending.push_back("click Bstart");
    if (rng() % 2) pending.push_back("click RGAnzeige " + std::to_string(rng() % 2));
}

template <class A, class B>
void compare(std::ostringstream& diff, const char* what, const A& window, const B& model) {
    if (!(window == model)) diff << what << ": window " << window << ", model " << model << "; ";
}

// Where the window and the model disagree after an action ("" when they agree).
std::string disagreements(const TForm1& f, const soak::WindowModel& m, const std::vector<QJsonObject>& lines) {
    std::ostringstream d;
    d.precision(21);
    d << std::boolalpha;
    std::vector<soak::Box> boxes;
    for (const auto& l : lines) {
        const QJsonObject box = l["box"].toObject();
        boxes.push_back({box["type"].toString().toStdString(), box["text"].toString().toStdString()});
    }
    compare(d, "boxes", boxes.size(), m.boxes.size());
    for (std::size_t i = 0; i < std::min(boxes.size(), m.boxes.size()); ++i) {
        compare(d, "box type", boxes[i].type, m.boxes[i].type);
        compare(d, "box text", boxes[i].text, m.boxes[i].text);
    }
    if (m.kept_focus >= 0)
        compare(d, "focus after a rejection", f.name_of(f.focus.current()), soak::field_name(m.kept_focus));

    const CalcState& s = f.state;
    compare(d, "symm_mode", int(s.symm_mode), m.mode);
    compare(d, "RGSymm", f.RGSymm->ItemIndex(), m.mode);
    compare(d, "t_limit", s.t_limit(), soak::entered_part[std::size_t(m.mode)]);
    for (std::size_t i = 0; i < soak::rows; ++i) {
        compare(d, ("t_T[" + std::to_string(i) + "]").c_str(), s.t_T[i], m.t[i]);
        compare(d, ("U_t[" + std::to_string(i) + "]").c_str(), s.U_t[i], m.U[i]);
        compare(d, ("E_t" + std::to_string(i)).c_str(), f.E_t[i]->Text(), m.texts[i]);
        compare(d, ("E_U" + std::to_string(i)).c_str(), f.E_U[i]->Text(), m.texts[soak::rows + i]);
    }
    compare(d, "last_point", int(s.last_point), m.last_point);
    compare(d, "Bstart enabled", f.Bstart->Enabled(), m.bstart);
    compare(d, "RGAnzeige enabled", f.RGAnzeige->Enabled(), m.anzeige);
    compare(d, "RGAnzeige", f.RGAnzeige->ItemIndex(), m.form);

    const auto lists = m.lists ? soak::list_texts(f.store, m.form, f.sep) : std::array<std::vector<std::string>, 4>{};
    for (std::size_t k = 0; k < 4; ++k) {
        const std::vector<std::string> shown = f.Mkoeff()[k]->Lines();
        compare(d, ("lines of Mkoeff" + std::to_string(k + 1)).c_str(), shown.size(), lists[k].size());
        for (std::size_t i = 0; i < std::min(shown.size(), lists[k].size()); ++i)
            compare(d, ("Mkoeff" + std::to_string(k + 1)).c_str(), shown[i], lists[k][i]);
    }
    for (int n = 0; n <= harmonic_count; ++n)
        if (!std::isfinite(f.store.a_cos[n]) || !std::isfinite(f.store.b_sin[n]))
            d << "coefficient " << n << " not finite; ";
    return d.str();
}

TEST(Soak, RandomUseFollowsTheModel) {
    const unsigned long seed =
        static_cast<unsigned long>(env_or("OBERTON_SOAK_SEED", static_cast<long>(std::random_device{}() & 0x7fffffff)));
    const long max_actions = env_or("OBERTON_SOAK_ACTIONS", 50000);
    const long max_seconds = env_or("OBERTON_SOAK_SECONDS", 240);
    std::cout << "soak: seed " << seed << " (replay with OBERTON_SOAK_SEED=" << seed << ")" << std::endl;
    std::mt19937_64 rng(seed);
    const bool trace = env_or("OBERTON_SOAK_TRACE", 0) != 0;  // print every action

    std::ostringstream out;
    ScriptSession session(out);
    TForm1& f = session.form();
    soak::WindowModel model(f.sep);
    ASSERT_EQ(disagreements(f, model, {}), "") << "at start-up";

    std::vector<std::string> controls;
    for (const auto& [name, w] : f.controls())
        if (name != "Bende") controls.push_back(name);

    long actions = 0, boxes = 0, general_boxes = 0;
    const auto start = std::chrono::steady_clock::now();
    std::deque<std::string> pending;  // the steps of a whole table being typed in

    for (; actions < max_actions; ++actions) {
        if (actions % 256 == 0 && std::chrono::steady_clock::now() - start > std::chrono::seconds(max_seconds)) break;
        const std::string focused = f.focus.current() ? f.name_of(f.focus.current()) : "";
        const bool focus_on_edit = soak::field_index(focused) >= 0;
        std::string action;
        const int pick = int(rng() % 100);
        if (pending.empty() && pick < 5) {
            const bool change_mode = rng() % 2 != 0;
            const int mode = change_mode ? (model.mode + 1 + int(rng() % 8)) % 9 : model.mode;
            type_a_table(pending, mode, change_mode, rng);
        }
        if (!pending.empty()) {
            action = pending.front();
            pending.pop_front();
            if (action.rfind("type", 0) == 0 && !focus_on_edit) action = "key tab";  // a box took it
        } else if (pick < 35 && focus_on_edit) {
            action =
                "type " + (rng() % 3 == 0 ? std::string(hostile[rng() % std::size(hostile)]) : random_number_text(rng));
        } else if (pick < 50) {
            static const char* const keys[] = {"key tab", "key enter", "key shift+tab"};
            action = keys[rng() % 3];
        } else {
            const std::string name = controls[rng() % controls.size()];
            action = "click " + name;
            if (name == "RGSymm") action += " " + std::to_string(rng() % 9);
            if (name == "RGAnzeige") action += " " + std::to_string(rng() % 2);
        }
        if (focused == "Bende" && action == "key enter") action = "key tab";  // stay open
        if (trace) std::cout << actions << ": " << action << std::endl;

        const std::size_t out_before = out.str().size();
        session.run_line(action);
        model.play(action, focused);
        const auto lines = parse_json_lines(out.str().substr(out_before));
        boxes += long(lines.size());
        for (const auto& l : lines)
            if (l["box"].toObject()["type"].toString() == "general") ++general_boxes;

        const std::string where =
            "seed " + std::to_string(seed) + ", action " + std::to_string(actions) + " '" + action + "'";
        const CalcState& s = f.state;
        ASSERT_EQ(s.t_T[0], 0.0L) << where;
        for (int i = 0; i < point_count; ++i) {
            ASSERT_TRUE(s.t_T[i] >= 0 && s.t_T[i] <= s.t_limit()) << where << ": t_T[" << i << "] = " << double(s.t_T[i]);
            ASSERT_TRUE(s.U_t[i] >= U_lower_limit && s.U_t[i] <= U_upper_limit) << where;
        }
        ASSERT_EQ(disagreements(f, model, lines), "") << where;
    }
    std::cout << "soak: " << actions << " actions played, " << boxes << " message boxes, " << general_boxes
              << " general error boxes (zero denominators), " << model.computations << " computations" << std::endl;
    EXPECT_GT(actions, 1000);
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
