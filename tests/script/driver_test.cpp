// The driver itself: every error stops the script with status 2 and one line saying what is wrong,
// and the files it reads and writes are named by the bytes given, whatever their encoding.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

#include <sys/wait.h>

#include "app/form.h"
#include "testing/files.h"
#include "testing/script_session.h"

namespace {

using namespace std::string_literals;

TEST(Script, ErrorsStopWithStatus2) {
    struct Case {
        const char* name;
        std::string script;
        const char* error;
    };
    const Case cases[] = {
        {"unknown command", "dump\nfrobnicate\n", "oberton-script: line 2: unknown command 'frobnicate'\n"},
        {"unknown control", "click Nothing\n", "oberton-script: line 1: unknown control 'Nothing'\n"},
        {"radio item missing", "click RGSymm\n", "oberton-script: line 1: click RGSymm needs an item number 0 ... 8\n"},
        {"radio item too large", "click RGAnzeige 2\n",
         "oberton-script: line 1: click RGAnzeige needs an item number 0 ... 1\n"},
        {"screen after start", "dump\nscreen 800 600 96\n",
         "oberton-script: line 2: screen must come before any other command\n"},
        {"bad screen", "screen 800 x 96\n", "oberton-script: line 1: screen needs three positive integers: W H DPI\n"},
        {"a key that asks for a file", "key ctrl+o\n",
         "oberton-script: line 1: key ctrl+o asks for a file in a dialog; a script uses load FILE\n"},
        {"load without a file", "load\n", "oberton-script: line 1: load needs a file name\n"},
        {"save without a file", "dump\nsave\n", "oberton-script: line 2: save needs a file name\n"},
        {"unknown escape in the clipboard", "clipboard 1\\r2\n",
         "oberton-script: line 1: clipboard: unknown escape '\\r' (\\t, \\n, \\\\)\n"},
        {"backslash at the end of the clipboard", "clipboard 1\\\n",
         "oberton-script: line 1: clipboard: a backslash at the end (\\t, \\n, \\\\)\n"},
        {"type outside a field", "click Bgraph\ntype 1\n",
         "oberton-script: line 2: type: the focused control is not an entry field\n"},
        {"command after close", "click Bende\ndump\n", "oberton-script: line 2: the window is closed\n"},
        {"NUL byte", "dump\ntype 1\0"s + "2\n", "oberton-script: line 2: NUL byte in column 7\n"},
        {"leading blank", "dump\n  # indented\n",
         "oberton-script: line 2: the line starts with a blank; a command starts in the first column\n"},
        {"canvas in a missing folder", "canvas /nonexistent-dir/x.png\n",
         "oberton-script: line 1: cannot write '/nonexistent-dir/x.png': No such file or directory\n"},
        {"canvas onto a folder", "canvas /tmp\n", "oberton-script: line 1: cannot write '/tmp': Is a directory\n"},
        {"canvas onto a full device", "canvas /dev/full\n",
         "oberton-script: line 1: cannot write '/dev/full': No space left on device\n"},
        {"shot onto a full device", "dump\nshot /dev/full\n",
         "oberton-script: line 2: cannot write '/dev/full': No space left on device\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScriptRun run = play(c.script);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.error, c.error);
    }
    // Blank lines, blanks only and comments are skipped.
    EXPECT_EQ(play("\n# a comment\n   \n\t\ndump\n").status, 0);
}

// An unknown key names the keys there are: those of the driver and every key of the window's
// actions that needs no file.
TEST(Script, UnknownKeyListsTheKeys) {
    const ScriptRun run = play("key f13\n");
    EXPECT_EQ(run.status, 2);
    const std::string prefix = "oberton-script: line 1: unknown key 'f13' (enter, tab, shift+tab, ";
    EXPECT_EQ(run.error.substr(0, prefix.size()), prefix) << run.error;
    for (const char* key : {"esc", "ctrl+v", "ctrl+z", "ctrl+y"})
        EXPECT_NE(run.error.find(std::string(", ") + key), std::string::npos) << key;
    EXPECT_EQ(run.error.find("ctrl+o"), std::string::npos);
}

TEST(Script, ClipboardTextEscapes) {
    struct Case {
        const char* escaped;
        const char* text;
    };
    for (const Case c : {Case{"0,5\\t1\\n1\\t1", "0,5\t1\n1\t1"}, Case{"a\\\\tb", "a\\tb"}, Case{"\\\\\\n", "\\\n"},
                         Case{"", ""}, Case{"ä;1 2", "ä;1 2"}}) {
        SCOPED_TRACE(c.escaped);
        EXPECT_EQ(clipboard_text(c.escaped), c.text);
    }
    // The window's clipboard holds the text, spaces kept.
    std::ostringstream out;
    ScriptSession session(out);
    session.run_line("clipboard  1\\t2 ");
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), " 1\t2 ");
}

TEST(Script, OutputThatCannotBeWrittenIsAnError) {
    std::ofstream full("/dev/full");
    std::istringstream in("dump\n");
    std::ostringstream err;
    EXPECT_EQ(run_script(in, full, err), 2);
    EXPECT_EQ(err.str(), "oberton-script: line 1: cannot write the output\n");
}

TEST(Script, TypedTextIsNeverCut) {
    std::ostringstream out;
    ScriptSession session(out);
    const TEdit& field = *session.form().E_U[0];  // the focus at start
    const int limit = field.maxLength();
    session.run_line("type " + std::string(static_cast<std::size_t>(limit), '1'));
    EXPECT_EQ(field.text().size(), limit);
    try {
        session.run_line("type " + std::string(static_cast<std::size_t>(limit) + 1, '2'));
        ADD_FAILURE() << "a text longer than the field was taken";
    } catch (const ScriptError& e) {
        EXPECT_EQ(std::string(e.what()), "type: the text of " + std::to_string(limit + 1) +
                                             " characters is longer than the field takes (" + std::to_string(limit) +
                                             ")");
    }
    EXPECT_TRUE(field.text() == QString(limit, QChar('1'))) << "the field's text changed";
}

TEST(Script, CanvasAndShotWriteTheImageUnderTheNameGiven) {
    struct Case {
        const char* command;
        const char* file;  // not UTF-8
    };
    for (const Case c : {Case{"canvas", "\xE4.png"}, Case{"shot", "Fenster \xE4\xF6.png"}}) {
        SCOPED_TRACE(c.command);
        const TempFolder temp;
        const std::string& folder = temp.path;
        ASSERT_FALSE(folder.empty());
        std::ostringstream out;
        ScriptSession session(out);
        run_lines(session, type_rows({{"", "1"}, {"0.5", "2"}, {"1", "1"}}) + "click Bgraph\n" + c.command + " " +
                               folder + "/" + c.file + "\n");
        ASSERT_EQ(names_in(folder), std::vector<std::string>{c.file});
        const QByteArray png = QByteArray::fromStdString(read_bytes(folder + "/" + c.file));
        const QImage written = QImage::fromData(png, "PNG").convertToFormat(QImage::Format_RGB32);
        const QImage shown =
            std::string(c.command) == "canvas" ? session.form().Canvas.image() : session.form().grab().toImage();
        EXPECT_EQ(written, shown.convertToFormat(QImage::Format_RGB32));
    }
}

// The real binary on a script file or standard input, run by the shell in a fresh folder that
// holds "script.txt" under a name that is not UTF-8, and the folder "sub".
TEST(ScriptFile, NamedByItsBytesAndCheckedToBeReadable) {
    struct Case {
        const char* name;
        const char* args;  // shell text
        int status;
        const char* error;
    };
    const Case cases[] = {
        {"script under a name that is not UTF-8", "\xE4.txt", 0, ""},
        {"script is a folder", "sub", 2, "oberton-script: 'sub' is a folder, not a script\n"},
        {"script missing", "none.txt", 2, "oberton-script: cannot read 'none.txt': No such file or directory\n"},
        {"standard input is a folder", "< sub", 2, "oberton-script: cannot read the standard input\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TempFolder temp;
        const std::string& folder = temp.path;
        ASSERT_FALSE(folder.empty());
        std::ofstream(folder + "/\xE4.txt") << "dump\n";
        std::filesystem::create_directory(folder + "/sub");
        // The driver makes its own run-time folder; the one of the tests would draw a warning.
        const std::string command =
            "cd '" + folder + "' && env -u XDG_RUNTIME_DIR " + OBERTON_SCRIPT_BINARY + " " + c.args + " > out 2> err";
        const int result = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(result));
        EXPECT_EQ(WEXITSTATUS(result), c.status);
        EXPECT_EQ(read_bytes(folder + "/err"), c.error);
        const auto lines = parse_json_lines(read_bytes(folder + "/out"));
        EXPECT_EQ(lines.size(), c.status == 0 ? 1u : 0u);
    }
}

}  // namespace
