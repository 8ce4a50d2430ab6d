#pragma once
// Files for the driver tests: a fresh folder removed with all it holds, and whole files as bytes.
// Not QTemporaryDir: Qt cannot remove a file whose name is not UTF-8.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

inline std::string read_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

inline void write_bytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

struct TempFolder {
    std::string path;
    TempFolder() {
        std::string name = (std::filesystem::temp_directory_path() / "oberton-script-XXXXXX").native();
        if (::mkdtemp(name.data()) != nullptr) path = name;
    }
    ~TempFolder() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    std::string operator/(const std::string& name) const { return path + "/" + name; }
};

// The names in a folder, as bytes.
inline std::vector<std::string> names_in(const std::string& folder) {
    std::vector<std::string> r;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) r.push_back(entry.path().filename().native());
    return r;
}
