// oberton-script [FILE]: plays a script against the real window on the offscreen platform.
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include <QApplication>
#include <QDir>
#include <QFile>

#include <unistd.h>

#include "app/command_line.h"
#include "model/file_access.h"
#include "platform/dialogs.h"
#include "platform/screen.h"
#include "script/driver.h"

int main(int argc, char** argv) {
    const CommandLine line = parse_command_line(Program::script, std::vector<std::string>(argv + 1, argv + argc));
    if (const auto status = answer_command_line(Program::script, line, std::cout, std::cerr, error_reason))
        return *status;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Pixel for pixel whatever scale the desktop asks for: shots and canvas dumps are 1017 x 714.
    use_scale_factor(1);
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        // A private run-time folder, so that Qt has nothing to warn about on standard error.
        const QString dir = QDir::tempPath() + "/oberton-runtime-" + QString::number(getuid());
        QDir().mkpath(dir);
        QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", dir.toLocal8Bit());
    }
    int qt_argc = 1;
    QApplication app(qt_argc, argv);
    use_german_texts();
    if (line.file) {
        // The name is opened with its bytes as given, whatever their encoding.
        const char* name = line.file->c_str();
        std::error_code ec;
        if (std::filesystem::is_directory(name, ec)) {
            std::cerr << "oberton-script: '" << name << "' is a folder, not a script\n";
            return 2;
        }
        std::ifstream file(name);
        if (!file) {
            std::cerr << "oberton-script: cannot read '" << name << "': " << error_reason(errno) << "\n";
            return 2;
        }
        return run_script(file, std::cout, std::cerr);
    }
    const int status = run_script(std::cin, std::cout, std::cerr);
    // std::cin over stdio sees a read error as the end of the script; stdio still knows.
    if (status == 0 && std::ferror(stdin)) {
        std::cerr << "oberton-script: cannot read the standard input\n";
        return 2;
    }
    return status;
}
