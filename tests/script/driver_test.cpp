// The driver itself: every error stops the script with status 2 and one line saying what is wrong,
// and the files it reads and writes are named by the bytes given, whatever their encoding.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <streambuf>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/form.h"
#include "result_stories.h"
#include "testing/files.h"
#include "testing/script_session.h"

namespace {

using namespace std::string_literals;

// The error line of a picture that could not be saved, for why.
std::string picture_failure(int line, const std::string& name, const std::string& why) {
    // The name goes in exactly as passed, between a low and a high German quotation mark; a row
    // that expects a long name clipped has to clip it itself.
    return "oberton-script: line " + std::to_string(line) + ": Das Bild konnte nicht in \u201E" + name +
           "\u201C gespeichert werden: " + why + ". Eine schon vorhandene Datei ist unverändert.\n";
}
// One reason serves for a folder, a device and a pipe alike; the tables below use it for /tmp,
// /dev/full, a fifo and a subfolder.
const std::string not_a_file = "Der Name gehört einem Ordner oder einem Gerät, keiner Datei";

// 100 characters of two bytes each, and the 80 of them an error quotes.
std::string repeated(const std::string& character, std::size_t count) {
    // The character comes as a string because in UTF-8 it may take several bytes, while
    // std::string(count, c) can only repeat a single one.
    std::string text;
    for (std::size_t i = 0; i < count; ++i) text += character;
    return text;
}
// 200 bytes in UTF-8, though only 100 characters.
const std::string long_text = repeated("\u00E9", 100);
// 160 bytes and the three dots: a limit that counted bytes would keep only 40 of the characters,
// so the rows with this text prove that characters are counted.
const std::string quoted_text = repeated("\u00E9", 80) + "...";

// Each row is a script of its own whose last command fails. The commands before it are there to
// move the line number the error must name, or to bring about the state the error needs, such as a
// closed window or a focus outside the fields.
TEST(Script, ErrorsStopWithStatus2) {
    struct Case {
        const char* name;
        std::string script;
        // The whole of the error output including its newline, or only its beginning where it ends
        // with ", shift+tab".
        std::string error;
    };
    // The NUL row needs the s suffix, as a plain literal would end at its NUL when it becomes a
    // std::string, and its text is split because "\02" would be read as one octal escape. "type 1"
    // fills columns 1 to 6, hence column 7. In the row of the long name, "/nonexistent-dir/" has
    // 17 characters, so 63 of the following ones fit into the 80 quoted.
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
        {"save without a file", "dump\nsave\n",
         "oberton-script: line 2: save needs a file name while the table has no file (save FILE)\n"},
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
         picture_failure(1, "/nonexistent-dir/x.png", "Der Ordner oder die Datei existiert nicht")},
        {"canvas onto a folder", "canvas /tmp\n", picture_failure(1, "/tmp", not_a_file)},
        {"canvas onto a device", "canvas /dev/full\n", picture_failure(1, "/dev/full", not_a_file)},
        {"shot onto a device, blanks after it", "dump\nshot /dev/full  \n",
         picture_failure(2, "/dev/full", not_a_file)},
        {"a long name quoted in part", "canvas /nonexistent-dir/" + long_text + "\n",
         picture_failure(1, "/nonexistent-dir/" + repeated("\u00E9", 63) + "...",
                         "Der Ordner oder die Datei existiert nicht")},
        // File names in double quotes.
        {"a quotation mark not closed", "save \"a b.obt\n",
         "oberton-script: line 1: save: the quotation mark before the file name is not closed\n"},
        {"text after the quoted name", "shot \"a b.png\" c.png\n",
         "oberton-script: line 1: shot: 'c.png' after the file name\n"},
        {"text right after the closing mark", "load \"a b.obt\"x\n",
         "oberton-script: line 1: load: 'x' after the file name\n"},
        {"the number after a quoted name", "export \"a b.csv\" x\n",
         "oberton-script: line 1: export: 'x' is not a whole number from 20 to 1000000\n"},
        {"an empty quoted name", "print \"\"\n", "oberton-script: line 1: print needs a file name\n"},
        // Script text is quoted to 80 characters.
        {"a long command", long_text + "\n", "oberton-script: line 1: unknown command '" + quoted_text + "'\n"},
        {"a long control", "click " + long_text + "\n",
         "oberton-script: line 1: unknown control '" + quoted_text + "'\n"},
        {"a long word after a click", "click Bgraph " + long_text + "\n",
         "oberton-script: line 1: click: unexpected '" + quoted_text + "'\n"},
        {"a long number", "overlay " + std::string(100, '1') + "\n",
         "oberton-script: line 1: overlay: '" + std::string(80, '1') + "...' is not a whole number from 0 to 20\n"},
        {"a long key", "key " + long_text + "\n",
         "oberton-script: line 1: unknown key '" + quoted_text + "' (enter, tab, shift+tab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScriptRun run = play(c.script);
        EXPECT_EQ(run.status, 2);
        // The list of keys is another test's.
        EXPECT_EQ(run.error.substr(0, c.error.size()), c.error);
        // Just the row of the long key ends this way. Every other row is compared in full, so that
        // text after the expected message fails too.
        if (!c.error.ends_with(", shift+tab")) {
            EXPECT_EQ(run.error, c.error);
        }
    }
    // Blank lines, blanks only and comments are skipped.
    EXPECT_EQ(play("\n# a comment\n   \n\t\ndump\n").status, 0);
}

// An unknown key names the keys there are: those of the driver and every key of the window's
// actions that needs no file.
TEST(Script, UnknownKeyListsTheKeys) {
    const ScriptRun run = play("key f13\n");
    EXPECT_EQ(run.status, 2);
    // Only the first three names have a fixed place; the loop below finds the others wherever they
    // stand in the list.
    const std::string prefix = "oberton-script: line 1: unknown key 'f13' (enter, tab, shift+tab, ";
    EXPECT_EQ(run.error.substr(0, prefix.size()), prefix) << run.error;
    // The search includes the ", " before the name, so a longer combination that merely ends in
    // the same letters does not count as a match.
    for (const char* key : {"esc", "ctrl+v", "ctrl+z", "ctrl+y"})
        EXPECT_NE(run.error.find(std::string(", ") + key), std::string::npos) << key;
    // A key that opens a file dialog cannot be played by a script, so the list must not offer it;
    // pressed all the same, it gives the error that points to load FILE.
    EXPECT_EQ(run.error.find("ctrl+o"), std::string::npos);
}

// What an error quotes of the script: at most 80 characters, never a character cut in two.
TEST(Script, QuotedTextIsClipped) {
    struct Case {
        const char* name;
        std::string text;
        std::string quoted;
    };
    // Three and four bytes in UTF-8, each counted as one character: 79 x, the euro sign and "y"
    // are 81 characters in 83 bytes, of which the first 80 characters, 82 bytes, stay.
    const std::string euro = "\u20AC", emoji = "\U0001F600";
    // Bytes that form no character must neither stop the count nor be dropped. A stray byte counts
    // as one, and a sequence broken off counts as one with the continuation bytes it has: after 79
    // x the pair E2 82 is the 80th character, so both its bytes stay and "yz" is cut.
    const Case cases[] = {
        {"short", "frobnicate", "frobnicate"},
        {"80 characters", std::string(80, 'x'), std::string(80, 'x')},
        {"81 characters", std::string(81, 'x'), std::string(80, 'x') + "..."},
        {"80 of two bytes", repeated("\u00E9", 80), repeated("\u00E9", 80)},
        {"a three-byte character last", std::string(79, 'x') + euro + "y", std::string(79, 'x') + euro + "..."},
        {"a four-byte character last", std::string(79, 'x') + emoji + emoji, std::string(79, 'x') + emoji + "..."},
        {"bytes that are no UTF-8, each one", std::string(100, '\xE4'), std::string(80, '\xE4') + "..."},
        {"stray continuation bytes, each one", std::string(100, '\x80'), std::string(80, '\x80') + "..."},
        {"a lead byte without its continuation", std::string(79, 'x') + "\xE2\x82" + "yz",
         std::string(79, 'x') + "\xE2\x82" + "..."},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(clipped(c.text), c.quoted);
    }
}

// Lines of at most max_line_length bytes; a longer one ends the script at that line.
TEST(Script, LongLinesEndTheScript) {
    struct Case {
        const char* name;
        std::string script;
        int status;
        std::string error;
        // Tells that the lines before the long one were played and those after it were not.
        std::size_t dumps;  // the dumps played before the end
    };
    // Exactly max_line_length bytes, the "#" included. As a comment it does nothing when it is
    // accepted, so the dumps alone show how far the script came.
    const std::string most = "#" + std::string(max_line_length - 1, 'x');
    // The limit counts neither the newline nor a CR before it: the second row has one byte more
    // than the limit before its newline and still passes. The last row has no newline at all, so
    // the length must also be checked where the input ends.
    const Case cases[] = {
        {"the longest line", "dump\n" + most + "\ndump\n", 0, "", 2},
        {"the longest line and a CR", most + "\r\ndump\n", 0, "", 1},
        {"a byte too many", "dump\n" + most + "x\ndump\n", 2, "oberton-script: line 2: line too long\n", 1},
        {"a byte too many before a CR", most + "x\r\ndump\n", 2, "oberton-script: line 1: line too long\n", 0},
        {"a byte too many at the end", "dump\n" + most + "x", 2, "oberton-script: line 2: line too long\n", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScriptRun run = play(c.script);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.error, c.error);
        EXPECT_EQ(run.dumps().size(), c.dumps);
    }
}

// A line without end, handed out in pieces: the driver stops reading at the first byte too many.
TEST(Script, ALineTooLongIsNotReadToItsEnd) {
    // A stream buffer that makes up its bytes on demand and counts them, so that the test can tell
    // how far the driver read and not only what it reported.
    class EndlessLine : public std::streambuf {
    public:
        // Bytes handed out so far, counted by whole pieces: a piece counts in full even if the
        // reader takes only its first byte.
        std::size_t handed = 0;

    protected:
        // The stream calls this when its current piece is used up. It must set up a new piece and
        // return the first byte without consuming it; the reader then takes that byte from the
        // piece.
        int_type underflow() override {
            // Far beyond the limit, but not endless: a driver that reads it all still ends.
            if (handed >= 64 * max_line_length) return traits_type::eof();
            std::fill(std::begin(piece_), std::end(piece_), 'x');
            // Start, next byte to read and end: the whole piece is unread.
            setg(piece_, piece_, std::end(piece_));
            handed += sizeof piece_;
            return traits_type::to_int_type(piece_[0]);
        }

    private:
        char piece_[4096];
    };
    // The stream below only points to this buffer and does not own it, so the buffer is declared
    // first and outlives it.
    EndlessLine line;
    std::istream in(&line);
    std::ostringstream out, err;
    EXPECT_EQ(run_script(in, out, err), 2);
    EXPECT_EQ(err.str(), "oberton-script: line 1: line too long\n");
    // The first byte too many is number max_line_length + 1, and the piece that holds it ends at
    // most 4096 bytes beyond the limit. One more piece is allowed for reading ahead; reading to
    // the end would give 64 times the limit.
    EXPECT_LE(line.handed, max_line_length + 2 * 4096);
}

// A UTF-8 byte-order mark before the first command is skipped; anywhere else it is text.
TEST(Script, AByteOrderMarkStartsTheScript) {
    const std::string mark = "\xEF\xBB\xBF";
    ScriptRun run = play(mark + "dump\n");
    EXPECT_EQ(run.status, 0) << run.error;
    EXPECT_EQ(run.dumps().size(), 1u);
    // The mark must be gone before the line is looked at, or the "#" would not be in the first
    // column and the line would be an unknown command.
    EXPECT_EQ(play(mark + "# a comment\r\ndump\n").status, 0);
    // On the second line the mark stays part of the command's name, so the error quotes its three
    // bytes as well.
    run = play("dump\n" + mark + "dump\n");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.error, "oberton-script: line 2: unknown command '" + mark + "dump'\n");
}

// Blanks after a command's arguments are dropped, but not from the text of type and clipboard; a
// file name with blanks is written in double quotes; an unquoted name is the rest of the line.
TEST(Script, FileNamesInQuotesAndBlanksAfterTheArguments) {
    const TempFolder f;
    ASSERT_FALSE(f.path.empty());
    // The order counts: "a b.obt" is saved before the last line loads it. A quotation mark inside
    // an unquoted name, as in d"e.obt, is an ordinary character. In "to 40.csv 40" only the last
    // word is the number, and the 40 within the name stays there.
    const std::string lines[] = {
        "dump ",
        "key tab  ",
        "click RGAnzeige 1 ",
        "overlay 3  ",
        "figures\t",
        "save \"" + (f / "a b.obt") + "\"",
        "save " + (f / "c.obt") + "  ",
        "save " + (f / "d\"e.obt"),
        "export \"" + (f / "my results.csv") + "\" 40 ",
        "export \"" + (f / "twenty.csv") + "\"",
        "export " + (f / "to 40.csv") + " 40  ",
        "print \"" + (f / "the window.pdf") + "\"  ",
        "canvas \"" + (f / "e f.png") + "\"",
        "shot " + (f / "g h.png") + " ",
        "load \"" + (f / "a b.obt") + "\" ",
    };
    // screen has to come first, as it is an error after any other command; the computation then
    // gives the exports their coefficients.
    std::string script = "screen 1024 768 96 \t\n" + square_wave_computed;
    for (const std::string& line : lines) script += line + "\n";
    std::ostringstream out;
    ScriptSession session(out);
    run_lines(session, script);
    // In byte order, to match the sorted listing below. A blank left at the end of a name, or a
    // number taken into it, would show here as a different file.
    const std::vector<std::string> names = {"a b.obt",        "c.obt",          "d\"e.obt",  "e f.png",   "g h.png",
                                            "my results.csv", "the window.pdf", "to 40.csv", "twenty.csv"};
    std::vector<std::string> written = names_in(f.path);
    // A folder lists its files in no fixed order.
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, names);
    // The file has two lines more than the number asked for: 42 for 40. Without a number it has
    // 22, as for 20.
    EXPECT_EQ(text_lines(read_bytes(f / "my results.csv")).size(), 42u);
    // The same bytes as from the quoted name, so the 40 after the unquoted name was taken as the
    // number too.
    EXPECT_EQ(read_bytes(f / "to 40.csv"), read_bytes(f / "my results.csv"));
    EXPECT_EQ(text_lines(read_bytes(f / "twenty.csv")).size(), 22u);
    // A save or load that fails reports itself in a box, not by a script error, so the output has
    // to be searched for one.
    EXPECT_EQ(out.str().find("\"box\""), std::string::npos) << out.str();

    // The text of type keeps its blanks.
    run_lines(session, "click E_U1\ntype 2  \n");
    EXPECT_EQ(session.form().E_U[1]->text().toStdString(), "2  ");
}

TEST(Script, ClipboardTextEscapes) {
    struct Case {
        // What stands in the script once C++ has resolved its own escapes: "\\t" here is a
        // backslash and a t there.
        const char* escaped;
        const char* text;
    };
    // Escapes are read in pairs from the left. In the second case the two backslashes give one,
    // and the t after them is a plain letter, not a tab; in the third, two backslashes give one
    // and the remaining \n gives a newline.
    for (const Case c : {Case{"0,5\\t1\\n1\\t1", "0,5\t1\n1\t1"}, Case{"a\\\\tb", "a\\tb"}, Case{"\\\\\\n", "\\\n"},
                         Case{"", ""}, Case{"ä;1 2", "ä;1 2"}}) {
        SCOPED_TRACE(c.escaped);
        EXPECT_EQ(clipboard_text(c.escaped), c.text);
    }
    // The window's clipboard holds the text, spaces kept.
    std::ostringstream out;
    ScriptSession session(out);
    // The first blank ends the command's name; the second already belongs to the text, as does the
    // one at the end.
    session.run_line("clipboard  1\\t2 ");
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), " 1\t2 ");
}

TEST(Script, OutputThatCannotBeWrittenIsAnError) {
    // On Linux this device opens like any file, but each write to it fails for lack of space, so
    // the error can only be noticed when the output is written.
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
    // Taken from the field itself, so the test holds for whatever length the field allows.
    const int limit = field.maxLength();
    // Exactly as many characters as the field takes: the largest text that must still be accepted.
    session.run_line("type " + std::string(static_cast<std::size_t>(limit), '1'));
    EXPECT_EQ(field.text().size(), limit);
    try {
        session.run_line("type " + std::string(static_cast<std::size_t>(limit) + 1, '2'));
        // Reached only if nothing was thrown; without it a text cut to fit would pass unnoticed
        // here.
        ADD_FAILURE() << "a text longer than the field was taken";
    } catch (const ScriptError& e) {
        // run_line throws the bare message; the "oberton-script: line N: " seen in the other tests
        // is not part of it.
        EXPECT_EQ(std::string(e.what()), "type: the text of " + std::to_string(limit + 1) +
                                             " characters is longer than the field takes (" + std::to_string(limit) +
                                             ")");
    }
    // The refused text must leave the field as it was, with the ones typed before and none of the
    // twos.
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
        // Compared byte for byte, and as the only entry: neither a re-encoded name nor a leftover
        // temporary file may stand in the folder.
        ASSERT_EQ(names_in(folder), std::vector<std::string>{c.file});
        // Read by the byte name and decoded from memory, because a QString path could not carry a
        // byte that is no valid UTF-8.
        const QByteArray png = QByteArray::fromStdString(read_bytes(folder + "/" + c.file));
        const QImage written = QImage::fromData(png, "PNG").convertToFormat(QImage::Format_RGB32);
        // canvas saves the drawing area alone, shot the whole window. The window is grabbed anew
        // here, which works because nothing has changed it since the command.
        const QImage shown =
            std::string(c.command) == "canvas" ? session.form().Canvas.image() : session.form().grab().toImage();
        // QImage finds images of different formats unequal even if they look the same, so both
        // sides are brought to RGB32, which also leaves out the alpha channel.
        EXPECT_EQ(written, shown.convertToFormat(QImage::Format_RGB32));
    }
}

// The real binary on a script file or standard input, run by the shell in a fresh folder that
// holds "script.txt" under a name that is not UTF-8, and the folder "sub".
TEST(ScriptFile, NamedByItsBytesAndCheckedToBeReadable) {
    struct Case {
        const char* name;
        // Goes into the command line unquoted, so that "< sub" acts as a redirection and not as a
        // file name.
        const char* args;  // shell text
        int status;
        const char* error;
    };
    // The shell can open a folder for reading, and only the read itself fails, so the driver has
    // to report it. /dev/zero gives NUL bytes without a newline; the error is the length of the
    // line and not the NUL, and the driver must end by itself.
    const Case cases[] = {
        {"script under a name that is not UTF-8", "\xE4.txt", 0, ""},
        {"script is a folder", "sub", 2, "oberton-script: 'sub' is a folder, not a script\n"},
        {"script missing", "none.txt", 2,
         "oberton-script: cannot read 'none.txt': Der Ordner oder die Datei existiert nicht\n"},
        {"standard input is a folder", "< sub", 2, "oberton-script: cannot read the standard input\n"},
        {"an endless line", "/dev/zero", 2, "oberton-script: line 1: line too long\n"},
        {"an endless line on standard input", "< /dev/zero", 2, "oberton-script: line 1: line too long\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TempFolder temp;
        const std::string& folder = temp.path;
        ASSERT_FALSE(folder.empty());
        // The temporary stream closes at the end of this statement, so the script is complete on
        // disk before the driver starts.
        std::ofstream(folder + "/\xE4.txt") << "dump\n";
        std::filesystem::create_directory(folder + "/sub");
        // The driver makes its own run-time folder; the one of the tests would draw a warning.
        const std::string command =
            "cd '" + folder + "' && env -u XDG_RUNTIME_DIR " + OBERTON_SCRIPT_BINARY + " " + c.args + " > out 2> err";
        const int result = std::system(command.c_str());
        // system returns a wait status, not the exit code. If the shell was ended by a signal
        // there is no exit code to compare.
        ASSERT_TRUE(WIFEXITED(result));
        EXPECT_EQ(WEXITSTATUS(result), c.status);
        EXPECT_EQ(read_bytes(folder + "/err"), c.error);
        const auto lines = parse_json_lines(read_bytes(folder + "/out"));
        // The one line is the script's dump; a script that could not be read must put nothing on
        // the standard output.
        EXPECT_EQ(lines.size(), c.status == 0 ? 1u : 0u);
    }
}

// The real binary saving a picture in a fresh folder: over a pipe, a folder and a write-protected
// file it saves nothing and ends at once with status 2. The pipe's reading end is open, so that
// even a driver that opened the pipe to write would not wait for a reader.
struct PictureRun {
    // Stays -1 if the shell did not exit normally, which matches neither of the expected values 0
    // and 2.
    int status = -1;
    std::string error;
};

PictureRun save_picture(const TempFolder& folder, const std::string& command) {
    std::ofstream(folder / "script.txt") << command << "\n";
    const std::string line =
        "cd '" + folder.path + "' && env -u XDG_RUNTIME_DIR " + OBERTON_SCRIPT_BINARY + " script.txt > out 2> err";
    const int result = std::system(line.c_str());
    PictureRun run;
    if (WIFEXITED(result)) run.status = WEXITSTATUS(result);
    run.error = read_bytes(folder / "err");
    return run;
}

TEST(ScriptFile, APictureIsSavedOnlyOverAPlainFile) {
    struct Case {
        const char* command;
        const char* name;
        int status;
        // Used only where the status is 2.
        std::string why;
    };
    const Case cases[] = {
        {"canvas", "pipe", 2, not_a_file},
        {"shot", "sub", 2, not_a_file},
        {"shot", "new.png", 0, ""},
        {"canvas", "old.png", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + c.name);
        const TempFolder folder;
        ASSERT_FALSE(folder.path.empty());
        ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0644), 0);
        // Without O_NONBLOCK this open would itself wait for a writer. O_CLOEXEC keeps the
        // descriptor out of the shell and the driver, so the reading end is held by the test
        // alone.
        const int reader = ::open((folder / "pipe").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(reader, 0);
        std::filesystem::create_directory(folder / "sub");
        write_bytes(folder / "old.png", "old");
        const PictureRun run = save_picture(folder, std::string(c.command) + " " + c.name);
        char byte;
        // Read after the driver has ended and before the reading end is closed, since bytes left
        // in the pipe are lost with its last descriptor. An empty pipe without a writer gives 0 at
        // once.
        const bool written_to_pipe = ::read(reader, &byte, 1) > 0;
        ::close(reader);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.error, c.status == 0 ? "" : picture_failure(1, c.name, c.why));
        EXPECT_FALSE(written_to_pipe);
        // Saving by renaming a new file over the name would leave the pipe unwritten but replace
        // it, so its kind is checked as well.
        EXPECT_TRUE(std::filesystem::is_fifo(folder / "pipe"));
        EXPECT_TRUE(std::filesystem::is_directory(folder / "sub"));
        if (c.status == 0) {
            // Decoding proves a complete picture and, for old.png, that the three bytes "old" were
            // replaced.
            EXPECT_FALSE(QImage::fromData(QByteArray::fromStdString(read_bytes(folder / c.name)), "PNG").isNull());
        } else {
            // A failed save must not touch the other files of the folder either.
            EXPECT_TRUE(read_bytes(folder / "old.png") == "old");
        }
    }
}

// A write-protected file is left as it is, whoever runs the driver (root too).
TEST(ScriptFile, AWriteProtectedPictureIsLeftAlone) {
    const TempFolder folder;
    ASSERT_FALSE(folder.path.empty());
    write_bytes(folder / "old.png", "old");
    // The folder stays writable, so replacing the file by a new one would succeed in spite of its
    // mode, and root could even write into it. The refusal therefore has to come from the driver
    // looking at the mode.
    ASSERT_EQ(::chmod((folder / "old.png").c_str(), 0444), 0);
    const PictureRun run = save_picture(folder, "shot old.png");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.error, picture_failure(1, "old.png", "Die Datei ist schreibgeschützt"));
    EXPECT_TRUE(read_bytes(folder / "old.png") == "old") << "the write-protected file was replaced";
}

}  // namespace
