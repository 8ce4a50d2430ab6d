#pragma once
// The help page and the "Über OBERTON" box. The help is one German page made from the action table
// (desk/actions.h: every row with its keys and its command of oberton-script) and the mode table
// (model/modes.h: the nine symmetries), with what the check asks at the end of the period, the
// window's menu, and where the point table and the results go; a row added to either table is in
// the help at once. The texts are plain, so the driver prints the very page the dialog shows.
#include <string>

class QIcon;
class QWidget;

// A key in QKeySequence's portable text ("Ctrl+Shift+C") as the German keyboard names it
// ("Strg+Umschalt+C").
std::string german_key_text(const char* portable);

// The help page, "\n" between lines.
std::string help_page_text();

// What "Über OBERTON" says: the version of this build (as --version prints it), the licence, the
// libraries and the compiler with their versions; "\n" between lines.
std::string about_page_text();

// The program's icon: the desktop theme's under the application's id, else the copy built in.
QIcon application_icon();

// The help in a dialog titled "Hilfe" (Esc closes it); a program without a user gets the text
// instead (platform/answers.h).
void show_help_dialog(QWidget* parent);

// "Über OBERTON" in a small dialog.
void show_about_dialog(QWidget* parent);
