// Reading and safely writing files: each reason a file cannot be read, a save that creates,
// replaces or follows a link, and saves that fail without touching the old file or leaving a
// half-written one behind. The failures are ones root cannot override: the tests may run as root.
#include <gtest/gtest.h>

#include <acl/libacl.h>
#include <signal.h>
#include <sys/acl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
    // Nor a device, behind a link or not.
    ASSERT_EQ(::symlink("/dev/null", path("null.obt").c_str()), 0);
    for (const std::string& device : {"/dev/null"s, path("null.obt")}) {
        SCOPED_TRACE(device);
        EXPECT_TRUE(save_table_file(device, "0;1\n").not_a_file);
    }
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

// Links are followed to the file at their end, which a save may create; a loop of links is refused.
TEST_F(FileAccessTest, SaveFollowsEveryLinkToItsEnd) {
    ASSERT_EQ(::mkdir(path("real").c_str(), 0755), 0);
    write("real/table.obt", "old\n");
    ASSERT_EQ(::symlink("real/table.obt", path("first.obt").c_str()), 0);
    ASSERT_EQ(::symlink(path("first.obt").c_str(), path("second.obt").c_str()), 0);
    ASSERT_EQ(::symlink("real/new.obt", path("dangling.obt").c_str()), 0);
    ASSERT_EQ(::symlink("loop2.obt", path("loop1.obt").c_str()), 0);
    ASSERT_EQ(::symlink("loop1.obt", path("loop2.obt").c_str()), 0);

    EXPECT_TRUE(save_table_file(path("second.obt"), "0;2\n").saved);
    EXPECT_EQ(contents("real/table.obt"), "0;2\n");
    EXPECT_TRUE(save_table_file(path("dangling.obt"), "0;3\n").saved);
    EXPECT_EQ(contents("real/new.obt"), "0;3\n");
    const FileSaving loop = save_table_file(path("loop1.obt"), "0;4\n");
    EXPECT_FALSE(loop.saved);
    EXPECT_EQ(loop.error_number, ELOOP);
    for (const char* link : {"first.obt", "second.obt", "dangling.obt", "loop1.obt", "loop2.obt"}) {
        struct stat info {};
        ASSERT_EQ(::lstat(path(link).c_str(), &info), 0);
        EXPECT_TRUE(S_ISLNK(info.st_mode)) << link;
    }
    EXPECT_EQ(names_in(path("real")), (std::vector<std::string>{"new.obt", "table.obt"}));
}

// A write-protected file is left as it is, also for root, whom no permission stops.
TEST_F(FileAccessTest, AWriteProtectedFileIsNotReplaced) {
    write("table.obt", "# old\n");
    ASSERT_EQ(::chmod(path("table.obt").c_str(), 0444), 0);
    const FileSaving saving = save_table_file(path("table.obt"), "0;1\n");
    EXPECT_FALSE(saving.saved);
    EXPECT_TRUE(saving.read_only);
    EXPECT_EQ(contents("table.obt"), "# old\n");
    EXPECT_EQ(permissions("table.obt"), 0444u);
    EXPECT_EQ(names(), std::set<std::string>{"table.obt"});
    EXPECT_EQ(message_text(saving, "t.obt"),
              "Die Punkte konnten nicht in „t.obt“ gespeichert werden:\rDie Datei ist schreibgeschützt.\r"
              "Eine schon vorhandene Datei ist unverändert.");
}

// The replaced file keeps its owner and group (root may set them), its ACL and its extended
// attributes, each where the file system keeps them.
TEST_F(FileAccessTest, TheReplacedFileKeepsOwnerAclAndAttributes) {
    write("table.obt", "old\n");
    const std::string file = path("table.obt");
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(file.c_str(), 4321, 8765), 0);
    }
    acl_t acl = ::acl_from_text("u::rw-,u:4322:r--,g::r--,g:8766:rw-,m::rw-,o::---");
    ASSERT_NE(acl, nullptr);
    const bool has_acl = ::acl_set_file(file.c_str(), ACL_TYPE_ACCESS, acl) == 0;
    ::acl_free(acl);
    const bool has_attribute = ::setxattr(file.c_str(), "user.oberton.test", "kept", 4, 0) == 0;
    struct stat before {};
    ASSERT_EQ(::stat(file.c_str(), &before), 0);
    const auto acl_text = [&file] {
        acl_t a = ::acl_get_file(file.c_str(), ACL_TYPE_ACCESS);
        char* text = ::acl_to_any_text(a, nullptr, ',', 0);
        std::string result = text;
        ::acl_free(text);
        ::acl_free(a);
        return result;
    };
    const std::string acl_before = has_acl ? acl_text() : "";

    ASSERT_TRUE(save_table_file(file, "0;1\n").saved);
    EXPECT_EQ(contents("table.obt"), "0;1\n");
    struct stat after {};
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino);  // a new file, not the old one written over
    EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    if (has_acl) {
        EXPECT_EQ(acl_text(), acl_before);
    }
    if (has_attribute) {
        char value[16] = {};
        EXPECT_EQ(::getxattr(file.c_str(), "user.oberton.test", value, sizeof value), 4);
        EXPECT_STREQ(value, "kept");
    }
    if (!root || !has_acl || !has_attribute)
        GTEST_SKIP() << "checked only in part: root " << root << ", ACL " << has_acl << ", attribute " << has_attribute;
}

// A save ended by SIGKILL while it writes: the unnamed new file leaves nothing beside the target;
// a named one is left, kept while its program runs, and removed by the next save in the folder
// once that program is gone.
TEST_F(FileAccessTest, ASaveKilledWhileItWritesLeavesNothingBehind) {
    for (const NewFile kind : {NewFile::Unnamed, NewFile::Named}) {
        SCOPED_TRACE(kind == NewFile::Unnamed ? "unnamed" : "named");
        write("table.obt", "old\n");
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            FileReplacement file(path("table.obt"), kind);
            file.write("half of the new");
            const char byte = file.outcome().error_number == 0 ? 'w' : 'f';
            if (::write(ready[1], &byte, 1) != 1) ::_exit(1);
            for (;;) ::pause();
        }
        ::close(ready[1]);
        char byte = 0;
        ASSERT_EQ(::read(ready[0], &byte, 1), 1);  // the child has written
        ::close(ready[0]);
        EXPECT_EQ(byte, 'w');
        const std::size_t left_while_running = names().size();
        // Another save in the folder while the first runs keeps the first one's new file.
        EXPECT_TRUE(save_table_file(path("other.obt"), "x\n").saved);
        EXPECT_EQ(names().size(), left_while_running + 1);
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(contents("table.obt"), "old\n");
        const std::size_t left_after_kill = kind == NewFile::Unnamed ? 2 : 3;
        EXPECT_EQ(names().size(), left_after_kill);
        EXPECT_TRUE(save_table_file(path("other.obt"), "y\n").saved);
        EXPECT_EQ(names(), (std::set<std::string>{"other.obt", "table.obt"}));
        std::filesystem::remove(path("other.obt"));
    }
}

// Every system error a user may meet is said in German words.
TEST(FileAccessMessageText, SystemErrorsInGerman) {
    for (const int error :
         {ENXIO,  EROFS,      EDQUOT, ENOSPC, EACCES, EPERM,   ENOENT,    EISDIR, ELOOP,  ENAMETOOLONG, ENOTDIR,
          EFBIG,  EIO,        EMFILE, ENFILE, EBUSY,  ETXTBSY, EXDEV,     EAGAIN, ENOMEM, EINVAL,       EEXIST,
          EMLINK, EOPNOTSUPP, ENODEV, EPIPE,  ESTALE, EINTR,   ENOTEMPTY, EBADF,  ESPIPE}) {
        const std::string reason = error_reason(error);
        SCOPED_TRACE(reason);
        EXPECT_EQ(reason.find("Systemfehler"), std::string::npos);
        EXPECT_EQ(reason.find(std::strerror(error)), std::string::npos);
        EXPECT_FALSE(reason.empty());
    }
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
        {"a reason without words of its own", error_reason(EHWPOISON), "Systemfehler EHWPOISON"},
        {"no error at all", error_reason(-1), "Systemfehler -1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.actual, c.expected);
    }
}

}  // namespace
