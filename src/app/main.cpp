// oberton: the calculator window.
#include <QApplication>

#include "app/form.h"
#include "platform/dialogs.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    use_german_texts();
    TForm1 form;
    run_guarded([&] { form.create_form(); });
    return QApplication::exec();
}
