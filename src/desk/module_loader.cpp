#include "desk/module_loader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

std::vector<std::string> module_paths(const char* name) {
    const QString program = QCoreApplication::applicationDirPath();
    const QString file = QString::fromUtf8(name);
    return {
        QDir(program).filePath(file).toStdString(),
        QDir::cleanPath(QDir(program).filePath(QStringLiteral(OBERTON_MODULE_FROM_BINDIR "/") + file)).toStdString()};
}

std::string load_module(const std::vector<std::string>& paths, const char* entry,
                        const std::function<bool(ModuleFunction function)>& take) {
    std::string why = "Das Modul wurde nicht gefunden.";
    for (const std::string& path : paths) {
        const QString file = QString::fromStdString(path);
        if (!QFileInfo(file).isFile()) continue;
        // Kept loaded once loaded: what it links is not unloaded while the program runs. The
        // object goes with the application (deleting it does not unload the module).
        auto* library = new QLibrary(file, QCoreApplication::instance());
        const ModuleFunction function = library->resolve(entry);
        if (function == nullptr) {
            why = library->errorString().toStdString();
            delete library;
            continue;
        }
        if (take(function)) return {};
        why = "Das Modul " + path + " passt nicht zu diesem Programm.";
    }
    return why;
}
