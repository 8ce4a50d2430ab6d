#pragma once
// The window's file dialogs answered by a test instead of the user, while the object lives: each
// request is kept in asked, and answer (a name, or nullopt for a cancel) is the reply.
#include <optional>
#include <string>
#include <vector>

#include "platform/dialogs.h"

struct FileDialogAnswers {
    std::vector<FileDialogRequest> asked;
    std::optional<std::string> answer;

    FileDialogAnswers() {
        set_file_dialog_sink([this](const FileDialogRequest& request) {
            asked.push_back(request);
            return answer;
        });
    }
    ~FileDialogAnswers() { set_file_dialog_sink({}); }
    FileDialogAnswers(const FileDialogAnswers&) = delete;
    FileDialogAnswers& operator=(const FileDialogAnswers&) = delete;
};
