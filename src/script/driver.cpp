#include "script/driver.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <istream>
#include <optional>
#include <ostream>
#include <sstream>
#include <string_view>

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QPixmap>

#include "app/form.h"
#include "desk/actions.h"
#include "desk/desk.h"
#include "desk/result_dialogs.h"
#include "model/file_access.h"
#include "platform/dialogs.h"
#include "platform/screen.h"
#include "runtime/format.h"
#include "waveform/waveform.h"

std::string clipped(std::string_view text) {
    constexpr std::size_t most = 80;
    // The bytes of the character that starts at: a lead byte and the continuation bytes it calls
    // for, as far as they are there; any other byte is a character of its own.
    const auto character_at = [text](std::size_t at) {
        const auto lead = static_cast<unsigned char>(text[at]);
        const std::size_t follow = lead >= 0xF8 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
        std::size_t length = 1;
        while (length <= follow && at + length < text.size() &&
               (static_cast<unsigned char>(text[at + length]) & 0xC0) == 0x80)
            ++length;
        return length;
    };
    std::size_t at = 0;
    for (std::size_t count = 0; at < text.size(); ++count) {
        if (count == most) return std::string(text.substr(0, at)) + "...";
        at += character_at(at);
    }
    return std::string(text);
}

namespace {

std::string hex_color(TColor c) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%06X", static_cast<unsigned>(c & 0xFFFFFF));
    return buf;
}

const char* box_type(TMsgDlgType t) {
    switch (t) {
    case TMsgDlgType::mtError: return "error";
    case TMsgDlgType::mtInformation: return "information";
    case TMsgDlgType::mtGeneral: return "general";
    }
    return "general";
}

std::string trim(const std::string& s) {
    const auto b = s.find_first_not_of(' ');
    if (b == std::string::npos) return "";
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// Saves an image as PNG under path, the bytes of the name as given (no round trip through QString,
// which would turn a name that is not UTF-8 into another one). The PNG is made in memory and
// replaces the file as a saved point table does, so the name holds the old file or the new one
// whole; a name that is no plain file (a folder, a pipe, a device) is left alone.
void write_png(const QImage& image, const std::string& path) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) throw ScriptError("cannot make a PNG for '" + clipped(path) + "'");
    const FileSaving saving =
        save_table_file(path, std::string_view(png.constData(), static_cast<std::size_t>(png.size())));
    if (saving.saved) return;
    std::string text = file_failure_text("Das Bild konnte", "gespeichert", saving, clipped(path));
    std::replace(text.begin(), text.end(), '\r', ' ');
    throw ScriptError(text);
}

// The number a command takes after its name: a whole number from low to high, or a script error
// that says so.
int order_argument(const std::string& command, const std::string& text, int low, int high) {
    int value = 0;
    const auto end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end || value < low || value > high)
        throw ScriptError(command + ": '" + clipped(text) + "' is not a whole number from " + std::to_string(low) +
                          " to " + std::to_string(high));
    return value;
}

struct FileArgument {
    std::string file;
    std::optional<int> order;
};

// The file a command names, and the number of "export FILE [N]" (numbered: the action whose
// numbers N may take; nullptr for a command without one). A name with blanks is written in double
// quotes, the name being the text between them, and after the closing quote only a blank and the
// command's number may follow. Unquoted, the name is the rest of the line, less a last word that
// starts like a number (a digit or a sign) where the command takes one. Trailing blanks are gone
// before this.
FileArgument file_argument(const std::string& command, const std::string& rest, const Action* numbered) {
    FileArgument argument;
    const auto number = [&](const std::string& text) {
        return order_argument(command, text, numbered->min_order, numbered->max_order);
    };
    if (rest.starts_with('"')) {
        const auto close = rest.find('"', 1);
        if (close == std::string::npos)
            throw ScriptError(command + ": the quotation mark before the file name is not closed");
        argument.file = rest.substr(1, close - 1);
        const std::string after = rest.substr(close + 1);
        if (numbered != nullptr && after.starts_with(' ')) {
            argument.order = number(trim(after));
        } else if (!after.empty()) {
            throw ScriptError(command + ": '" + clipped(trim(after)) + "' after the file name");
        }
    } else {
        argument.file = rest;
        const auto blank = rest.rfind(' ');
        if (numbered != nullptr && blank != std::string::npos && blank + 1 < rest.size() &&
            rest.find_first_not_of(' ') < blank &&
            std::string_view("0123456789+-").find(rest[blank + 1]) != std::string_view::npos) {
            argument.order = number(rest.substr(blank + 1));
            argument.file = rest.substr(0, rest.find_last_not_of(' ', blank) + 1);
        }
    }
    if (argument.file.empty()) throw ScriptError(command + " needs a file name");
    return argument;
}

// The file and the numbers of "sound FILE [N] [F0] [SECONDS]": the name quoted or one word, then
// at most three numbers, each in its range.
ActionCall sound_call(const std::string& command, const std::string& rest) {
    ActionCall call;
    call.source = ActionSource::Script;
    std::string numbers;
    if (rest.starts_with('"')) {
        const auto close = rest.find('"', 1);
        if (close == std::string::npos)
            throw ScriptError(command + ": the quotation mark before the file name is not closed");
        call.argument = rest.substr(1, close - 1);
        numbers = rest.substr(close + 1);
        if (!numbers.empty() && !numbers.starts_with(' '))
            throw ScriptError(command + ": '" + clipped(numbers) + "' after the file name");
    } else {
        const auto blank = rest.find(' ');
        call.argument = rest.substr(0, blank);
        numbers = blank == std::string::npos ? "" : rest.substr(blank + 1);
    }
    if (call.argument->empty()) throw ScriptError(command + " needs a file name");
    std::istringstream words(numbers);
    std::string word;
    while (words >> word) {
        const std::size_t at = call.numbers.size();
        if (at == 3) throw ScriptError(command + ": '" + clipped(word) + "' after N F0 SECONDS");
        if (at < 2) {
            const int low = at == 0 ? 0 : min_sound_frequency, high = at == 0 ? max_sound_order : max_sound_frequency;
            call.numbers.push_back(order_argument(command, word, low, high));
            continue;
        }
        double seconds = 0;
        const auto end = word.data() + word.size();
        const auto [ptr, ec] = std::from_chars(word.data(), end, seconds);
        if (ec != std::errc() || ptr != end || !(seconds >= min_sound_seconds && seconds <= max_sound_seconds))
            throw ScriptError(command + ": '" + clipped(word) + "' is not a number of seconds from 0.1 to 10");
        call.numbers.push_back(seconds);
    }
    return call;
}

// {"sound":{...}}: the file written, the highest harmonic in it, the harmonics of S_N left out at
// the Nyquist frequency (null for the signal) and the number of samples.
std::string sound_json(const std::string& path, const Sound& sound) {
    return "{\"sound\":{\"file\":" + json_string(path) + ",\"harmonics\":" + std::to_string(sound.harmonics) +
           ",\"left_out\":" + (sound.left_out ? std::to_string(*sound.left_out) : std::string("null")) +
           ",\"samples\":" + std::to_string(sound.samples.size()) + "}}";
}

// A double as a JSON number: the shortest text that reads back to the same double.
std::string json_double(double x) {
    char text[32];
    return std::string(text, std::to_chars(text, text + sizeof text, x).ptr);
}

// {"analyze":{...}}: the file analysed, its points (or samples and their rate, null for points),
// the period window [start, length], the order, whether the samples' FFT was taken, and a0, a1, b1
// as "dump" writes them (a1 and b1 null for N = 0).
std::string analyze_json(const std::string& file, const waveform::Trace& trace, const waveform::Series& series) {
    const bool has_1 = series.order() >= 1;
    return "{\"analyze\":{\"file\":" + json_string(file) + ",\"points\":" + std::to_string(trace.size()) +
           ",\"rate\":" + (trace.samples() ? json_double(trace.rate) : std::string("null")) + ",\"period\":[" +
           json_double(series.period.start) + "," + json_double(series.period.length) +
           "],\"harmonics\":" + std::to_string(series.order()) + ",\"fft\":" + (series.through_fft ? "true" : "false") +
           ",\"a0\":" + json_extended(series.a[0]) + ",\"a1\":" + (has_1 ? json_extended(series.a[1]) : "null") +
           ",\"b1\":" + (has_1 ? json_extended(series.b[1]) : "null") + "}}";
}

// {"figures":{...}}: every figure of the dialog under its key, null where it has no value.
std::string figures_json(const SignalFigures& figures) { return "{\"figures\":" + figures_json_object(figures) + "}"; }

// {"spectrum":[[n, dB], ...]}: each harmonic's level as a JSON number (the shortest text that
// reads back to the same double), null where it has none (A_n = 0, or no fundamental).
std::string spectrum_json(const AmplitudeSpectrum& spectrum) {
    std::string json = "{\"spectrum\":[";
    for (const SpectrumLine& line : spectrum.lines) {
        json += (line.n == 1 ? "[" : ",[") + std::to_string(line.n) + ",";
        if (line.dB) {
            json += json_double(static_cast<double>(*line.dB));
        } else {
            json += "null";
        }
        json += "]";
    }
    return json + "]}";
}

}  // namespace

ScriptSession::ScriptSession(std::ostream& out) : out_(out) {
    // Every box is answered with OK and reported; the dialogs of the results are answered at once,
    // the figures and the spectrum dialog becoming JSON lines; the screen is 1024 x 768 at 96 dpi until "screen".
    answers_.message = [this](TMsgDlgType type, const std::string& caption, const std::string& text) {
        out_ << "{\"box\":{\"type\":\"" << box_type(type) << "\",\"caption\":" << json_string(caption)
             << ",\"text\":" << json_string(text) << "}}\n";
        out_.flush();
    };
    answers_.result_dialogs = [this](const SignalFigures& figures) {
        out_ << figures_json(figures) << "\n";
        out_.flush();
    };
    answers_.spectrum = [this](const AmplitudeSpectrum& spectrum) {
        out_ << spectrum_json(spectrum) << "\n";
        out_.flush();
    };
    answers_.sound_saved = [this](const std::string& path, const Sound& sound) {
        out_ << sound_json(path, sound) << "\n";
        out_.flush();
    };
    answers_.analyzed = [this](const std::string& file, const waveform::Trace& trace, const waveform::Series& series) {
        out_ << analyze_json(file, trace, series) << "\n";
        out_.flush();
    };
    answers_.help = [this](const std::string& text) {
        out_ << "{\"help\":" << json_string(text) << "}\n";
        out_.flush();
    };
    // The question before closing over unsaved changes is reported and answered "Verwerfen": the
    // script closes the window as it asked, and a file is written only by "save".
    answers_.unsaved_changes = [this](const std::string& caption, const std::string& text) {
        out_ << "{\"question\":{\"caption\":" << json_string(caption) << ",\"text\":" << json_string(text)
             << ",\"answer\":\"Verwerfen\"}}\n";
        out_.flush();
        return UnsavedAnswer::Discard;
    };
    answers_.screen = ScreenInfo{1024, 768, 96};
    answer_for_user(&answers_);
}

ScriptSession::~ScriptSession() {
    desk_.reset();
    form_.reset();
    answer_for_user(nullptr);
}

void ScriptSession::ensure_window() {
    if (closed_) throw ScriptError("the window is closed");
    if (form_) return;
    form_ = std::make_unique<TForm1>();
    desk_ = std::make_unique<Desk>(*form_);
    install_actions(*desk_);
    run_guarded([this] { form_->create_form(); });
}

TForm1& ScriptSession::form() {
    ensure_window();
    return *form_;
}

Desk& ScriptSession::desk() {
    ensure_window();
    return *desk_;
}

void ScriptSession::run_line(const std::string& raw) {
    std::string line = raw;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // What the command parsing below would misread: say it plainly.
    if (const auto nul = line.find('\0'); nul != std::string::npos)
        throw ScriptError("NUL byte in column " + std::to_string(nul + 1));
    if (line.find_first_not_of(" \t") == std::string::npos || line[0] == '#') return;
    if (line[0] == ' ' || line[0] == '\t')
        throw ScriptError("the line starts with a blank; a command starts in the first column");
    // Blanks after the arguments are dropped; the text of "type" and "clipboard" is kept as given.
    if (const std::string_view first(line.data(), std::min(line.find(' '), line.size()));
        first != "type" && first != "clipboard")
        line.erase(line.find_last_not_of(" \t") + 1);
    const auto space = line.find(' ');
    const std::string cmd = line.substr(0, space);
    const std::string rest = space == std::string::npos ? "" : line.substr(space + 1);

    if (cmd == "screen") {
        if (form_ || closed_) throw ScriptError("screen must come before any other command");
        std::istringstream in(rest);
        ScreenInfo s;
        std::string extra;
        if (!(in >> s.width >> s.height >> s.dpi) || (in >> extra) || s.width <= 0 || s.height <= 0 || s.dpi <= 0)
            throw ScriptError("screen needs three positive integers: W H DPI");
        answers_.screen = s;
        return;
    }
    const Action* action = action_of_command(cmd);
    if (cmd != "click" && cmd != "type" && cmd != "key" && cmd != "dump" && cmd != "canvas" && cmd != "shot" &&
        cmd != "clipboard" && action == nullptr)
        throw ScriptError("unknown command '" + clipped(cmd) + "'");
    ensure_window();
    if (action != nullptr) {
        ActionCall call;
        call.source = ActionSource::Script;
        if (action->argument == ActionArgument::File) {
            call.argument = file_argument(cmd, rest, nullptr).file;
        } else if (action->argument == ActionArgument::OptionalFile) {
            if (!rest.empty())
                call.argument = file_argument(cmd, rest, nullptr).file;
            else if (desk_->current_file().empty())
                throw ScriptError(cmd + " needs a file name while the table has no file (" + cmd + " FILE)");
        } else if (action->argument == ActionArgument::FileAndOrder) {
            FileArgument argument = file_argument(cmd, rest, action);
            call.argument = std::move(argument.file);
            call.order = argument.order;
        } else if (action->argument == ActionArgument::FileAndNumbers) {
            call = sound_call(cmd, rest);
        } else if (action->argument == ActionArgument::Order ||
                   (action->argument == ActionArgument::OptionalOrder && !trim(rest).empty())) {
            call.order = order_argument(cmd, trim(rest), action->min_order, action->max_order);
        } else if (trim(rest) != "") {
            throw ScriptError(cmd + " takes no argument");
        }
        run_action(*desk_, *action, call);
        // What the window put on the clipboard.
        if (cmd == "copy" && form_->has_results())
            out_ << "{\"clipboard\":" << json_string(QGuiApplication::clipboard()->text().toStdString()) << "}\n";
    } else if (cmd == "clipboard") {
        clipboard(rest);
    } else if (cmd == "click") {
        click(rest);
    } else if (cmd == "type") {
        auto* edit = dynamic_cast<TEdit*>(form_->focus.current());
        if (edit == nullptr) throw ScriptError("type: the focused control is not an entry field");
        // The field would keep only what fits; a test that typed more must not go on with less.
        const auto length = QString::fromStdString(rest).size();
        if (length > edit->maxLength())
            throw ScriptError("type: the text of " + std::to_string(length) +
                              " characters is longer than the field takes (" + std::to_string(edit->maxLength()) + ")");
        edit->setText(QString::fromStdString(rest));  // as typed: not yet an accepted text
    } else if (cmd == "key") {
        key(trim(rest));
    } else if (cmd == "dump") {
        if (trim(rest) != "") throw ScriptError("dump takes no argument");
        out_ << dump_json() << "\n";
    } else if (cmd == "canvas" || cmd == "shot") {
        const std::string file = file_argument(cmd, rest, nullptr).file;
        write_png(cmd == "canvas" ? form_->Canvas.image() : form_->grab().toImage(), file);
    }
    out_.flush();
    if (form_->closed) {
        closed_ = true;
        desk_.reset();
        form_.reset();
    }
    if (!out_) throw ScriptError("cannot write the output");
}

void ScriptSession::click(const std::string& args) {
    std::istringstream in(args);
    std::string name, extra;
    int item = -1;
    if (!(in >> name)) throw ScriptError("click needs a control name");
    QWidget* c = form_->control(name);
    if (c == nullptr) throw ScriptError("unknown control '" + clipped(name) + "'");
    auto* group = dynamic_cast<TRadioGroup*>(c);
    if (group != nullptr) {
        if (!(in >> item) || item < 0 || item >= group->count())
            throw ScriptError("click " + name + " needs an item number 0 ... " + std::to_string(group->count() - 1));
    }
    if (in >> extra) throw ScriptError("click: unexpected '" + clipped(extra) + "'");

    if (!c->isEnabled()) return;  // a click on a disabled control does nothing
    if (!form_->focus.focus_for_click(c)) return;
    if (auto* edit = dynamic_cast<TEdit*>(c)) {
        if (edit->OnClick) run_guarded([edit] { edit->OnClick(*edit); });
    } else if (auto* button = dynamic_cast<TButton*>(c)) {
        button->click_now();
    } else if (group != nullptr) {
        group->click_item(item);
    }
    form_->update();
}

namespace {

// A key as QKeySequence's portable text has it: the script writes "plus" and "minus" for the keys
// whose signs join the parts ("ctrl+plus" is "Ctrl++").
std::string key_text(const std::string& which) {
    std::string lower = which;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const auto& [word, sign] : {std::pair<std::string_view, const char*>{"+plus", "++"}, {"+minus", "+-"}})
        if (lower.ends_with(word)) return which.substr(0, which.size() - word.size()) + sign;
    return which;
}

}  // namespace

void ScriptSession::key(const std::string& which) {
    if (which == "tab" || which == "shift+tab") {
        form_->focus.move_next(which == "tab");
    } else if (which == "enter") {
        QWidget* c = form_->focus.current();
        if (auto* edit = dynamic_cast<TEdit*>(c))
            edit->press_key('\r');
        else if (auto* button = dynamic_cast<TButton*>(c))
            button->click_now();
    } else {
        // The keys of the window's actions, as the shortcut runs them.
        const QKeySequence key =
            QKeySequence::fromString(QString::fromStdString(key_text(which)), QKeySequence::PortableText);
        const Action* action = which.find(',') == std::string::npos ? action_of_key(key) : nullptr;
        const auto asks_for_file = [](const Action& a) {
            return a.argument == ActionArgument::File || a.argument == ActionArgument::FileAndOrder;
        };
        if (action != nullptr && action->argument == ActionArgument::OptionalFile && desk_->current_file().empty())
            throw ScriptError("key " + clipped(which) + " asks for a file in a dialog while the table has no file; " +
                              "a script uses " + std::string(action->command) + " FILE");
        if (action != nullptr && asks_for_file(*action))
            throw ScriptError("key " + clipped(which) + " asks for a file in a dialog; a script uses " +
                              std::string(action->command) + " FILE");
        if (action == nullptr) {
            std::string known = "enter, tab, shift+tab";
            for (const Action& a : action_table())
                if (!asks_for_file(a))
                    for (const char* k : a.keys) known += ", " + QString::fromLatin1(k).toLower().toStdString();
            throw ScriptError("unknown key '" + clipped(which) + "' (" + known + ")");
        }
        ActionCall call;
        call.source = ActionSource::Key;
        run_action(*desk_, *action, call);
    }
    form_->update();
}

std::string clipboard_text(const std::string& escaped) {
    std::string text;
    for (std::size_t i = 0; i < escaped.size(); ++i) {
        if (escaped[i] != '\\') {
            text += escaped[i];
            continue;
        }
        const char next = i + 1 < escaped.size() ? escaped[i + 1] : '\0';
        if (next == 't') {
            text += '\t';
        } else if (next == 'n') {
            text += '\n';
        } else if (next == '\\') {
            text += '\\';
        } else {
            const std::string what =
                next == '\0' ? "a backslash at the end" : "unknown escape '\\" + std::string(1, next) + "'";
            throw ScriptError("clipboard: " + what + " (\\t, \\n, \\\\)");
        }
        ++i;
    }
    return text;
}

void ScriptSession::clipboard(const std::string& escaped) {
    QGuiApplication::clipboard()->setText(QString::fromStdString(clipboard_text(escaped)));
}

std::string ScriptSession::dump_json() {
    TForm1& f = *form_;
    std::ostringstream o;
    const QWidget* focused = f.focus.current();
    o << "{\"dump\":{\"caption\":" << json_string(f.windowTitle().toStdString())
      << ",\"focus\":" << (focused ? json_string(f.name_of(focused)) : std::string("null")) << ",\"fields\":{";
    bool first = true;
    for (const char* kind : {"E_t", "E_U"})
        for (int i = 0; i < point_count; ++i) {
            const TEdit* e = (kind[2] == 't' ? f.E_t : f.E_U)[static_cast<std::size_t>(i)];
            o << (first ? "" : ",") << json_string(kind + std::to_string(i)) << ":{\"text\":" << json_string(e->Text())
              << ",\"enabled\":" << (e->Enabled() ? "true" : "false") << "}";
            first = false;
        }
    o << "},\"memos\":{";
    const std::pair<const char*, TMemo*> memos[] = {{"MPunkte", f.MPunkte}, {"MSymm", f.MSymm},
                                                    {"Mkoeff1", f.Mkoeff1}, {"Mkoeff2", f.Mkoeff2},
                                                    {"Mkoeff3", f.Mkoeff3}, {"Mkoeff4", f.Mkoeff4}};
    first = true;
    for (const auto& [name, memo] : memos) {
        o << (first ? "" : ",") << json_string(name) << ":{\"color\":\"" << hex_color(memo->Color())
          << "\",\"lines\":[";
        const auto lines = memo->Lines();
        for (std::size_t i = 0; i < lines.size(); ++i) o << (i ? "," : "") << json_string(lines[i]);
        o << "]}";
        first = false;
    }
    auto b = [](bool v) { return v ? "true" : "false"; };
    o << "},\"buttons\":{\"Bgraph\":" << b(f.Bgraph->Enabled()) << ",\"Bstart\":" << b(f.Bstart->Enabled())
      << ",\"Bende\":" << b(f.Bende->Enabled()) << "},\"radios\":{\"RGSymm\":{\"index\":" << f.RGSymm->ItemIndex()
      << ",\"enabled\":" << b(f.RGSymm->Enabled()) << "},\"RGAnzeige\":{\"index\":" << f.RGAnzeige->ItemIndex()
      << ",\"enabled\":" << b(f.RGAnzeige->Enabled()) << "}},\"state\":{";
    auto array = [&o](const auto& values, std::size_t from) {
        o << "[";
        for (std::size_t i = from; i < values.size(); ++i) o << (i > from ? "," : "") << json_extended(values[i]);
        o << "]";
    };
    o << "\"t_T\":";
    array(f.state.t_T, 0);
    o << ",\"U_t\":";
    array(f.state.U_t, 0);
    o << ",\"last_point\":" << int(f.state.last_point) << ",\"symm_mode\":" << int(f.state.symm_mode)
      << ",\"t_limit\":" << json_extended(f.state.t_limit()) << "},\"store\":{\"a_cos\":";
    array(f.store.a_cos, 0);
    o << ",\"b_sin\":";
    array(f.store.b_sin, 1);
    o << "}}}";
    return o.str();
}

namespace {

enum class LineEnd { line, too_long, end };

// The next line of the script into line, without its LF (a CR before it is left to run_line). A
// line longer than max_line_length is not read beyond the first byte too many, so an endless line
// (/dev/zero) ends at once and takes no more memory than that.
LineEnd read_line(std::istream& in, std::string& line) {
    using traits = std::istream::traits_type;
    line.clear();
    for (;;) {
        const traits::int_type c = in.get();
        if (traits::eq_int_type(c, traits::eof())) {
            if (line.empty()) return LineEnd::end;
            break;
        }
        if (c == '\n') break;
        // The byte after the limit may still be the CR before the LF; one more is too many.
        if (line.size() == max_line_length + 1) return LineEnd::too_long;
        line += traits::to_char_type(c);
    }
    const std::size_t length = line.size() - (line.ends_with('\r') ? 1 : 0);
    return length > max_line_length ? LineEnd::too_long : LineEnd::line;
}

}  // namespace

int run_script(std::istream& in, std::ostream& out, std::ostream& err) {
    ScriptSession session(out);
    std::string line;
    int number = 0;
    for (LineEnd end; (end = read_line(in, line)) != LineEnd::end;) {
        ++number;
        try {
            if (end == LineEnd::too_long) throw ScriptError("line too long");
            // A UTF-8 byte-order mark, as some editors write one, is no part of the first command.
            if (number == 1 && line.starts_with("\xEF\xBB\xBF")) line.erase(0, 3);
            session.run_line(line);
        } catch (const ScriptError& e) {
            out.flush();
            err << "oberton-script: line " << number << ": " << e.what() << "\n";
            return 2;
        }
    }
    if (in.bad()) {
        err << "oberton-script: line " << number + 1 << ": cannot read the script\n";
        return 2;
    }
    return 0;
}
