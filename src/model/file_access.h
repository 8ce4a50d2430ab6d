#pragma once
// Reading and writing the files of the point table without the window: read_file brings a whole
// small file into memory and says why it cannot; save_table_file replaces a file so that a failed
// save never damages the old one. Paths are byte strings, used as given (no conversion, nothing
// built from a file's contents). The window turns a failure into its box with message_text.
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
// or the new one whole. A link at path is followed: the file it names is replaced, the link stays.
// The new file keeps the permissions of the file it replaces (a new name gets those of the umask).
// On any failure the new file is removed and nothing else has changed.
struct FileSaving {
    bool saved = false;
    bool not_a_file = false;  // the name is taken by a folder, device, pipe or socket: nothing written
    int error_number = 0;     // otherwise, when not saved: errno of the step that failed
};

FileSaving save_table_file(const std::string& path, std::string_view text);

// The reason of a system error in German words ("Keine Berechtigung", "Kein Platz mehr auf dem
// Datenträger", ...), independent of the locale.
std::string error_reason(int error_number);

// The texts of the boxes, "\r" between lines. shown_name is the name as the window shows it.
std::string message_text(const FileReading& reading, std::string_view shown_name);
std::string message_text(const FileSaving& saving, std::string_view shown_name);
