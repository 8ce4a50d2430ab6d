// The readers of waveform files: a WAV through libsndfile, any other file by its text (a point
// list, a netlist's PWL source, a CSV or TSV with header lines, a column of samples). A long text
// is parsed on two threads once its first line of numbers has fixed the columns.
#include <errno.h>
#include <fcntl.h>
#include <sndfile.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <exception>
#include <limits>
#include <system_error>
#include <thread>

#include "model/file_access.h"
#include "waveform/number_text.h"
#include "waveform/waveform.h"

namespace waveform {

std::string Fault::message() const {
    if (line == 0) return file + ": " + what;
    return file + ":" + std::to_string(line) + ": " + what;
}

namespace {

// How often long work reports its progress, in bytes of the file.
constexpr std::size_t report_step = std::size_t{1} << 20;
// A text shorter than this is parsed on one thread.
constexpr std::size_t parallel_size = std::size_t{1} << 20;

ReadResult fault_result(const std::string& file, std::size_t line, std::string what) {
    ReadResult result;
    result.fault = Fault{file, line, std::move(what)};
    return result;
}

ReadResult stopped_result() {
    ReadResult result;
    result.stopped = true;
    return result;
}

std::string count_text(std::size_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

std::string too_few_text(bool samples) {
    return samples ? "Die Datei enthält nur einen Abtastwert; es werden mindestens zwei gebraucht."
                   : "Die Datei enthält nur einen Punkt; es werden mindestens zwei gebraucht.";
}

std::string decreasing_text(double t, double before, const char* where) {
    return "Die Zeit " + number_text(t) + " ist kleiner als die Zeit " + where + " (" + number_text(before) + ").";
}

// Progress shared by the threads of one reading: the bytes done so far and whether to stop. Only
// the calling thread reports.
struct Shared {
    const Progress& progress;
    std::size_t total;
    std::atomic<std::size_t> done{0};
    std::atomic<bool> stop{false};

    // Adds bytes done; false when the reading is to stop. The reporter calls the progress report.
    bool advance(std::size_t bytes, bool reporter) {
        const std::size_t now = done.fetch_add(bytes) + bytes;
        if (stop.load()) return false;
        if (reporter && progress && !progress(total == 0 ? 1.0 : std::min(1.0, double(now) / double(total)))) {
            stop.store(true);
            return false;
        }
        return true;
    }
};

// ---------------------------------------------------------------------------------------------
// WAV

bool is_wav(std::string_view bytes) {
    if (bytes.size() < 12 || bytes.substr(8, 4) != "WAVE") return false;
    const std::string_view tag = bytes.substr(0, 4);
    return tag == "RIFF" || tag == "RIFX" || tag == "RF64";
}

struct Memory {
    std::string_view bytes;
    sf_count_t position = 0;
};

sf_count_t memory_length(void* data) { return static_cast<sf_count_t>(static_cast<Memory*>(data)->bytes.size()); }

sf_count_t memory_seek(sf_count_t offset, int whence, void* data) {
    auto& memory = *static_cast<Memory*>(data);
    const auto size = static_cast<sf_count_t>(memory.bytes.size());
    sf_count_t base = 0;
    switch (whence) {
    case SEEK_SET: base = 0; break;
    case SEEK_CUR: base = memory.position; break;
    case SEEK_END: base = size; break;
    default: return -1;
    }
    if (offset < -base || (offset > 0 && offset > size - base)) return -1;
    memory.position = base + offset;
    return memory.position;
}

sf_count_t memory_read(void* destination, sf_count_t count, void* data) {
    auto& memory = *static_cast<Memory*>(data);
    const auto size = static_cast<sf_count_t>(memory.bytes.size());
    if (count <= 0 || memory.position >= size) return 0;
    const sf_count_t taken = std::min(count, size - memory.position);
    std::memcpy(destination, memory.bytes.data() + memory.position, static_cast<std::size_t>(taken));
    memory.position += taken;
    return taken;
}

sf_count_t memory_write(const void*, sf_count_t, void*) { return 0; }
sf_count_t memory_tell(void* data) { return static_cast<Memory*>(data)->position; }

ReadResult read_wav(std::string_view bytes, const std::string& file, const ReadOptions& options,
                    const Progress& progress) {
    SF_VIRTUAL_IO io{memory_length, memory_seek, memory_read, memory_write, memory_tell};
    Memory memory{bytes};
    SF_INFO info{};
    SNDFILE* sound = sf_open_virtual(&io, SFM_READ, &info, &memory);
    if (!sound)
        return fault_result(file, 0,
                            "Die WAV-Datei ist beschädigt oder in einem Format, das nicht gelesen werden kann.");
    struct Closer {
        SNDFILE* sound;
        ~Closer() { sf_close(sound); }
    } closer{sound};

    if (info.channels < 1 || info.samplerate <= 0)
        return fault_result(file, 0, "Die WAV-Datei ist beschädigt: sie nennt keine Kanäle oder keine Abtastrate.");
    if (options.channel < 1 || options.channel > info.channels)
        return fault_result(file, 0,
                            "Die Datei hat " + count_text(std::size_t(info.channels), "Kanal", "Kanäle") + "; Kanal " +
                                std::to_string(options.channel) + " gibt es nicht.");
    const auto channels = static_cast<std::size_t>(info.channels);
    const auto channel = static_cast<std::size_t>(options.channel - 1);

    Trace trace;
    trace.rate = info.samplerate;
    // The header's count of frames may be wrong; no frame takes less than a byte a channel.
    const auto frames = static_cast<std::size_t>(std::max<sf_count_t>(info.frames, 0));
    trace.u.reserve(std::min(frames, bytes.size() / channels + 1));
    const std::size_t block = std::max<std::size_t>(1, 65536 / channels);
    std::vector<double> buffer(block * channels);
    std::size_t since_report = 0;
    for (;;) {
        const sf_count_t got = sf_readf_double(sound, buffer.data(), static_cast<sf_count_t>(block));
        if (got <= 0) break;
        for (std::size_t k = 0; k < static_cast<std::size_t>(got); ++k) {
            const double value = buffer[k * channels + channel];
            if (!std::isfinite(value))
                return fault_result(
                    file, 0, "Der Abtastwert " + std::to_string(trace.u.size() + 1) + " ist keine endliche Zahl.");
            trace.u.push_back(value);
        }
        since_report += static_cast<std::size_t>(got) * channels;
        if (progress && since_report >= report_step / sizeof(double)) {
            since_report = 0;
            if (!progress(frames == 0 ? 0.0 : std::min(1.0, double(trace.u.size()) / double(frames))))
                return stopped_result();
        }
    }
    if (trace.u.empty()) return fault_result(file, 0, "Die WAV-Datei enthält keine Abtastwerte.");
    if (trace.u.size() < 2) return fault_result(file, 0, too_few_text(true));
    ReadResult result;
    result.trace = std::move(trace);
    return result;
}

// ---------------------------------------------------------------------------------------------
// Text: lines

bool is_blank(char c) { return c == ' ' || c == '\t'; }

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
    return text;
}

bool is_comment_mark(char c) { return c == '*' || c == '#' || c == ';'; }

// A comment line (its first character past blanks is *, # or ;) or a blank one.
bool skipped_line(std::string_view line) {
    line = trimmed(line);
    return line.empty() || is_comment_mark(line.front());
}

// A line that continues the one before: a + past blanks, then a blank or the line's end (a + with
// a digit after it is a number's sign). rest is what follows the +.
bool continuation(std::string_view line, std::string_view& rest) {
    std::size_t i = 0;
    while (i < line.size() && is_blank(line[i])) ++i;
    if (i == line.size() || line[i] != '+') return false;
    if (i + 1 < line.size() && !is_blank(line[i + 1])) return false;
    rest = line.substr(i + 1);
    return true;
}

// The physical lines of a text, numbered from 1; a line ends at its terminator ('\n', where a '\r'
// before it is dropped, or '\r' alone in a file of CR line ends).
class LineCursor {
public:
    LineCursor(const char* begin, const char* end, char terminator, std::size_t number = 0)
        : p_(begin), end_(end), terminator_(terminator), number_(number) {}

    bool at_end() const { return p_ == end_; }
    const char* position() const { return p_; }
    // The number of the line that next() gave last.
    std::size_t number() const { return number_; }

    std::string_view next() {
        const auto* found = static_cast<const char*>(std::memchr(p_, terminator_, std::size_t(end_ - p_)));
        const char* line_end = found ? found : end_;
        std::string_view line(p_, std::size_t(line_end - p_));
        if (terminator_ == '\n' && !line.empty() && line.back() == '\r') line.remove_suffix(1);
        p_ = found ? found + 1 : end_;
        ++number_;
        return line;
    }

    // The first character of the next line past blanks, or 0 at the end.
    char peek() const {
        const char* p = p_;
        while (p != end_ && is_blank(*p)) ++p;
        return p == end_ ? '\0' : *p;
    }

private:
    const char* p_;
    const char* end_;
    char terminator_;
    std::size_t number_;
};

char terminator_of(std::string_view text) {
    const std::size_t line_feed = text.find('\n');
    const std::size_t carriage_return = text.find('\r');
    if (carriage_return != std::string_view::npos &&
        (line_feed == std::string_view::npos || carriage_return + 1 < line_feed))
        return '\r';
    return '\n';
}

// ---------------------------------------------------------------------------------------------
// Text: fields

struct Field {
    std::string_view text;
    std::size_t line;
    bool decimal_comma;
};

// The separator of a line: ';' if it has one, else a tab, else ',', else blanks.
char separator_of(std::string_view line) {
    for (const char separator : {';', '\t', ','})
        if (std::memchr(line.data(), separator, line.size())) return separator;
    return ' ';
}

// Adds the fields of one physical line. Blanks around a separator are not part of a field; an
// empty field after a last separator ("x,y,") is none.
void split(std::string_view line, std::size_t number, std::vector<Field>& fields) {
    const char separator = separator_of(line);
    const bool decimal_comma = separator != ',';
    if (separator == ' ') {
        std::size_t i = 0;
        while (i < line.size()) {
            while (i < line.size() && line[i] == ' ') ++i;
            if (i == line.size()) break;
            const std::size_t start = i;
            while (i < line.size() && line[i] != ' ') ++i;
            fields.push_back({line.substr(start, i - start), number, decimal_comma});
        }
        return;
    }
    const std::size_t first = fields.size();
    std::size_t start = 0;
    for (;;) {
        const std::size_t next = line.find(separator, start);
        fields.push_back(
            {trimmed(line.substr(start, next == std::string_view::npos ? next : next - start)), number, decimal_comma});
        if (next == std::string_view::npos) break;
        start = next + 1;
    }
    if (fields.size() - first >= 2 && fields.back().text.empty()) fields.pop_back();
}

// The next line of fields: a line that is neither a comment nor blank, with the continuation lines
// after it (comment and blank lines between them skipped). line is the number of its first line;
// false at the text's end.
bool next_fields(LineCursor& cursor, std::vector<Field>& fields, std::size_t& line) {
    fields.clear();
    while (!cursor.at_end()) {
        std::string_view text = cursor.next();
        if (skipped_line(text)) continue;
        std::string_view rest;
        if (continuation(text, rest)) text = rest;
        line = cursor.number();
        split(text, line, fields);
        break;
    }
    if (fields.empty()) return false;
    while (!cursor.at_end()) {
        const char first = cursor.peek();
        if (first != '+' && first != '\n' && first != '\r' && first != '\0' && !is_comment_mark(first)) break;
        LineCursor before = cursor;
        const std::string_view text = cursor.next();
        if (skipped_line(text)) continue;
        std::string_view rest;
        if (!continuation(text, rest)) {
            cursor = before;
            break;
        }
        split(rest, cursor.number(), fields);
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Text: tables of points or samples

struct Columns {
    bool samples = false;
    std::size_t time = 0, value = 1;  // from 0
};

struct LineFault {
    std::size_t line = 0;
    std::string what;
};

// The number of a field, or the fault.
bool field_number(const Field& field, std::size_t column, double& value, std::optional<LineFault>& fault) {
    if (field.text.empty()) {
        fault = LineFault{field.line, "Spalte " + std::to_string(column + 1) + " ist leer."};
        return false;
    }
    const NumberFault why = read_number(field.text, field.decimal_comma, value);
    if (why == NumberFault::None) return true;
    fault = LineFault{field.line, number_fault_text(field.text, why)};
    return false;
}

// One point (or sample) of a line of fields.
bool line_point(const std::vector<Field>& fields, std::size_t line, const Columns& columns, double& t, double& u,
                std::size_t& value_line, std::optional<LineFault>& fault) {
    if (columns.samples) {
        if (fields.size() != 1) {
            fault = LineFault{line, "Die Zeile hat " + count_text(fields.size(), "Spalte", "Spalten") +
                                        ", die Zeilen davor nur eine."};
            return false;
        }
        value_line = fields[0].line;
        return field_number(fields[0], 0, u, fault);
    }
    const std::size_t needed = std::max(columns.time, columns.value);
    if (fields.size() <= needed) {
        const std::size_t missing =
            std::min(columns.time, columns.value) >= fields.size() ? std::min(columns.time, columns.value) : needed;
        fault = LineFault{line, "Die Zeile hat nur " + count_text(fields.size(), "Spalte", "Spalten") + "; Spalte " +
                                    std::to_string(missing + 1) + " fehlt."};
        return false;
    }
    value_line = fields[columns.value].line;
    return field_number(fields[columns.time], columns.time, t, fault) &&
           field_number(fields[columns.value], columns.value, u, fault);
}

// Whether a field looks like a number (a number or one that is not finite): header lines have a
// word where the numbers are.
bool number_like(const Field& field) {
    double value = 0;
    return !field.text.empty() && read_number(field.text, field.decimal_comma, value) != NumberFault::NotANumber;
}

// What one part of the text gave.
struct Piece {
    std::vector<double> t, u;
    std::optional<LineFault> fault;
    std::size_t first_value_line = 0, last_value_line = 0;
    std::size_t lines = 0;  // the number of its last line (counted from its own start for a later piece)
    bool stopped = false;
    std::exception_ptr failure;
};

// Parses the lines from cursor on into piece, continuing its points.
void parse_piece(LineCursor cursor, const Columns& columns, Shared& shared, bool reporter, Piece& piece) {
    std::vector<Field> fields;
    std::size_t line = 0, value_line = 0;
    const char* reported = cursor.position();
    double t = 0, u = 0;
    while (next_fields(cursor, fields, line)) {
        if (!line_point(fields, line, columns, t, u, value_line, piece.fault)) {
            if (reporter) shared.stop.store(true);
            break;
        }
        if (!columns.samples && !piece.t.empty() && t < piece.t.back())
            piece.fault = LineFault{fields[columns.time].line, decreasing_text(t, piece.t.back(), "der Zeile davor")};
        if (piece.fault) {
            // A later part need not go on: this fault comes first.
            if (reporter) shared.stop.store(true);
            break;
        }
        if (!columns.samples) piece.t.push_back(t);
        piece.u.push_back(u);
        if (piece.first_value_line == 0) piece.first_value_line = value_line;
        piece.last_value_line = value_line;
        if (std::size_t(cursor.position() - reported) >= report_step) {
            const bool going = shared.advance(std::size_t(cursor.position() - reported), reporter);
            reported = cursor.position();
            if (!going) {
                piece.stopped = true;
                break;
            }
        }
    }
    piece.lines = cursor.number();
}

// The start of a line at or after p where a part of the text may begin: a line that is neither a
// comment, nor blank, nor a continuation. end when there is none.
const char* part_start(const char* p, const char* end, char terminator) {
    const auto* found = static_cast<const char*>(std::memchr(p, terminator, std::size_t(end - p)));
    if (!found) return end;
    LineCursor cursor(found + 1, end, terminator);
    while (!cursor.at_end()) {
        const char* start = cursor.position();
        const std::string_view line = cursor.next();
        std::string_view rest;
        if (!skipped_line(line) && !continuation(line, rest)) return start;
    }
    return end;
}

// About as many lines as the text from begin to end has, or somewhat more: from the length of
// the lines in its first 64 KiB.
std::size_t estimated_lines(const char* begin, const char* end, char terminator) {
    const std::size_t size = std::size_t(end - begin);
    const std::size_t sample = std::min<std::size_t>(size, std::size_t{1} << 16);
    const auto lines = std::size_t(std::count(begin, begin + sample, terminator));
    if (lines == 0) return 16;
    const double length = double(sample) / double(lines);
    return std::size_t(double(size) / length * 1.05) + 16;
}

ReadResult read_table(std::string_view text, char terminator, const std::string& file, const ReadOptions& options,
                      Shared& shared) {
    LineCursor cursor(text.data(), text.data() + text.size(), terminator);
    std::vector<Field> fields;
    std::size_t line = 0;

    // Header lines up to the first line of numbers, which fixes the columns.
    const auto time_column = std::size_t(options.time_column - 1);
    const auto value_column = std::size_t(options.value_column - 1);
    Columns columns;
    const char* reported = cursor.position();
    for (;;) {
        if (!next_fields(cursor, fields, line)) return fault_result(file, 0, "Die Datei enthält keine Zahlen.");
        if (fields.size() == 1) {
            if (number_like(fields[0])) {
                columns.samples = true;
                break;
            }
        } else if (std::max(time_column, value_column) < fields.size()) {
            if (number_like(fields[time_column]) && number_like(fields[value_column])) {
                columns.time = time_column;
                columns.value = value_column;
                break;
            }
        } else if (std::all_of(fields.begin(), fields.end(), number_like)) {
            // A line of numbers without the columns asked for.
            columns.time = time_column;
            columns.value = value_column;
            break;
        }
        if (std::size_t(cursor.position() - reported) >= report_step) {
            if (!shared.advance(std::size_t(cursor.position() - reported), true)) return stopped_result();
            reported = cursor.position();
        }
    }
    if (columns.samples) {
        if (options.rate == 0)
            return fault_result(
                file, 0, "Die Datei hat nur eine Spalte von Abtastwerten; die Abtastrate muss angegeben werden.");
        if (!(options.rate > 0) || !std::isfinite(options.rate))
            return fault_result(file, 0, "Die Abtastrate muss eine endliche Zahl über 0 sein.");
    }

    // The first point, then the rest in two parts on two threads where it is long.
    Piece first;
    double t = 0, u = 0;
    std::size_t value_line = 0;
    if (!line_point(fields, line, columns, t, u, value_line, first.fault))
        return fault_result(file, first.fault->line, first.fault->what);
    const char* end = text.data() + text.size();
    const std::size_t rest = std::size_t(end - cursor.position());
    const char* middle = rest >= parallel_size ? part_start(cursor.position() + rest / 2, end, terminator) : end;

    const std::size_t estimate = estimated_lines(cursor.position(), end, terminator);
    first.t.reserve(columns.samples ? 0 : estimate);
    first.u.reserve(estimate);
    if (!columns.samples) first.t.push_back(t);
    first.u.push_back(u);
    first.first_value_line = first.last_value_line = value_line;
    shared.advance(std::size_t(cursor.position() - reported), false);

    Piece second;
    if (middle == end) {
        parse_piece(LineCursor(cursor.position(), end, terminator, cursor.number()), columns, shared, true, first);
    } else {
        const std::size_t second_estimate = estimated_lines(middle, end, terminator);
        std::thread worker;
        auto parse_second = [&] {
            try {
                second.t.reserve(columns.samples ? 0 : second_estimate);
                second.u.reserve(second_estimate);
                parse_piece(LineCursor(middle, end, terminator), columns, shared, false, second);
            } catch (...) {
                second.failure = std::current_exception();
                shared.stop.store(true);
            }
        };
        bool threaded = false;
        try {
            worker = std::thread(parse_second);
            threaded = true;
        } catch (const std::system_error&) {
            // No second thread: one after the other.
        }
        // An exception of this thread (no memory for the points) stops the other one before it leaves.
        struct Joiner {
            std::thread& worker;
            Shared& shared;
            ~Joiner() {
                if (!worker.joinable()) return;
                shared.stop.store(true);
                worker.join();
            }
        };
        {
            const Joiner joiner{worker, shared};
            parse_piece(LineCursor(cursor.position(), middle, terminator, cursor.number()), columns, shared, true,
                        first);
            if (worker.joinable()) worker.join();
        }
        if (!threaded && !first.stopped && !first.fault) parse_second();
        if (second.failure) std::rethrow_exception(second.failure);
    }

    // The parts in order: the first fault, by line, wins.
    if (first.stopped || second.stopped) {
        if (!first.fault) return stopped_result();
    }
    if (first.fault) return fault_result(file, first.fault->line, first.fault->what);
    const std::size_t offset = first.lines;
    if (!second.u.empty() && !columns.samples && second.t.front() < first.t.back())
        return fault_result(file, second.first_value_line + offset,
                            decreasing_text(second.t.front(), first.t.back(), "der Zeile davor"));
    if (second.fault) return fault_result(file, second.fault->line + offset, second.fault->what);

    Trace trace;
    trace.last_line = second.u.empty() ? first.last_value_line : second.last_value_line + offset;
    first.t.insert(first.t.end(), second.t.begin(), second.t.end());
    first.u.insert(first.u.end(), second.u.begin(), second.u.end());
    if (first.u.size() < 2) return fault_result(file, trace.last_line, too_few_text(columns.samples));
    trace.t = std::move(first.t);
    trace.u = std::move(first.u);
    if (columns.samples) trace.rate = options.rate;
    ReadResult result;
    result.trace = std::move(trace);
    return result;
}

// ---------------------------------------------------------------------------------------------
// Text: a netlist's PWL source

bool is_word_character(char c) {
    return (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') || c == '_';
}

// The position just past the "(" of the first "PWL(" (any case, blanks allowed before the "(") on
// a line that is not a comment; npos when there is none.
std::size_t pwl_start(std::string_view text, char terminator) {
    std::size_t open = 0;
    while ((open = text.find('(', open)) != std::string_view::npos) {
        ++open;
        std::size_t word_end = open - 1;
        while (word_end > 0 && is_blank(text[word_end - 1])) --word_end;
        if (word_end < 3) continue;
        const std::string_view word = text.substr(word_end - 3, 3);
        if ((word[0] | 0x20) != 'p' || (word[1] | 0x20) != 'w' || (word[2] | 0x20) != 'l') continue;
        if (word_end > 3 && is_word_character(text[word_end - 4])) continue;
        const std::size_t line_start = text.find_last_of(terminator, word_end - 3);
        const std::string_view line =
            text.substr(line_start == std::string_view::npos ? 0 : line_start + 1, word_end - 3);
        const std::string_view before = trimmed(line);
        if (!before.empty() && is_comment_mark(before.front())) continue;
        return open;
    }
    return std::string_view::npos;
}

ReadResult read_pwl(std::string_view text, char terminator, std::size_t open, const std::string& file, Shared& shared) {
    std::size_t line = 1 + std::size_t(std::count(text.begin(), text.begin() + std::ptrdiff_t(open), terminator));
    const std::size_t pwl_line = line;
    std::vector<double> numbers;
    std::vector<std::size_t> lines;
    std::size_t i = open;
    std::size_t reported = 0;
    const auto token_end = [](char c) {
        return c == ' ' || c == '\t' || c == ',' || c == ')' || c == '\n' || c == '\r';
    };
    for (;;) {
        if (i >= text.size())
            return fault_result(file, pwl_line, "Die PWL-Liste ist nicht geschlossen: die „)“ fehlt.");
        const char c = text[i];
        if (c == ')') break;
        if (c == ' ' || c == '\t' || c == ',') {
            ++i;
            continue;
        }
        if (c == '\n' || c == '\r') {
            // The list goes on only on a continuation line; comment and blank lines between are skipped.
            if (c != terminator) {
                ++i;
                continue;
            }
            ++line;
            ++i;
            for (;;) {
                const std::size_t line_end = std::min(text.find(terminator, i), text.size());
                std::string_view this_line = text.substr(i, line_end - i);
                if (terminator == '\n' && !this_line.empty() && this_line.back() == '\r') this_line.remove_suffix(1);
                if (const std::string_view past_blanks = trimmed(this_line);
                    !past_blanks.empty() && past_blanks.front() == '+') {
                    i += this_line.find('+') + 1;
                    break;
                }
                if (line_end == text.size() || !skipped_line(this_line))
                    return fault_result(file, pwl_line, "Die PWL-Liste ist nicht geschlossen: die „)“ fehlt.");
                i = line_end + 1;
                ++line;
            }
            continue;
        }
        std::size_t j = i;
        while (j < text.size() && !token_end(text[j])) ++j;
        const std::string_view token = text.substr(i, j - i);
        double value = 0;
        const NumberFault why = read_number(token, false, value);
        if (why != NumberFault::None) return fault_result(file, line, number_fault_text(token, why));
        if (numbers.size() % 2 == 0 && !numbers.empty() && value < numbers[numbers.size() - 2])
            return fault_result(file, line, decreasing_text(value, numbers[numbers.size() - 2], "davor"));
        numbers.push_back(value);
        lines.push_back(line);
        i = j;
        if (i - reported >= report_step) {
            if (!shared.advance(i - reported, true)) return stopped_result();
            reported = i;
        }
    }
    if (numbers.size() % 2 != 0)
        return fault_result(file, line,
                            "Die PWL-Liste hat " + std::to_string(numbers.size()) +
                                " Zahlen, eine ungerade Anzahl; sie braucht Paare aus Zeit und Wert.");
    if (numbers.empty()) return fault_result(file, line, "Die PWL-Liste enthält keine Zahlen.");
    Trace trace;
    trace.t.reserve(numbers.size() / 2);
    trace.u.reserve(numbers.size() / 2);
    for (std::size_t k = 0; k < numbers.size(); k += 2) {
        trace.t.push_back(numbers[k]);
        trace.u.push_back(numbers[k + 1]);
    }
    trace.last_line = lines.back();
    if (trace.u.size() < 2) return fault_result(file, trace.last_line, too_few_text(false));
    ReadResult result;
    result.trace = std::move(trace);
    return result;
}

ReadResult read_text(std::string_view bytes, const std::string& file, const ReadOptions& options,
                     const Progress& progress) {
    Shared shared{progress, bytes.size()};
    std::string_view text = bytes;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    const char terminator = terminator_of(text);
    if (const std::size_t open = pwl_start(text, terminator); open != std::string_view::npos)
        return read_pwl(text, terminator, open, file, shared);
    for (const int column : {options.time_column, options.value_column}) {
        if (column < 1)
            return fault_result(file, 0,
                                "Spalte " + std::to_string(column) + " gibt es nicht; die Spalten zählen ab 1.");
    }
    return read_table(text, terminator, file, options, shared);
}

}  // namespace

ReadResult read_bytes(std::string_view bytes, const std::string& file, const ReadOptions& options,
                      const Progress& progress) {
    if (is_wav(bytes)) return read_wav(bytes, file, options, progress);
    return read_text(bytes, file, options, progress);
}

ReadResult read_file(const std::string& path, const ReadOptions& options, const Progress& progress) {
    if (!usable_path(path)) return fault_result(path, 0, "Das ist kein möglicher Dateiname.");
    const auto system_fault = [&](int error_number) {
        switch (error_number) {
        case ENOENT: return fault_result(path, 0, "Die Datei gibt es nicht.");
        case EACCES:
        case EPERM: return fault_result(path, 0, "Die Datei darf nicht gelesen werden (keine Berechtigung).");
        case EISDIR: return fault_result(path, 0, "Das ist ein Ordner, keine Datei.");
        default:
            return fault_result(path, 0, "Die Datei kann nicht gelesen werden: " + error_reason(error_number) + ".");
        }
    };
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return system_fault(errno);
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat status {};
    if (::fstat(fd, &status) != 0) return system_fault(errno);
    if (S_ISDIR(status.st_mode)) return system_fault(EISDIR);

    if (S_ISREG(status.st_mode)) {
        const auto size = static_cast<std::size_t>(status.st_size);
        if (size == 0) return read_bytes({}, path, options, progress);
        void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
        if (mapped == MAP_FAILED) return system_fault(errno);
        struct Unmapper {
            void* at;
            std::size_t size;
            ~Unmapper() { ::munmap(at, size); }
        } unmapper{mapped, size};
        return read_bytes(std::string_view(static_cast<const char*>(mapped), size), path, options, progress);
    }

    // A pipe or a device: read to its end.
    std::string contents;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            return system_fault(errno);
        }
        if (got == 0) break;
        contents.append(buffer, static_cast<std::size_t>(got));
    }
    return read_bytes(contents, path, options, progress);
}

}  // namespace waveform
