// The whole press of "Berechnung der F-Koeffizienten" on the real window class, offscreen:
// computation, the four lists and the four charts, for a 12-point table with jumps; and the same
// for the display switch, which lists and draws without computing; and a PDF print of the window.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include <QApplication>

#include "app/form.h"
#include "desk/desk.h"
#include "platform/answers.h"

namespace {

// The boxes reported on standard error (none is expected) and a 1024 x 768 screen at 96 dpi.
UserAnswers& answers() {
    static UserAnswers answers = [] {
        UserAnswers a;
        a.message = [](TMsgDlgType, const std::string&, const std::string& text) {
            fprintf(stderr, "unexpected box: %s\n", text.c_str());
        };
        a.screen = ScreenInfo{1024, 768, 96};
        return a;
    }();
    return answers;
}

TForm1& window_with_table() {
    static TForm1* form = [] {
        auto* f = new TForm1;
        f->create_form();
        // Twelve rows with jumps at 0.25, 0.5 and 1.
        const Extended t[12] = {0, 0.1L, 0.25L, 0.25L, 0.4L, 0.5L, 0.5L, 0.6L, 0.8L, 0.9L, 1, 1};
        const Extended u[12] = {1, 2.5L, -1, 3, 0.5L, 2, -2, -1.5L, 4, 0.25L, -3, 1};
        for (int i = 0; i < 12; ++i) {
            if (i > 0) f->state.store_time(i, t[i]);
            f->state.store_value(i, u[i]);
        }
        f->BgraphClick();
        return f;
    }();
    return *form;
}

void BM_ComputeButton(benchmark::State& st, int display) {
    TForm1& f = window_with_table();
    f.RGAnzeige->SetItemIndex(display);
    for (auto _ : st) {
        f.BstartClick();
        benchmark::DoNotOptimize(f.store.a_cos.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK_CAPTURE(BM_ComputeButton, real, 0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ComputeButton, complex, 1)->Unit(benchmark::kMicrosecond);

void BM_DisplaySwitch(benchmark::State& st) {
    TForm1& f = window_with_table();
    f.BstartClick();
    int item = 0;
    for (auto _ : st) {
        item = 1 - item;
        f.RGAnzeige->SetItemIndex(item);
        f.anzeige_click();
    }
}
BENCHMARK(BM_DisplaySwitch)->Unit(benchmark::kMicrosecond);

void BM_GraphButton(benchmark::State& st) {
    TForm1& f = window_with_table();
    for (auto _ : st) f.BgraphClick();
}
BENCHMARK(BM_GraphButton)->Unit(benchmark::kMicrosecond);

// A PDF print of the window with its results, as "Drucken ..." writes it when a PDF file is
// chosen (texts as vectors, the canvas as one image of its own pixels), into a file. Counters: ms
// (the best of the rounds) and kB (the document's size).
void BM_PrintPdf(benchmark::State& st) {
    TForm1& form = window_with_table();
    Desk desk(form);
    form.BstartClick();
    const std::string path =
        (std::filesystem::temp_directory_path() / ("oberton-print-" + std::to_string(getpid()) + ".pdf")).string();
    double best = 1e30;
    for (auto _ : st) {
        const auto start = std::chrono::steady_clock::now();
        const bool printed = desk.print_to_pdf(path);
        best =
            std::min(best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        if (!printed) st.SkipWithError("not printed");
    }
    st.counters["ms"] = best;
    std::error_code ec;
    st.counters["kB"] = static_cast<double>(std::filesystem::file_size(path, ec)) / 1000;
    std::filesystem::remove(path, ec);
}
BENCHMARK(BM_PrintPdf)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    answer_for_user(&answers());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
