// Random use: tens of thousands of random user actions on the real window class (offscreen),
// through the same focus and click paths as a person's, with the invariants checked after every
// action. The seed is printed; OBERTON_SOAK_SEED replays a run, OBERTON_SOAK_ACTIONS and
// OBERTON_SOAK_SECONDS bound it, OBERTON_SOAK_TRACE=1 prints every action.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <cstdlib>
#include <iostream>
#include <random>

#include <QApplication>

#include "app/form.h"
#include "testing/script_session.h"

namespace {

long env_or(const char* name, long fallback)
{
    const char* v = std::getenv(name);
    return v ? std::strtol(v, nullptr, 10) : fallback;
}

const char* const hostile[] = {
    "", " ", "  ", "abc", "1/0", "0/0", "0:0", "-0", "1e5000", "-1e5000", "1e-5000", "1e4932",
    "1e10", "-1e10", "1.0000001e10", "1/3", "2/3", ",", ".", "E5", "+", "-", "1//2", "1/2/3",
    "0,5", "0.25", "0.5", "1", "1 ", " 1", "\t1", "1e", "1e+", "--1", "+-1", "0x10", "inf", "nan",
    "ä", "°", "1/-0", "1e4000/1e-4000", "99999999999999999999999", "0.00000", "  0.0", "1:4",
    "12345678901234567890.5e-10", "3/1e-4930", "-1/4", "0.3",
};

std::string random_number_text(std::mt19937_64& rng)
{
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
        const char alphabet[] = "0123456789.,:/+-eE xä";
        for (int i = 0; i < n; ++i) s += alphabet[rng() % (sizeof alphabet - 1)];
        return s;
    }
    }
    return buf;
}

TEST(Soak, RandomUseKeepsTheInvariants)
{
    const unsigned long seed = static_cast<unsigned long>(
        env_or("OBERTON_SOAK_SEED", static_cast<long>(std::random_device{}() & 0x7fffffff)));
    const long max_actions = env_or("OBERTON_SOAK_ACTIONS", 50000);
    const long max_seconds = env_or("OBERTON_SOAK_SECONDS", 240);
    std::cout << "soak: seed " << seed << " (replay with OBERTON_SOAK_SEED=" << seed << ")" << std::endl;
    std::mt19937_64 rng(seed);
    const bool trace = env_or("OBERTON_SOAK_TRACE", 0) != 0;  // print every action

    std::ostringstream out;
    ScriptSession session(out);
    TForm1& f = session.form();

    std::vector<std::string> controls;
    for (const auto& [name, w] : f.controls())
        if (name != "Bende") controls.push_back(name);

    bool accepted_since = false;  // an accepted check, nothing left or changed since
    bool computed_since = false;  // a computation, nothing left, graphed or changed since
    long actions = 0, boxes = 0, general_boxes = 0, computations = 0;
    const auto start = std::chrono::steady_clock::now();
    std::string last_action;
    std::deque<std::string> pending;  // the steps of a whole table being typed in
    std::uniform_real_distribution<double> unit(0.0, 1.0);

    for (; actions < max_actions; ++actions) {
        if (actions % 256 == 0 &&
            std::chrono::steady_clock::now() - start > std::chrono::seconds(max_seconds))
            break;
        const bool focus_on_edit = dynamic_cast<TEdit*>(f.focus.current()) != nullptr;
        const int mode_before = f.state.symm_mode;
        const bool bstart_before = f.Bstart->Enabled();
        std::string action;
        const int pick = int(rng() % 100);
        if (pending.empty() && pick < 5) {
            // A valid table for the current mode, typed in like a person would, then drawn and
            // mostly computed: this is what reaches the graph, the lists and the charts.
            const Extended limit = f.state.t_limit;
            const int rows = 1 + int(rng() % 11);
            std::vector<double> times;
            for (int i = 1; i < rows; ++i) times.push_back(double(limit) * double(rng() % 9) / 8.0);
            std::sort(times.begin(), times.end());
            times.push_back(double(limit));
            const std::string u0 = std::to_string(int(rng() % 11) - 5);
            pending.push_back("click E_U0");
            pending.push_back("type " + u0);
            pending.push_back("key enter");
            for (std::size_t i = 0; i < times.size(); ++i) {
                char t[32];
                std::snprintf(t, sizeof t, "%.5f", times[i]);
                const bool last = i + 1 == times.size();
                pending.push_back(std::string("type ") + t);
                pending.push_back("key enter");
                char u[32];
                std::snprintf(u, sizeof u, "%.3f", (unit(rng) - 0.5) * 10);
                pending.push_back("type " + (last && f.state.symm_mode == 0 ? u0 : std::string(u)));
                pending.push_back("key enter");
            }
            pending.push_back("click Bgraph");
            if (rng() % 10 < 7) pending.push_back("click Bstart");
            if (rng() % 2) pending.push_back("click RGAnzeige " + std::to_string(rng() % 2));
        }
        if (!pending.empty()) {
            action = pending.front();
            pending.pop_front();
            if (action.rfind("type", 0) == 0 && !focus_on_edit) action = "key tab";  // a box took it
        } else if (pick < 35 && focus_on_edit) {
            action = "type " + (rng() % 3 == 0 ? std::string(hostile[rng() % std::size(hostile)])
                                               : random_number_text(rng));
        } else if (pick < 50) {
            static const char* const keys[] = {"key tab", "key enter", "key shift+tab"};
            action = keys[rng() % 3];
        } else {
            const std::string name = controls[rng() % controls.size()];
            action = "click " + name;
            if (name == "RGSymm") action += " " + std::to_string(rng() % 9);
            if (name == "RGAnzeige") action += " " + std::to_string(rng() % 2);
        }
        last_action = action;
        if (trace) std::cout << actions << ": " << action << std::endl;
        if (f.focus.current() == f.Bende && action == "key enter") action = "key tab";  // stay open
        bool target_enabled = true;
        if (action.rfind("click ", 0) == 0) {
            std::istringstream in(action.substr(6));
            std::string name;
            in >> name;
            target_enabled = f.control(name)->isEnabled();
        }
        const std::size_t out_before = out.str().size();
        QWidget* focus_before = f.focus.current();
        session.run_line(action);
        const auto lines = parse_json_lines(out.str().substr(out_before));

        // What the action did, as the model sees it.
        bool rejected_graph = false;
        bool zero_denominator = false;
        for (const auto& l : lines) {
            const QJsonObject box = l["box"].toObject();
            ++boxes;
            const std::string text = box["text"].toString().toStdString();
            if (box["type"].toString() == "general") {
                ++general_boxes;
                zero_denominator = true;
                ASSERT_TRUE(text == "Division durch Null" || text == "Ungültige Gleitkommaoperation")
                    << "seed " << seed << ", action " << actions << " '" << action << "': " << text;
            }
            if (text.rfind("Gleiche Wertepaare", 0) != 0) rejected_graph = true;
        }
        const bool left_a_field = focus_on_edit && action.rfind("type", 0) != 0 && target_enabled &&
                                  (f.focus.current() != focus_before || action.rfind("click E_", 0) == 0 ||
                                   !lines.empty());
        if (left_a_field || f.state.symm_mode != mode_before) {
            accepted_since = false;
            // A zero denominator ends the leave before the display choice is disabled; nothing
            // was stored, so the coefficients still belong to the table.
            if (!zero_denominator) computed_since = false;
        }
        if (action == "click Bgraph" || (action == "key enter" && f.focus.current() == f.Bgraph && !focus_on_edit)) {
            accepted_since = !rejected_graph;
            computed_since = false;
        }
        if ((action == "click Bstart" || (action == "key enter" && focus_before == f.Bstart)) && bstart_before &&
            !left_a_field) {
            computed_since = true;
            ++computations;
        }

        // The invariants.
        const std::string where = "seed " + std::to_string(seed) + ", action " + std::to_string(actions) +
                                  " '" + action + "'";
        const CalcState& s = f.state;
        ASSERT_EQ(s.t_T[0], 0.0L) << where;
        ASSERT_EQ(s.t_limit, t_limit_of(s.symm_mode)) << where;
        ASSERT_EQ(s.symm_mode, f.RGSymm->ItemIndex()) << where;
        for (int i = 0; i < point_count; ++i) {
            ASSERT_TRUE(s.t_T[i] >= 0 && s.t_T[i] <= s.t_limit) << where << ": t_T[" << i << "] = " << double(s.t_T[i]);
            ASSERT_TRUE(s.U_t[i] >= U_lower_limit && s.U_t[i] <= U_upper_limit) << where;
        }
        ASSERT_LE(s.last_point, 11) << where;
        if (f.Bstart->Enabled()) {
            ASSERT_TRUE(accepted_since) << where << ": Bstart enabled without an accepted check";
        }
        if (f.RGAnzeige->Enabled()) {
            ASSERT_TRUE(computed_since) << where << ": RGAnzeige enabled without a computation";
        }
        for (TMemo* m : f.Mkoeff()) {
            const auto n = m->Lines().size();
            ASSERT_TRUE(n == 0 || n == 22) << where << ": a list of " << n << " lines";
        }
        for (int n = 0; n <= 20; ++n) {
            ASSERT_TRUE(std::isfinite(f.store.a_cos[n]) && std::isfinite(f.store.b_sin[n])) << where;
        }
    }
    std::cout << "soak: " << actions << " actions played, " << boxes << " message boxes, " << general_boxes
              << " general error boxes (zero denominators), " << computations << " computations" << std::endl;
    EXPECT_GT(actions, 1000);
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
