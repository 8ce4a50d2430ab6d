#include "fourier/coefficient_export.h"

#include <errno.h>

#include <algorithm>
#include <array>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <thread>
#include <vector>

#include "fourier/coefficient_table.h"
#include "model/file_access.h"

namespace {

// Rows written between two progress reports: a few hundred kilobytes of text.
constexpr int rows_per_range = 2048;

// The computation's share of the progress of an export: the writing, with nine numbers of 21
// digits per row, takes the most of the time.
constexpr double computing_share = 0.1;

ExportOutcome failed(const FileSaving& saving) { return {ExportEnd::Failed, saving}; }

// The row ranges of a file's table, made into text ahead of the writing on two threads: range i
// in slot i % slot_count, handed out in order. A slot is made again only once its range has been
// written; the object's end stops the workers and joins them, a range being made finishing first.
class RowRanges {
public:
    RowRanges(std::span<const Extended> a, std::span<const Extended> b, char decimal_separator)
        : a_(a), b_(b), decimal_separator_(decimal_separator), rows_(static_cast<int>(a.size())) {
        count_ = (rows_ + rows_per_range - 1) / rows_per_range;
        try {
            for (int w = 0; w < worker_count; ++w) workers_.emplace_back([this] { work(); });
        } catch (...) {
            stop();
            throw;
        }
    }
    ~RowRanges() { stop(); }
    RowRanges(const RowRanges&) = delete;
    RowRanges& operator=(const RowRanges&) = delete;

    int count() const { return count_; }
    int last_row(int range) const { return std::min((range + 1) * rows_per_range, rows_) - 1; }

    // The text of range, once made; it stays until written(range).
    std::string_view text(int range) {
        Slot& slot = slots_[static_cast<std::size_t>(range % slot_count)];
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return slot.range == range; });
        return {slot.room.get(), slot.size};
    }

    // The range's slot may take the next range.
    void written(int range) {
        {
            const std::lock_guard lock(mutex_);
            written_ = range + 1;
        }
        changed_.notify_all();
    }

private:
    static constexpr int worker_count = 2;
    // Two ranges ahead for each worker.
    static constexpr int slot_count = 2 * worker_count;

    // A slot's room is taken once, for a whole range, and written over by each range it holds.
    struct Slot {
        std::unique_ptr<char[]> room = std::make_unique_for_overwrite<char[]>(rows_per_range * coefficient_row_room);
        std::size_t size = 0;
        int range = -1;  // the range the text holds, -1 while none
    };

    void work() {
        for (;;) {
            int range;
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [&] { return stopping_ || next_ >= count_ || next_ < written_ + slot_count; });
                if (stopping_ || next_ >= count_) return;
                range = next_++;
            }
            // The slot is this worker's alone until it is marked made: the writer has done with
            // its last range, and no other worker takes it before this one's range is written.
            Slot& slot = slots_[static_cast<std::size_t>(range % slot_count)];
            const char* const end = put_coefficient_rows(slot.room.get(), a_, b_, range * rows_per_range,
                                                         last_row(range), ';', decimal_separator_);
            {
                const std::lock_guard lock(mutex_);
                slot.size = static_cast<std::size_t>(end - slot.room.get());
                slot.range = range;
            }
            changed_.notify_all();
        }
    }

    void stop() {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        for (std::thread& worker : workers_) worker.join();
        workers_.clear();
    }

    const std::span<const Extended> a_, b_;
    const char decimal_separator_;
    const int rows_;
    int count_ = 0;
    std::array<Slot, slot_count> slots_;
    std::mutex mutex_;
    std::condition_variable changed_;
    int next_ = 0;     // the next range a worker takes
    int written_ = 0;  // ranges 0 ... written_ - 1 are written
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

}  // namespace

ExportOutcome export_coefficient_table(const std::string& path, const CalcState& state, const CoefficientStore& store,
                                       int N, char decimal_separator, const ExportProgress& progress) {
    if (N < harmonic_count || N > max_harmonics)
        throw std::out_of_range("export of " + std::to_string(N) + " harmonics");
    if (!usable_path(path)) return failed({.error_number = ENOENT});
    const auto report = [&progress](double done) { return !progress || progress(done); };

    // The coefficients first: a stop during the computation has not touched the disk.
    std::optional<HarmonicSeries> series;
    if (N == harmonic_count) {
        series = HarmonicSeries{{store.a_cos.begin(), store.a_cos.end()}, {store.b_sin.begin(), store.b_sin.end()}};
    } else {
        series = compute_harmonics(
            state, N, [&](int done, int total) { return report(computing_share * done / std::max(total, 1)); });
        if (!series) return {ExportEnd::Stopped, {}};
    }
    if (!report(computing_share)) return {ExportEnd::Stopped, {}};

    return write_coefficient_file(path, series->a, series->b, decimal_separator,
                                  [&](double done) { return report(computing_share + (1 - computing_share) * done); });
}

ExportOutcome write_coefficient_file(const std::string& path, std::span<const Extended> a, std::span<const Extended> b,
                                     char decimal_separator, const ExportProgress& progress) {
    if (!usable_path(path)) return failed({.error_number = ENOENT});
    const auto report = [&progress](double done) { return !progress || progress(done); };
    const int N = static_cast<int>(a.size()) - 1;
    FileReplacement file(path);
    if (!file.write(coefficient_table_header(';') + '\n')) return failed(file.outcome());
    // Declared after the file: whatever ends the export, the workers are stopped and joined first.
    RowRanges ranges(a, b, decimal_separator);
    for (int range = 0; range < ranges.count(); ++range) {
        if (!file.write(ranges.text(range))) return failed(file.outcome());
        ranges.written(range);
        if (!report(static_cast<double>(ranges.last_row(range) + 1) / (N + 1))) return {ExportEnd::Stopped, {}};
    }
    if (!file.commit().saved) return failed(file.outcome());
    return {ExportEnd::Written, {}};
}

std::string message_text(const ExportOutcome& outcome, std::string_view shown_name) {
    if (outcome.end != ExportEnd::Failed) return {};
    return file_failure_text("Die Koeffizienten konnten", "exportiert", outcome.saving, shown_name);
}
