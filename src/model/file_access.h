#pragma once
// Reading and writing the files of the point table without the window: read_file brings a whole
// small file into memory and says why it cannot; save_table_file replaces a file so that a failed
// save never damages the old one. Paths are byte strings, used as given (no conversion, nothing
// built from a file's contents). The window turns a failure into its box with message_text.
#include <sys/stat.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// A point table is a few hundred bytes; anything beyond this is not one.
inline constexpr std::size_t max_read_size = 1 << 20;

enum class ReadFault {
    Missing,      // no such file (or a part of the path is not a folder)
    NotReadable,  // no permission to read it
    IsFolder,     // the name is a folder
    NotAFile,     // a device, a pipe or a socket
    TooLarge,     // more than max_read_size bytes
    Failed,       // any other error of the system, in error_number
};

struct FileReading {
    std::string contents;            // the whole file, when read
    std::optional<ReadFault> fault;  // why it was not read
    int error_number = 0;            // errno of the failed step, where there is one
    bool read() const { return !fault.has_value(); }
};

FileReading read_file(const std::string& path);

// Writes text in place of the file at path: into a new file in the same folder, flushed to the
// disk (fsync), then renamed over the old one, so the name always holds either the old file whole
// or the new one whole. A link at path is followed (link after link): the file it names is
// replaced, the link stays. The new file keeps what the old one had: its permission bits, its owner
// and group where the user may set them, its ACL and its extended attributes (a new name gets the
// permissions of the umask). A write-protected file is not replaced (read_only); a name taken by a
// folder, device, pipe or socket is refused before anything is opened (not_a_file). On any
// failure the new file is removed and nothing else has changed.
struct FileSaving {
    bool saved = false;
    bool not_a_file = false;  // the name is taken by a folder, device, pipe or socket: nothing written
    int error_number = 0;     // otherwise, when not saved: errno of the step that failed
    bool read_only = false;   // the file is there but write-protected: it was left as it is
};

FileSaving save_table_file(const std::string& path, std::string_view text);

// How the new file is made beside the old one. Unnamed: a file without a name in the folder
// (O_TMPFILE), given a name only for the rename, so that a program ended by any signal, SIGKILL
// included, leaves nothing behind; where the file system has no such files, a named one. Named:
// always a named one (a test's choice). A named new file is ".oberton-PID-RANDOM.tmp", locked
// while its program writes it; every later replacement in that folder removes the ones whose
// program is gone.
enum class NewFile { Unnamed, Named };

// The same replacement written piece by piece, for a file too large to stand in memory as one
// text: the new file is made when the object is, takes the text in as many writes as wanted, and
// takes the old one's place only on commit. Left without a commit (a stop, a failed step, an
// exception) it is removed again and the old file is unchanged. After the first failed step every
// further write and the commit do nothing and report that failure.
class FileReplacement {
public:
    explicit FileReplacement(const std::string& path, NewFile kind = NewFile::Unnamed);
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    bool write(std::string_view text);
    // Flushes the new file to the disk and renames it over the old one.
    FileSaving commit();
    // Not saved (yet): with not_a_file, read_only or error_number once a step has failed.
    const FileSaving& outcome() const { return outcome_; }

private:
    bool open_new_file(NewFile kind, const struct stat* old);
    bool give_name();
    bool finish();
    bool fail(int error_number);
    void abandon();

    std::string target_;    // the file replaced: path, or the file the links at path name
    std::string new_name_;  // the new file's name beside it, once it has one (named_)
    int fd_ = -1;
    bool named_ = false;
    bool failed_ = false;
    FileSaving outcome_;
};

// A path with a NUL byte would name a shorter path than the one given; an empty one names none.
bool usable_path(const std::string& path);

// The reason of a system error in German words ("Keine Berechtigung", "Kein Platz mehr auf dem
// Datenträger", ...), independent of the locale.
std::string error_reason(int error_number);

// A file's name as the boxes show it: whole, in German quotation marks.
std::string in_quotes(std::string_view name);

// The texts of the boxes, "\r" between lines. shown_name is the name as the window shows it.
std::string message_text(const FileReading& reading, std::string_view shown_name);
std::string message_text(const FileSaving& saving, std::string_view shown_name);

// The box of any file that could not be written: what could not be done with it ("Die Punkte
// konnten", "gespeichert"), the reason, and that an old file is unchanged.
std::string file_failure_text(std::string_view subject, std::string_view done, const FileSaving& saving,
                              std::string_view shown_name);
