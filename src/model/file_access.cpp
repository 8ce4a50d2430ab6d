#include "model/file_access.h"

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <random>

namespace {

FileReading read_fault(ReadFault fault, int error_number = 0) {
    FileReading reading;
    reading.fault = fault;
    reading.error_number = error_number;
    return reading;
}

// A name in a box: whole, in German quotation marks.
std::string in_quotes(std::string_view name) { return "\u201E" + std::string(name) + "\u201C"; }

// Closes a descriptor when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// The folder a path names its file in: "." for a bare name, "/" for a name in the root.
std::string folder_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// A new file in the folder, under a name no one else uses, created with the permissions 0666 less
// the umask (as any new file). Sets name; -1 and errno on failure.
int create_new_file(const std::string& folder, std::string& name) {
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, "%08x%08x", random(), random());
        name = folder + "/.oberton-" + suffix + ".tmp";
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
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

}  // namespace

FileReading read_file(const std::string& path) {
    if (!usable_path(path)) return read_fault(ReadFault::Missing, ENOENT);
    // O_NONBLOCK: opening a pipe must not wait for a writer; it is refused below anyway.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        const int e = errno;
        if (e == ENOENT || e == ENOTDIR) return read_fault(ReadFault::Missing, e);
        if (e == EACCES || e == EPERM) return read_fault(ReadFault::NotReadable, e);
        return read_fault(ReadFault::Failed, e);
    }
    Descriptor file(fd);
    struct stat info {};
    if (::fstat(fd, &info) != 0) return read_fault(ReadFault::Failed, errno);
    if (S_ISDIR(info.st_mode)) return read_fault(ReadFault::IsFolder);
    if (!S_ISREG(info.st_mode)) return read_fault(ReadFault::NotAFile);
    if (static_cast<unsigned long long>(info.st_size) > max_read_size) return read_fault(ReadFault::TooLarge);

    // Read to the end, whatever the size said: a file may grow, and some report 0.
    FileReading reading;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            return read_fault(errno == EISDIR ? ReadFault::IsFolder : ReadFault::Failed, errno);
        }
        if (got == 0) break;
        reading.contents.append(buffer, static_cast<std::size_t>(got));
        if (reading.contents.size() > max_read_size) return read_fault(ReadFault::TooLarge);
    }
    return reading;
}

bool usable_path(const std::string& path) { return !path.empty() && path.find('\0') == std::string::npos; }

FileReplacement::FileReplacement(const std::string& path) {
    if (!usable_path(path)) {
        fail(ENOENT);
        return;
    }
    target_ = path;
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        // Follow the link to the file it names; a link to nothing is replaced itself.
        if (char* resolved = ::realpath(path.c_str(), nullptr)) {
            target_ = resolved;
            ::free(resolved);
        }
    }
    const bool replacing = ::stat(target_.c_str(), &info) == 0;
    if (replacing && !S_ISREG(info.st_mode)) {
        failed_ = true;
        outcome_.not_a_file = true;
        return;
    }
    fd_ = create_new_file(folder_of(target_), new_name_);
    if (fd_ < 0) {
        fail(errno);
        return;
    }
    made_ = true;
    if (replacing && ::fchmod(fd_, info.st_mode & 07777) != 0) fail(errno);
}

FileReplacement::~FileReplacement() { abandon(); }

bool FileReplacement::write(std::string_view text) {
    if (failed_) return false;
    return write_all(fd_, text) || fail(errno);
}

FileSaving FileReplacement::commit() {
    if (failed_ || !finish()) return outcome_;
    // The rename itself reaches the disk with the folder. A file system that cannot sync a folder
    // has still saved the file.
    const int folder = ::open(folder_of(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    outcome_.saved = true;
    return outcome_;
}

bool FileReplacement::finish() {
    if (::fsync(fd_) != 0) return fail(errno);
    // The close can be the first to report a failed write.
    const int closed = ::close(fd_);
    fd_ = -1;
    if (closed != 0) return fail(errno);
    if (::rename(new_name_.c_str(), target_.c_str()) != 0) return fail(errno);
    made_ = false;
    return true;
}

// Keeps the error of the failed step and removes the new file at once; always false.
bool FileReplacement::fail(int error_number) {
    failed_ = true;
    outcome_.error_number = error_number;
    abandon();
    return false;
}

void FileReplacement::abandon() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (made_) ::unlink(new_name_.c_str());
    made_ = false;
}

FileSaving save_table_file(const std::string& path, std::string_view text) {
    FileReplacement file(path);
    file.write(text);
    return file.commit();
}

std::string error_reason(int error_number) {
    switch (error_number) {
    case ENOENT: return "Der Ordner oder die Datei existiert nicht";
    case ENOTDIR: return "Ein Teil des Pfades ist kein Ordner";
    case EACCES:
    case EPERM: return "Keine Berechtigung";
    case EROFS: return "Das Dateisystem ist schreibgeschützt";
    case ENOSPC: return "Kein Platz mehr auf dem Datenträger";
    case EDQUOT: return "Das Speicherkontingent ist erschöpft";
    case EFBIG: return "Die Datei wird zu groß";
    case EISDIR: return "Das ist ein Ordner";
    case ENAMETOOLONG: return "Der Name ist zu lang";
    case ELOOP: return "Zu viele verkettete symbolische Verknüpfungen";
    case EIO: return "Ein- oder Ausgabefehler des Datenträgers";
    case EMFILE:
    case ENFILE: return "Zu viele offene Dateien";
    case EBUSY:
    case ETXTBSY: return "Die Datei ist belegt";
    case EXDEV: return "Die Datei liegt auf einem anderen Dateisystem";
    }
    const char* name = ::strerrorname_np(error_number);
    return std::string("Systemfehler ") + (name ? name : std::to_string(error_number));
}

std::string message_text(const FileReading& reading, std::string_view shown_name) {
    const std::string name = in_quotes(shown_name);
    if (!reading.fault) return {};
    switch (*reading.fault) {
    case ReadFault::Missing: return "Die Datei " + name + " gibt es nicht.";
    case ReadFault::NotReadable: return "Die Datei " + name + " darf nicht gelesen werden (keine Berechtigung).";
    case ReadFault::IsFolder: return name + " ist ein Ordner, keine Datei.";
    case ReadFault::NotAFile: return name + " ist keine gewöhnliche Datei.";
    case ReadFault::TooLarge: return "Die Datei " + name + " ist zu groß für eine Punkttabelle (über 1 MB).";
    case ReadFault::Failed:
        return "Die Datei " + name + " kann nicht gelesen werden:\r" + error_reason(reading.error_number) + ".";
    }
    return {};
}

std::string message_text(const FileSaving& saving, std::string_view shown_name) {
    if (saving.saved) return {};
    return file_failure_text("Die Punkte konnten", "gespeichert", saving, shown_name);
}

std::string file_failure_text(std::string_view subject, std::string_view done, const FileSaving& saving,
                              std::string_view shown_name) {
    const std::string why = saving.not_a_file
                                ? std::string("Der Name gehört einem Ordner oder einem Gerät, keiner Datei")
                            : saving.read_only ? std::string("Die Datei ist schreibgeschützt")
                                               : error_reason(saving.error_number);
    return std::string(subject) + " nicht in " + in_quotes(shown_name) + " " + std::string(done) + " werden:\r" + why +
           ".\rEine schon vorhandene Datei ist unverändert.";
}
