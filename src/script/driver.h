#pragma once
// oberton-script: the real main window on Qt's offscreen platform, driven by a script of
// commands, one a line, each from the first column (blank lines and lines starting with "#" are
// skipped):
//   screen W H DPI | click NAME | click RGSymm N | click RGAnzeige N | type TEXT |
//   key enter | key tab | key shift+tab | dump | canvas FILE | shot FILE | clipboard TEXT
// and the window's actions (desk/actions.h) by their command or their key, through the same table
// and runner as the context menu and the shortcuts:
//   load FILE | save FILE | save | key escape | key ctrl+v | key ctrl+z | key ctrl+y | key ctrl+plus |
//   key ctrl+minus | ...
//   copy | export FILE [N] | print FILE | overlay N | figures | spectrum [N] | key f6 | key f7 |
//   key f8 | help | key f1 | sound FILE.wav [N] [F0] [SECONDS] | key f9 | analyze FILE
// "save FILE" saves under FILE (as "Punkte speichern unter ..."), and the table is FILE's from
// then on; "save" and "key ctrl+s" save to the file the table was opened from or saved to last,
// and are an error of the script while it has none.
// A key is written as QKeySequence's portable text, in any case ("ctrl+=", "Ctrl++"); "plus" and
// "minus" stand for the keys whose signs join its parts ("ctrl+plus" is "Ctrl++").
// In "export FILE N" a last word that starts like a number is N (20 ... 1,000,000; the shown 20
// without it); "overlay N" takes 0 ... 20, 0 taking the partial sum away; "spectrum N" 1 ... 1000
// (40 without it, and for "key f8"). A number out of its range
// is an error of the script. The dialogs of these actions are answered at once: "key f6" takes the
// order offered first; "copy" prints {"clipboard":"..."} with the clipboard's text, and the figures
// dialog ("figures", "key f7") prints {"figures":{...}} with the numbers as "dump" writes them;
// the spectrum dialog ("spectrum", "key f8") prints {"spectrum":[[1,0],[2,null],[3,-9.54...],...]},
// each harmonic n with its level 20 log10(A_n / A_1) in dB as a JSON number (the shortest text
// that reads back to the same double), null where it has none (A_n = 0, or A_1 = 0);
// "help" and "key f1" print {"help":"..."} with the plain text of the help page.
// "analyze FILE" opens the waveform window (desk/waveform_window.h, Ctrl+M) on FILE, reads it and
// computes its series over the whole data to n = 40 before the next line, and prints
// {"analyze":{"file":..,"points":M,"rate":R or null,"period":[T0,T],"harmonics":N,"fft":bool,
// "a0":..,"a1":..,"b1":..}}, the coefficients as "dump" writes numbers; a fault of the file is the
// window's box. "key ctrl+m" is an error: the window asks for its file.
// "sound FILE [N] [F0] [SECONDS]" writes the WAV file of the signal (N 0 or none) or of S_N (N 1 ...
// 1000) at F0 hertz (a whole number, 20 ... 2000, 220 without it) for SECONDS (0.1 ... 10 with a
// point, 2 without it), and never plays it; its FILE is one word or quoted, the numbers follow in
// this order. It prints {"sound":{"file":..,"harmonics":K,"left_out":M,"samples":S}}: the highest
// harmonic in the file, the harmonics of S_N left out at or above the Nyquist frequency (null for
// the signal, which leaves out every one above K) and the number of samples. "key f9" answers the
// dialog at once, as a cancel.
// FILE is everything after the command's blank, its bytes used as given; a name with blanks is
// written in double quotes (export "my results.csv" 40). Blanks after the arguments are dropped,
// except in the TEXT of type and clipboard, which is kept as given; in the TEXT of clipboard "\t"
// stands for a tab, "\n" for a line break and "\\" for a backslash. A line is at most
// max_line_length bytes; a UTF-8 byte-order mark before the first line is skipped.
// Message boxes are answered with OK at once and reported; every report is one JSON line. A file
// the window cannot read or write is the window's box, not an error of the script. The question
// before closing over unsaved changes ("click Bende" with a table that differs from its file) is
// reported as {"question":{"caption":..,"text":..,"answer":"Verwerfen"}} and answered so.
#include <cstddef>
#include <iosfwd>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/answers.h"
#include "runtime/json_text.h"

class Desk;
class TForm1;

class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ScriptSession {
public:
    explicit ScriptSession(std::ostream& out);
    ~ScriptSession();
    ScriptSession(const ScriptSession&) = delete;
    ScriptSession& operator=(const ScriptSession&) = delete;

    // Runs one line of the script; throws ScriptError with what is wrong.
    void run_line(const std::string& line);
    // The window, created at the first command that is not "screen", and its desk.
    TForm1& form();
    Desk& desk();
    std::string dump_json();
    // The answers the session gives in place of the user (a test may change them).
    UserAnswers& answers() { return answers_; }

private:
    void ensure_window();
    void click(const std::string& args);
    void key(const std::string& args);
    void clipboard(const std::string& text);
    std::ostream& out_;
    UserAnswers answers_;
    std::unique_ptr<TForm1> form_;
    std::unique_ptr<Desk> desk_;
    bool closed_ = false;
};

// The longest line of a script, without its line end.
inline constexpr std::size_t max_line_length = std::size_t{1} << 20;

// Plays a whole script; error lines go to err. Returns the exit status (0, or 2 on an error).
int run_script(std::istream& in, std::ostream& out, std::ostream& err);

// The text of "clipboard TEXT": "\t" a tab, "\n" a line break, "\\" a backslash; any other
// backslash is an error.
std::string clipboard_text(const std::string& escaped);

// Script text as an error quotes it: at most 80 characters (of UTF-8, each byte of anything else
// one), with "..." where it was cut.
std::string clipped(std::string_view text);

// The JSON helpers (json_string, json_extended) come from runtime/json_text.h, shared with the
// tests and oberton-analyze.
