#include "model/file_access.h"

#include <acl/libacl.h>
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <sys/acl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <random>

namespace {

FileReading read_fault(ReadFault fault, int error_number = 0) {
    FileReading reading;
    reading.fault = fault;
    reading.error_number = error_number;
    return reading;
}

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

// The name of a named new file: ".oberton-PID-RANDOM.tmp" in the folder.
constexpr std::string_view new_file_prefix = ".oberton-";
constexpr std::string_view new_file_suffix = ".tmp";

std::string new_file_name(const std::string& folder) {
    static std::random_device random;
    char name[64];
    std::snprintf(name, sizeof name, "%.*s%ld-%08x%08x%.*s", int(new_file_prefix.size()), new_file_prefix.data(),
                  static_cast<long>(::getpid()), random(), random(), int(new_file_suffix.size()),
                  new_file_suffix.data());
    return folder + "/" + name;
}

// The program that wrote a named new file, from its name; 0 for any other name.
pid_t writer_of(std::string_view name) {
    if (name.substr(0, new_file_prefix.size()) != new_file_prefix || name.size() <= new_file_suffix.size() ||
        name.substr(name.size() - new_file_suffix.size()) != new_file_suffix)
        return 0;
    name.remove_prefix(new_file_prefix.size());
    long pid = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), pid);
    if (error != std::errc() || end == name.data() || *end != '-' || pid <= 0) return 0;
    return static_cast<pid_t>(pid);
}

// Removes the named new files in the folder that a program of ours left when it was ended before
// its rename. A file still being written is locked by its program, and a program that is still
// running may yet finish its file: only a file that is not locked and whose program is gone goes.
void remove_abandoned_files(const std::string& folder) {
    DIR* listing = ::opendir(folder.c_str());
    if (listing == nullptr) return;
    while (const dirent* entry = ::readdir(listing)) {
        const pid_t writer = writer_of(entry->d_name);
        if (writer == 0 || writer == ::getpid()) continue;
        if (::kill(writer, 0) == 0 || errno != ESRCH) continue;
        const int fd = ::openat(::dirfd(listing), entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat info {};
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlinkat(::dirfd(listing), entry->d_name, 0);
        ::close(fd);
    }
    ::closedir(listing);
}

// The file that a save to path replaces: path itself, or, where path is a symbolic link, the file
// at the end of its links (which may not exist yet). Empty with errno where no file can be named.
std::string file_behind_links(const std::string& path) {
    std::string file = path;
    for (int links = 0; links <= 40; ++links) {
        struct stat info {};
        if (::lstat(file.c_str(), &info) != 0) return errno == ENOENT ? file : std::string();
        if (!S_ISLNK(info.st_mode)) return file;
        std::string target(PATH_MAX, '\0');
        const ssize_t size = ::readlink(file.c_str(), target.data(), target.size());
        if (size < 0) return {};
        if (static_cast<std::size_t>(size) >= target.size()) {
            errno = ENAMETOOLONG;
            return {};
        }
        target.resize(static_cast<std::size_t>(size));
        file = target.front() == '/' ? target : folder_of(file) + "/" + target;
    }
    errno = ELOOP;
    return {};
}

// True where the user may not write the file: its permissions or ACL forbid it, or, for root, whom
// no permission stops, it has no write permission for anyone.
bool write_protected(const std::string& file, const struct stat& info) {
    if ((info.st_mode & 0222) == 0) return true;
    return ::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) != 0 && (errno == EACCES || errno == EPERM);
}

// Whether a failure to set an attribute on the new file means the user may not set it (or the file
// system does not keep it), so that the replacement goes on without it.
bool not_for_this_user(int error_number) {
    return error_number == EPERM || error_number == EACCES || error_number == ENOTSUP;
}

// Gives the new file what the old one had: owner and group (the group alone where only that may be
// set), the permission bits, the ACL and the extended attributes. Returns 0, or the errno of a step
// that failed for another reason than that the user may not do it.
int copy_attributes(int fd, const std::string& old_file, const struct stat& old) {
    // The owner first: a change of owner clears the set-user-ID bit that the mode sets again.
    if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
        if (!not_for_this_user(errno)) return errno;
        if (::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0 && !not_for_this_user(errno)) return errno;
    }
    if (::fchmod(fd, old.st_mode & 07777) != 0) return errno;

    if (acl_t acl = ::acl_get_file(old_file.c_str(), ACL_TYPE_ACCESS)) {
        int error = 0;
        // An ACL that only says what the permission bits say was copied with them.
        if (::acl_equiv_mode(acl, nullptr) != 0 && ::acl_set_fd(fd, acl) != 0 && !not_for_this_user(errno))
            error = errno;
        ::acl_free(acl);
        if (error != 0) return error;
    } else if (!not_for_this_user(errno)) {
        return errno;
    }

    ssize_t size = ::listxattr(old_file.c_str(), nullptr, 0);
    if (size < 0) return not_for_this_user(errno) ? 0 : errno;
    std::string names(static_cast<std::size_t>(size), '\0');
    size = ::listxattr(old_file.c_str(), names.data(), names.size());
    if (size < 0) return not_for_this_user(errno) ? 0 : errno;
    names.resize(static_cast<std::size_t>(size));
    for (std::size_t at = 0; at < names.size(); at = names.find('\0', at) + 1) {
        const char* name = names.c_str() + at;
        // The ACL is copied above, as the ACL it is.
        if (std::string_view(name).substr(0, 17) == "system.posix_acl_") continue;
        ssize_t length = ::getxattr(old_file.c_str(), name, nullptr, 0);
        if (length < 0) {
            if (not_for_this_user(errno) || errno == ENODATA) continue;
            return errno;
        }
        std::string value(static_cast<std::size_t>(length), '\0');
        length = ::getxattr(old_file.c_str(), name, value.data(), value.size());
        if (length < 0) {
            if (not_for_this_user(errno) || errno == ENODATA) continue;
            return errno;
        }
        if (::fsetxattr(fd, name, value.data(), static_cast<std::size_t>(length), 0) != 0 && !not_for_this_user(errno))
            return errno;
    }
    return 0;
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

FileReplacement::FileReplacement(const std::string& path, NewFile kind) {
    if (!usable_path(path)) {
        fail(ENOENT);
        return;
    }
    target_ = file_behind_links(path);
    if (target_.empty()) {
        fail(errno);
        return;
    }
    struct stat old {};
    const bool replacing = ::stat(target_.c_str(), &old) == 0;
    if (!replacing && errno != ENOENT) {
        fail(errno);
        return;
    }
    // Nothing is opened of a name that is no file: a pipe would wait for a reader.
    if (replacing && !S_ISREG(old.st_mode)) {
        failed_ = true;
        outcome_.not_a_file = true;
        return;
    }
    if (replacing && write_protected(target_, old)) {
        failed_ = true;
        outcome_.read_only = true;
        return;
    }
    remove_abandoned_files(folder_of(target_));
    if (!open_new_file(kind, replacing ? &old : nullptr)) return;
}

// The new file in the target's folder: unnamed where the file system can, else named and locked.
bool FileReplacement::open_new_file(NewFile kind, const struct stat* old) {
    const std::string folder = folder_of(target_);
    if (kind == NewFile::Unnamed) {
        fd_ = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        // A file system without unnamed files says so in one of these ways; any other error is
        // the folder's own (missing, not writable, ...).
        if (fd_ < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return fail(errno);
    }
    if (fd_ < 0) {
        for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
            new_name_ = new_file_name(folder);
            fd_ = ::open(new_name_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd_ < 0 && errno != EEXIST) return fail(errno);
        }
        if (fd_ < 0) return fail(EEXIST);
        named_ = true;
        if (::flock(fd_, LOCK_EX) != 0) return fail(errno);
    } else if (::flock(fd_, LOCK_EX) != 0) {
        return fail(errno);
    }
    if (old != nullptr) {
        if (const int error = copy_attributes(fd_, target_, *old); error != 0) return fail(error);
    }
    return true;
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

// An unnamed new file gets its name beside the target only now, for the rename; it stays locked,
// so that no other program takes it for abandoned.
bool FileReplacement::give_name() {
    if (named_) return true;
    char self[64];
    std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd_);
    for (int attempt = 0; attempt < 100; ++attempt) {
        new_name_ = new_file_name(folder_of(target_));
        if (::linkat(AT_FDCWD, self, AT_FDCWD, new_name_.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            named_ = true;
            return true;
        }
        if (errno == ENOENT) {
            // No /proc: the file's own descriptor names it, where the user may link that way.
            if (::linkat(fd_, "", AT_FDCWD, new_name_.c_str(), AT_EMPTY_PATH) == 0) {
                named_ = true;
                return true;
            }
        }
        if (errno != EEXIST) return fail(errno);
    }
    return fail(EEXIST);
}

bool FileReplacement::finish() {
    if (::fsync(fd_) != 0) return fail(errno);
    if (!give_name()) return false;
    if (::rename(new_name_.c_str(), target_.c_str()) != 0) return fail(errno);
    named_ = false;
    // The data reached the disk with the fsync; the close also ends the lock.
    ::close(fd_);
    fd_ = -1;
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
    // The name goes before the lock: no other program may take a file still named for abandoned.
    if (named_) ::unlink(new_name_.c_str());
    named_ = false;
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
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
    case ENXIO: return "Das Gerät oder die Gegenstelle ist nicht erreichbar";
    case ENODEV: return "Das Gerät gibt es nicht";
    case EAGAIN: return "Die Datei ist gerade nicht bereit; bitte noch einmal versuchen";
    case ENOMEM: return "Der Arbeitsspeicher reicht nicht aus";
    case EINVAL: return "Das Dateisystem nimmt diesen Namen oder diesen Vorgang nicht an";
    case EEXIST: return "Die Datei gibt es schon";
    case EMLINK: return "Zu viele Verweise auf die Datei";
    case EOPNOTSUPP: return "Das Dateisystem kann das nicht";
    case EPIPE: return "Die Gegenstelle hat die Verbindung geschlossen";
    case ESTALE: return "Die Datei auf dem Netzlaufwerk ist nicht mehr gültig";
    case EINTR: return "Der Vorgang wurde unterbrochen";
    case ENOTEMPTY: return "Der Ordner ist nicht leer";
    case EBADF: return "Die Datei ist nicht geöffnet";
    case ESPIPE: return "Die Datei lässt sich nicht an beliebiger Stelle lesen";
    }
    const char* name = ::strerrorname_np(error_number);
    return std::string("Systemfehler ") + (name ? name : std::to_string(error_number));
}

std::string in_quotes(std::string_view name) { return "\u201E" + std::string(name) + "\u201C"; }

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
