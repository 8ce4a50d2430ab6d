// oberton: the calculator window.
#include <vector>

#include <QApplication>

#include "app/form.h"
#include "platform/dialogs.h"
#include "platform/screen.h"

int main(int argc, char** argv)
{
    // The arguments as given: the application takes Qt's own out of argv, and a start at another
    // scale needs them all.
    const std::vector<char*> args(argv, argv + argc + 1);
    QApplication app(argc, argv);
    // The window is shown at a whole factor; when Qt would show it at another, the program starts
    // again at the right one and this call does not return.
    restart_at_whole_factor(args, client_width, client_height);
    use_german_texts();
    TForm1 form;
    run_guarded([&] { form.create_form(); });
    return QApplication::exec();
}
