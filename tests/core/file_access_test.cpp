// Reading and safely writing files: each reason a file cannot be read, a save that creates,
// replaces or follows a link, and saves that fail without touching the old file or leaving a
// half-written one behind. The failures are ones root cannot override: the tests may run as root.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "model/file_access.h"
#include "testing/files.h"

namespace {

using namespace std::string_literals;

// A fresh folder for one test, removed with everything in it afterwards.
class FileAccessTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(folder.empty()); }
    void TearDown() override {
        std::error_code error;
        std::filesystem::remove_all(folder, error);
        EXPECT_FALSE(error) << error.message();
    }

    std::string path(const std::string& name) const { return temp / name; }
    void write(const std::string& name, const std::string& text) const { write_bytes(path(name), text); }
    std::string contents(const std::string& name) const { return read_bytes(path(name)); }

    // The names in the folder: a failed save leaves no new file behind.
    std::set<std::string> names() const {
        const std::vector<std::string> found = names_in(folder);
        return {found.begin(), found.end()};
    }

    mode_t permissions(const std::string& name) const {
        struct stat info {};
        EXPECT_EQ(::stat(path(name).c_str(), &info), 0);
        return info.st_mode & 07777;
    }

    const TempFolder temp;
    const std::string& folder = temp.path;
};

TEST_F(FileAccessTest, ReadsAWholeFile) {
    const std::string text = "# x\r\n0;1\n\0;2"s;
    write("table.obt", text);
    const FileReading reading = read_file(path("table.obt"));
    EXPECT_TRUE(reading.read());
    EXPECT_EQ(reading.contents, text);
}

TEST_F(FileAccessTest, EachReasonAFileCannotBeRead) {
    write("plain", "x");
    write("largest", std::string(max_read_size, '#'));
    write("too large", std::string(max_read_size + 1, '#'));
    ASSERT_EQ(::mkdir(path("folder").c_str(), 0755), 0);
    ASSERT_EQ(::mkfifo(path("pipe").c_str(), 0644), 0);  // opening it must not wait for a writer
    struct Case {
        const char* name;
        std::string path;
        std::optional<ReadFault> fault;
    };
    const Case cases[] = {
        {"a file of the largest size", path("largest"), std::nullopt},
        {"missing", path("none.obt"), ReadFault::Missing},
        {"under a file, not a folder", path("plain") + "/x", ReadFault::Missing},
        {"under /dev/null", "/dev/null/x", ReadFault::Missing},
        {"a NUL byte in the name names no shorter path", path("plain") + std::string(1, '\0') + "x",
         ReadFault::Missing},
        {"empty name", "", ReadFault::Missing},
        {"a folder", path("folder"), ReadFault::IsFolder},
        {"a device", "/dev/null", ReadFault::NotAFile},
        {"a pipe", path("pipe"), ReadFault::NotAFile},
        {"one byte too large", path("too large"), ReadFault::TooLarge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(read_file(c.path).fault, c.fault);
    }
}

// The fault of reading a file as a user other than root, who reads every file: as root, the read
// runs in a child process under the user nobody. Exit code 99 means read, 100 no change of user.
std::optional<ReadFault> fault_as_user(const std::string& path) {
    if (::geteuid() != 0) return read_file(path).fault;
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(100);
        const FileReading reading = read_file(path);
        ::_exit(reading.fault ? static_cast<int>(*reading.fault) : 99);
    }
    int status = 0;
    EXPECT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status));
    const int code = WEXITSTATUS(status);
    EXPECT_NE(code, 100) << "no change to the user nobody";
    if (code == 99) return std::nullopt;
    return static_cast<ReadFault>(code);
}

TEST_F(FileAccessTest, AFileWithoutReadPermission) {
    ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
    write("secret.obt", "0;1\n");
    write("open.obt", "0;1\n");
    ASSERT_EQ(::chmod(path("secret.obt").c_str(), 0200), 0);
    ASSERT_EQ(::chmod(path("open.obt").c_str(), 0644), 0);
    EXPECT_EQ(fault_as_user(path("secret.obt")), ReadFault::NotReadable);
    EXPECT_EQ(fault_as_user(path("open.obt")), std::nullopt);
}

TEST_F(FileAccessTest, SaveCreatesANewFile) {
    const mode_t old_mask = ::umask(027);
    const FileSaving saving = save_table_file(path("new.obt"), "0;1\n");
    ::umask(old_mask);
    EXPECT_TRUE(saving.saved);
    EXPECT_EQ(contents("new.obt"), "0;1\n");
    EXPECT_EQ(permissions("new.obt"), 0640u);
    EXPECT_EQ(names(), std::set<std::string>{"new.obt"});
}

TEST_F(FileAccessTest, SaveReplacesAFileAndKeepsItsPermissions) {
    write("table.obt", "old text, longer than the new one\n");
    ASSERT_EQ(::chmod(path("table.obt").c_str(), 0604), 0);
    EXPECT_TRUE(save_table_file(path("table.obt"), "0;1\n").saved);
    EXPECT_EQ(contents("table.obt"), "0;1\n");
    EXPECT_EQ(permissions("table.obt"), 0604u);
    EXPECT_EQ(names(), std::set<std::string>{"table.obt"});
}

TEST_F(FileAccessTest, SaveThroughALinkReplacesTheFileItNames) {
    ASSERT_EQ(::mkdir(path("real").c_str(), 0755), 0);
    write("real/table.obt", "old\n");
    ASSERT_EQ(::symlink("real/table.obt", path("link.obt").c_str()), 0);
    EXPECT_TRUE(save_table_file(path("link.obt"), "0;1\n").saved);
    struct stat info {};
    ASSERT_EQ(::lstat(path("link.obt").c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_EQ(contents("real/table.obt"), "0;1\n");
}

TEST_F(FileAccessTest, SaveUnderANameThatIsNoFile) {
    ASSERT_EQ(::mkdir(path("folder.obt").c_str(), 0755), 0);
    write("folder.obt/inside", "kept");
    const FileSaving saving = save_table_file(path("folder.obt"), "0;1\n");
    EXPECT_FALSE(saving.saved);
    EXPECT_TRUE(saving.not_a_file);
    EXPECT_EQ(contents("folder.obt/inside"), "kept");
    // Nor is a pipe.
    ASSERT_EQ(::mkfifo(path("pipe.obt").c_str(), 0644), 0);
    const FileSaving pipe = save_table_file(path("pipe.obt"), "0;1\n");
    EXPECT_FALSE(pipe.saved);
    EXPECT_TRUE(pipe.not_a_file);
    struct stat info {};
    ASSERT_EQ(::lstat(path("pipe.obt").c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    EXPECT_EQ(names(), (std::set<std::string>{"folder.obt", "pipe.obt"}));
}

TEST_F(FileAccessTest, SaveWhereNoFileCanBeCreated) {
    write("plain", "x");
    struct Case {
        const char* name;
        std::string path;
        int error_number;
    };
    const Case cases[] = {
        {"under /dev/null", "/dev/null/x.obt", ENOTDIR},
        {"under a file", path("plain") + "/x.obt", ENOTDIR},
        {"in a missing folder", path("none") + "/x.obt", ENOENT},
        {"a NUL byte in the name", path("x.obt") + std::string(1, '\0'), ENOENT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FileSaving saving = save_table_file(c.path, "0;1\n");
        EXPECT_FALSE(saving.saved);
        EXPECT_FALSE(saving.not_a_file);
        EXPECT_EQ(saving.error_number, c.error_number);
    }
    EXPECT_EQ(contents("plain"), "x");
    EXPECT_EQ(names(), std::set<std::string>{"plain"});
}

// The error of a save as a user other than root, who writes into every folder: as root, the save
// runs in a child process under the user nobody. 0 means saved, -1 no change of user.
int save_error_as_user(const std::string& path, std::string_view text) {
    if (::geteuid() != 0) return save_table_file(path, text).error_number;
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(255);
        ::_exit(save_table_file(path, text).error_number);
    }
    int status = 0;
    EXPECT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status));
    return WEXITSTATUS(status) == 255 ? -1 : WEXITSTATUS(status);
}

// A folder the user may not write into: no new file can be made there, the old one stays.
TEST_F(FileAccessTest, SaveIntoAFolderThatCannotBeWritten) {
    write("table.obt", "# old\n");
    ASSERT_EQ(::chmod(path("table.obt").c_str(), 0666), 0);
    ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
    EXPECT_EQ(save_error_as_user(path("table.obt"), "0;1\n"), EACCES);
    ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
    EXPECT_EQ(contents("table.obt"), "# old\n");
    EXPECT_EQ(names(), std::set<std::string>{"table.obt"});
}

// The write of the new text fails half-way: the old file is whole, nothing else is left.
TEST_F(FileAccessTest, AFailedWriteLeavesTheOldFileWhole) {
    const std::string old_text = "# old\n0;1\n1;1\n";
    write("table.obt", old_text);
    FileSaving saving;
    {
        const FileSizeLimit limit(64);
        saving = save_table_file(path("table.obt"), std::string(1000, '#'));
    }
    EXPECT_FALSE(saving.saved);
    EXPECT_FALSE(saving.not_a_file);
    EXPECT_EQ(saving.error_number, EFBIG);
    EXPECT_EQ(contents("table.obt"), old_text);
    EXPECT_EQ(names(), std::set<std::string>{"table.obt"});
}

TEST(FileAccessMessageText, EachBoxInItsExactWords) {
    struct Case {
        const char* name;
        std::string actual;
        std::string expected;
    };
    const auto reading = [](ReadFault fault, int error_number = 0) {
        FileReading r;
        r.fault = fault;
        r.error_number = error_number;
        return message_text(r, "/home/a/Tabelle.obt");
    };
    const auto saving = [](bool not_a_file, int error_number) {
        return message_text(FileSaving{false, not_a_file, error_number}, "/home/a/Tabelle.obt");
    };
    const Case cases[] = {
        {"missing", reading(ReadFault::Missing, ENOENT), "Die Datei „/home/a/Tabelle.obt“ gibt es nicht."},
        {"not readable", reading(ReadFault::NotReadable, EACCES),
         "Die Datei „/home/a/Tabelle.obt“ darf nicht gelesen werden (keine Berechtigung)."},
        {"a folder", reading(ReadFault::IsFolder), "„/home/a/Tabelle.obt“ ist ein Ordner, keine Datei."},
        {"no file", reading(ReadFault::NotAFile), "„/home/a/Tabelle.obt“ ist keine gewöhnliche Datei."},
        {"too large", reading(ReadFault::TooLarge),
         "Die Datei „/home/a/Tabelle.obt“ ist zu groß für eine Punkttabelle (über 1 MB)."},
        {"a read error", reading(ReadFault::Failed, EIO),
         "Die Datei „/home/a/Tabelle.obt“ kann nicht gelesen werden:\rEin- oder Ausgabefehler des Datenträgers."},
        {"read", message_text(FileReading{}, "x"), ""},
        {"save without permission", saving(false, EACCES),
         "Die Punkte konnten nicht in „/home/a/Tabelle.obt“ gespeichert werden:\rKeine Berechtigung.\r"
         "Eine schon vorhandene Datei ist unverändert."},
        {"save on a full disk", saving(false, ENOSPC),
         "Die Punkte konnten nicht in „/home/a/Tabelle.obt“ gespeichert werden:\r"
         "Kein Platz mehr auf dem Datenträger.\rEine schon vorhandene Datei ist unverändert."},
        {"save over a folder", saving(true, 0),
         "Die Punkte konnten nicht in „/home/a/Tabelle.obt“ gespeichert werden:\r"
         "Der Name gehört einem Ordner oder einem Gerät, keiner Datei.\rEine schon vorhandene Datei ist unverändert."},
        {"saved", message_text(FileSaving{true, false, 0}, "x"), ""},
        {"a reason without words of its own", error_reason(EAGAIN), "Systemfehler EAGAIN"},
        {"no error at all", error_reason(-1), "Systemfehler -1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.actual, c.expected);
    }
}

}  // namespace
