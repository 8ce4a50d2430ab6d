#pragma once
// Message boxes and the handler guard of the component layer.
//
// MessageDlg shows a modal box with a single OK button: type error (caption "Fehler") for rule
// violations, type information for the start-up display warnings. A "\r" in the text starts a new
// line. run_guarded runs an event handler and turns every error that escapes it into the general
// error box (a FloatError shows its German text), so that no exception ever crosses the event loop.
//
// A program without a user answers the boxes itself (platform/answers.h).
#include <functional>
#include <optional>
#include <string>

enum class TMsgDlgType { mtError, mtInformation, mtGeneral };

void MessageDlg(const std::string& text, TMsgDlgType type);

// How many boxes have been shown since the start (lets a caller see that one interrupted it).
unsigned long message_boxes_shown();

void run_guarded(const std::function<void()>& handler);

// A modal file dialog of the window: the file to open or to save under, its name in the bytes of
// the file system, or nothing when the user cancels. filter is Qt's ("Punkttabellen (*.obt)"),
// all files can always be chosen too; folder is where the dialog starts ("" the working folder),
// with name offered as the file's name ("" none). A file to save gets default_suffix when the user
// typed a name without one, and an existing one is replaced only after the user agreed. The dialog
// is at least file_dialog_width x file_dialog_height, so its columns can be read.
enum class FileDialogKind { Open, Save };
struct FileDialogRequest {
    FileDialogKind kind = FileDialogKind::Open;
    std::string title;
    std::string filter;
    std::string default_suffix;  // without the dot
    std::string folder;
    std::string name;
};
std::optional<std::string> ask_file_name(const FileDialogRequest& request);
inline constexpr int file_dialog_width = 800;
inline constexpr int file_dialog_height = 500;

// The question before the window closes over changes not yet saved: a box with the buttons
// "Speichern", "Verwerfen" and "Abbrechen" (Esc and the box's close button cancel).
enum class UnsavedAnswer { Save, Discard, Cancel };
UnsavedAnswer ask_unsaved_changes(const std::string& text);
inline constexpr const char* unsaved_changes_caption = "OBERTON";

// The captions.
std::string caption_of(TMsgDlgType type);

// A file's name as the boxes show it: its bytes decoded as the system decodes file names (a name
// that is no UTF-8 with its bytes replaced).
std::string shown_name(const std::string& path);

// Qt's own texts (the context menu of a field or a list, the buttons of dialogs) in German,
// whatever the locale: Qt's German translations, installed into the running application. False
// when they cannot be found (the texts then stay English).
bool use_german_texts();
