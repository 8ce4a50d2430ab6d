// oberton: the calculator window, the described form with its desk beside it.
#include <iostream>
#include <string>
#include <vector>

#include <QApplication>
#include <QIcon>

#include "app/command_line.h"
#include "app/form.h"
#include "desk/actions.h"
#include "desk/desk.h"
#include "desk/help.h"
#include "model/file_access.h"
#include "platform/dialogs.h"
#include "platform/screen.h"

int main(int argc, char** argv) {
    // --help, --version and a wrong option are answered before Qt needs a display; line.file is
    // the point table named to be opened at start-up.
    const CommandLine line = parse_command_line(Program::window, std::vector<std::string>(argv + 1, argv + argc));
    if (const auto status = answer_command_line(Program::window, line, std::cout, std::cerr, error_reason))
        return *status;
    // The arguments as given: the application takes Qt's own out of argv, and a start at another
    // scale needs them all.
    const std::vector<char*> args(argv, argv + argc + 1);
    QApplication app(argc, argv);
    // The window is shown at a whole factor; when Qt would show it at another, the program starts
    // again at the right one and this call does not return.
    restart_at_whole_factor(args, client_width, client_height);
    // The desktop entry and icon installed under the application's id (data/).
    QGuiApplication::setDesktopFileName(OBERTON_APP_ID);
    // Where the settings go (the files opened last): ~/.config/OBERTON/oberton.conf.
    QCoreApplication::setOrganizationName(QStringLiteral("OBERTON"));
    QCoreApplication::setApplicationName(QStringLiteral("oberton"));
    QApplication::setWindowIcon(application_icon());
    use_german_texts();
    TForm1 form;
    Desk desk(form);
    desk.keep_recent_files();
    install_actions(desk);
    run_guarded([&] { form.create_form(); });
    // The point table named on the command line, opened as "Punkte laden ..." opens it.
    if (line.file) run_guarded([&] { desk.load_points(*line.file); });
    return QApplication::exec();
}
