#pragma once
// The window's actions beyond its described controls (open and save the point table, paste rows,
// undo and redo, Esc in a field; copy, export, picture, print, partial sum and figures of the
// results), in one table. Each row is reached three ways: its item in the window's context menu,
// its shortcut, and a command of oberton-script. The menu, the shortcuts and the driver are all
// made from this table and run a row through run_action, so the three ways in cannot drift apart.
//
// Adding an action: a row in action_table() (actions.cpp) and its handler, a member of Desk
// (desk/desk.h) that takes an ActionCall. A row whose action needs computed coefficients says so: run_action
// then shows the information box instead while there are none, whichever way it was asked for.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QKeySequence>

class Desk;
class QMenu;

// What the driver gives a row's command after its name.
enum class ActionArgument {
    None,          // nothing ("copy"); a row without a command is reached by its key ("key ctrl+z")
    File,          // "load FILE": a file name, its bytes as given; the window asks in a file dialog
    OptionalFile,  // "save [FILE]": as File, or nothing where the window knows the file already
    Order,         // "overlay N": a whole number from min_order to max_order; the window asks for it
    FileAndOrder,  // "export FILE [N]": a file name, then N when its last word starts like a number
    // "spectrum [N]": as Order, or nothing for the action's own default.
    OptionalOrder,
    // "sound FILE [N] [F0] [SECONDS]": a file name (one word, or quoted), then up to three numbers
    FileAndNumbers,
};

// Where a row's keys act.
enum class KeyReach {
    Window,  // wherever the focus is in the window (an editable list keeps its own keys)
    Field,   // only while an entry field has the focus; elsewhere the key does nothing
};

// How an action was asked for.
enum class ActionSource { Menu, Key, Script };

struct ActionCall {
    ActionSource source = ActionSource::Menu;
    // With ActionArgument::File from the driver: the file. Without it the window asks the user.
    std::optional<std::string> argument;
    // With ActionArgument::Order, OptionalOrder or FileAndOrder from the driver: the number, when
    // given.
    std::optional<int> order;
    // With ActionArgument::FileAndNumbers from the driver: the numbers after the file, as given.
    std::vector<double> numbers = {};
};

struct Action {
    const char* command;  // the driver's command word ("load"), or nullptr: the driver uses a key
    ActionArgument argument;
    const char* menu_text;  // the item in the context menu, or nullptr: not in the menu
    int group;              // the menu puts a separator between items of different groups
    // Shortcuts in QKeySequence's portable text ("Ctrl+O"); the first is shown in the menu.
    std::vector<const char*> keys;
    KeyReach reach;
    bool needs_results;  // needs computed coefficients (run_action shows the box without them)
    void (Desk::*handler)(const ActionCall& call);
    // Whether the item can be chosen now (undo with nothing to undo cannot); nullptr: always.
    bool (Desk::*available)() const;
    // The numbers the driver may give with ActionArgument::Order, OptionalOrder and FileAndOrder.
    int min_order = 0, max_order = 0;
    // What the help page (desk/help.h) calls a row that has no menu text: what its key does.
    const char* help_text = nullptr;
};

// Every row, in the order of the context menu.
const std::vector<Action>& action_table();

// The row of a driver command word, or of a key; nullptr when there is none.
const Action* action_of_command(std::string_view command);
const Action* action_of_key(const QKeySequence& key);

// Runs a row, inside the handler guard: a key of a field-only row without a field in focus does
// nothing; a row that needs results shows the information box while there are none; then the
// handler.
void run_action(Desk& desk, const Action& action, const ActionCall& call);

// The text of that information box.
std::string needs_results_text();

// The window's context menu from the table: each row with a menu text, its first key shown,
// choosing an item runs the row as from the menu; an item that needs computed coefficients is
// greyed while there are none; after "Punkte laden ..." the submenu of the files opened last
// (recent_files_menu_text), each opened as that item opens a file. The caller owns the menu.
QMenu* make_action_menu(Desk& desk);
inline constexpr const char* recent_files_menu_text = "Zuletzt geöffnet";

// The shortcut that opens the window's menu wherever the focus is, beside the Menu key (which
// reaches the window as a context menu asked for by the keyboard, so it needs no shortcut).
inline constexpr const char* menu_shortcut = "Shift+F10";

// The desk's actions on its window: the shortcuts of every row (the entry fields told to leave
// these keys to the window: a field's own undo, redo and paste never take them), the context menu
// on a right click outside the fields and coefficient lists (on the hint boxes too) and by the
// Menu key or Shift+F10 wherever the focus is, the buttons' tooltips, and a point-table file
// dropped on the window opened. They go with the desk.
void install_actions(Desk& desk);
