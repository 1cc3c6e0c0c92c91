#include "DocumentPick.h"

#include <algorithm>
#include <filesystem>
#include <vector>

namespace hack {
namespace fs = std::filesystem;

namespace {

// Every visible plain file of the folder, in name order so that a seeded
// generator picks the same file on every machine.
std::vector<fs::path> FilesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const fs::path& p = it->path();
        std::error_code statError;
        if (p.filename().string().rfind('.', 0) != 0 && fs::is_regular_file(p, statError)) files.push_back(p);
    }
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

std::string PickDocument(const std::string& path, std::mt19937& generator, std::string* problem) {
    std::error_code error;
    if (fs::is_regular_file(path, error)) return path;
    if (!fs::is_directory(path, error)) {
        *problem = path + ": no such file or folder";
        return "";
    }
    const std::vector<fs::path> files = FilesIn(path);
    if (files.empty()) {
        *problem = path + ": the folder holds no document";
        return "";
    }
    std::uniform_int_distribution<size_t> pick(0, files.size() - 1);
    return files[pick(generator)].string();
}

}  // namespace hack
