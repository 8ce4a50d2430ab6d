// A PDF print of the window with its results, offscreen, as "Drucken ..." writes it when a PDF
// file is chosen (texts as vectors, the canvas as one image of its own pixels), into a file.
// Counters: ms (the best of the rounds) and kB (the document's size).
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include <benchmark/benchmark.h>

#include <QApplication>

#include "app/form.h"
#include "desk/desk.h"
#include "platform/answers.h"

namespace {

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

void BM_PrintPdf(benchmark::State& st) {
    TForm1 form;
    form.create_form();
    Desk desk(form);
    const Extended t[12] = {0, 0.1L, 0.25L, 0.25L, 0.4L, 0.5L, 0.5L, 0.6L, 0.8L, 0.9L, 1, 1};
    const Extended u[12] = {1, 2.5L, -1, 3, 0.5L, 2, -2, -1.5L, 4, 0.25L, -3, 1};
    for (int i = 0; i < 12; ++i) {
        if (i > 0) form.state.store_time(i, t[i]);
        form.state.store_value(i, u[i]);
    }
    form.BgraphClick();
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
    return 0;
}
