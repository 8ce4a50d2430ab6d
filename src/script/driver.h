#pragma once
// oberton-script: the real main window on Qt's offscreen platform, driven by a script of
// commands, one a line, each from the first column (blank lines and lines starting with "#" are
// skipped):
//   screen W H DPI | click NAME | click RGSymm N | click RGAnzeige N | type TEXT |
//   key enter | key tab | key shift+tab | dump | canvas FILE | shot FILE
// Message boxes are answered with OK at once and reported; every report is one JSON line.
#include <iosfwd>
#include <memory>
#include <stdexcept>
#include <string>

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
    // The window, created at the first command that is not "screen".
    TForm1& form();
    std::string dump_json();

private:
    void ensure_window();
    void click(const std::string& args);
    void key(const std::string& args);
    std::ostream& out_;
    std::unique_ptr<TForm1> form_;
    bool closed_ = false;
};

// Plays a whole script; error lines go to err. Returns the exit status (0, or 2 on an error).
int run_script(std::istream& in, std::ostream& out, std::ostream& err);

// JSON helpers, shared with the tests.
std::string json_string(const std::string& s);
std::string json_extended(long double x);  // "%.20Le" with a point, as a JSON string
