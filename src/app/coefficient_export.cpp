#include "app/coefficient_export.h"

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <random>
#include <sstream>
#include <stdexcept>

#include "fourier/coefficient_table.h"
#include "model/file_access.h"

namespace {

// Rows written between two progress reports: a few hundred kilobytes of text.
constexpr int rows_per_range = 2048;

// The computation's share of the progress of an export: the writing, with nine numbers of 21
// digits per row, takes the most of the time.
constexpr double computing_share = 0.1;

// The folder a path names its file in: "." for a bare name, "/" for a name in the root.
std::string folder_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool write_all(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// The new file in the target's folder, removed again unless it is renamed over the target.
class NewFile {
public:
    // Creates it under a name no one else uses, with the permissions 0666 less the umask.
    explicit NewFile(const std::string& folder) {
        std::random_device random;
        for (int attempt = 0; attempt < 100; ++attempt) {
            char suffix[32];
            std::snprintf(suffix, sizeof suffix, "%08x%08x", random(), random());
            name_ = folder + "/.oberton-" + suffix + ".tmp";
            fd_ = ::open(name_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd_ >= 0 || errno != EEXIST) break;
        }
        made_ = check(fd_ >= 0);
    }
    ~NewFile() {
        if (fd_ >= 0) ::close(fd_);
        if (made_ && !renamed_) ::unlink(name_.c_str());
    }
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;

    // Each step that fails keeps the error of the system.
    bool made() const { return made_; }
    int error() const { return error_; }
    bool keep_permissions(mode_t mode) { return check(::fchmod(fd_, mode & 07777) == 0); }
    bool write(std::string_view text) { return check(write_all(fd_, text)); }
    // Flushed to the disk and closed (the close can be the first to report a failed write).
    bool finish() {
        if (!check(::fsync(fd_) == 0)) return false;
        const int result = ::close(fd_);
        fd_ = -1;
        return check(result == 0);
    }
    bool rename_to(const std::string& target) {
        renamed_ = check(::rename(name_.c_str(), target.c_str()) == 0);
        return renamed_;
    }

private:
    bool check(bool ok) {
        if (!ok) error_ = errno;
        return ok;
    }
    std::string name_;
    int fd_ = -1;
    int error_ = 0;
    bool made_ = false;
    bool renamed_ = false;
};

ExportOutcome failed(int error_number) { return {ExportEnd::Failed, false, error_number}; }

}  // namespace

ExportOutcome export_coefficient_table(const std::string& path, const CalcState& state, const CoefficientStore& store,
                                       int N, char decimal_separator, const ExportProgress& progress) {
    if (N < harmonic_count || N > max_harmonics)
        throw std::out_of_range("export of " + std::to_string(N) + " harmonics");
    // A path with a NUL byte would name a shorter path than the one given.
    if (path.empty() || path.find('\0') != std::string::npos) return failed(ENOENT);
    const auto report = [&progress](double done) { return !progress || progress(done); };

    // The coefficients first: a stop during the computation has not touched the disk.
    std::optional<HarmonicSeries> series;
    if (N == harmonic_count) {
        series = HarmonicSeries{{store.a_cos.begin(), store.a_cos.end()}, {store.b_sin.begin(), store.b_sin.end()}};
    } else {
        series = compute_harmonics(
            state, N, [&](int piece, int pieces) { return report(computing_share * piece / std::max(pieces, 1)); });
        if (!series) return {ExportEnd::Stopped};
    }
    if (!report(computing_share)) return {ExportEnd::Stopped};

    // A link is followed to the file it names; a link to nothing is replaced itself.
    std::string target = path;
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        if (char* resolved = ::realpath(path.c_str(), nullptr)) {
            target = resolved;
            ::free(resolved);
        }
    }
    const bool replacing = ::stat(target.c_str(), &info) == 0;
    if (replacing && !S_ISREG(info.st_mode)) return {ExportEnd::Failed, true, 0};

    NewFile file(folder_of(target));
    if (!file.made()) return failed(file.error());
    if (replacing && !file.keep_permissions(info.st_mode)) return failed(file.error());
    if (!file.write(coefficient_table_header(';') + '\n')) return failed(file.error());
    std::ostringstream rows;
    for (int first = 0; first <= N; first += rows_per_range) {
        const int last = std::min(first + rows_per_range - 1, N);
        rows.str({});
        write_coefficient_rows(rows, series->a, series->b, first, last, ';', decimal_separator);
        if (!file.write(rows.view())) return failed(file.error());
        if (!report(computing_share + (1 - computing_share) * (last + 1) / (N + 1))) return {ExportEnd::Stopped};
    }
    if (!file.finish() || !file.rename_to(target)) return failed(file.error());

    // The rename itself reaches the disk with the folder. A file system that cannot sync a folder
    // has still written the file.
    const int folder = ::open(folder_of(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return {ExportEnd::Written};
}

std::string message_text(const ExportOutcome& outcome, std::string_view shown_name) {
    if (outcome.end != ExportEnd::Failed) return {};
    return file_failure_text("Die Koeffizienten konnten", "exportiert", outcome.not_a_file, outcome.error_number,
                             shown_name);
}

std::string file_failure_text(std::string_view subject, std::string_view done, bool not_a_file, int error_number,
                              std::string_view shown_name) {
    const std::string why = not_a_file ? std::string("Der Name gehört einem Ordner oder einem Gerät, keiner Datei")
                                       : error_reason(error_number);
    return std::string(subject) + " nicht in \u201E" + std::string(shown_name) + "\u201C " + std::string(done) +
           " werden:\r" + why + ".\rEine schon vorhandene Datei ist unverändert.";
}
