#include "desk/sound_loader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace {
std::vector<std::string>& chosen_paths() {
    static std::vector<std::string> paths;
    return paths;
}
}  // namespace

void use_sound_module_paths(std::vector<std::string> paths) { chosen_paths() = std::move(paths); }

std::vector<std::string> sound_module_paths() {
    if (!chosen_paths().empty()) return chosen_paths();
    const QString program = QCoreApplication::applicationDirPath();
    const QString name = QStringLiteral("oberton-sound.so");
    return {QDir(program).filePath(name).toStdString(),
            QDir::cleanPath(QDir(program).filePath(QStringLiteral(OBERTON_SOUND_MODULE_FROM_BINDIR "/") + name))
                .toStdString()};
}

LoadedSound load_sound_output(const std::vector<std::string>& paths) {
    LoadedSound loaded;
    std::string why = "Das Modul wurde nicht gefunden.";
    for (const std::string& path : paths) {
        const QString file = QString::fromStdString(path);
        if (!QFileInfo(file).isFile()) continue;
        // Kept loaded once loaded: Qt Multimedia is not unloaded while the program runs. The
        // object goes with the application (deleting it does not unload the module).
        auto* library = new QLibrary(file, QCoreApplication::instance());
        const auto entry = reinterpret_cast<SoundOutputEntry>(library->resolve(sound_output_entry));
        if (entry == nullptr) {
            why = library->errorString().toStdString();
            delete library;
            continue;
        }
        loaded.output.reset(entry(sound_output_version));
        if (loaded.output) return loaded;
        why = "Das Modul " + path + " passt nicht zu diesem Programm.";
    }
    loaded.failure = why;
    return loaded;
}
