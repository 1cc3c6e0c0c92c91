#include "ZELResourcePath.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <cctype>
#include <cstdlib>
#include <string>

namespace {

std::string Slashed(const char* name) {
    std::string path(name ? name : "");
    for (char& c : path)
        if (c == '\\') c = '/';
    return path;
}

bool HasMode(const std::string& path, mode_t type) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && (status.st_mode & S_IFMT) == type;
}

bool IsRegularFile(const std::string& path) { return HasMode(path, S_IFREG); }

std::string Join(const std::string& folder, const std::string& entry) {
    if (folder.empty()) return entry;
    return folder.back() == '/' ? folder + entry : folder + "/" + entry;
}

// The entry of `folder` that `component` names ignoring case: its own
// spelling when that exists, else the first match in byte order, so that
// the choice does not depend on the order the folder lists its entries.
bool FindEntry(const std::string& folder, const std::string& component, std::string& entry) {
    struct stat status {};
    if (stat(Join(folder, component).c_str(), &status) == 0) {
        entry = component;
        return true;
    }
    DIR* listing = opendir(folder.c_str());
    if (listing == nullptr) return false;
    bool found = false;
    while (const dirent* item = readdir(listing)) {
        if (strcasecmp(item->d_name, component.c_str()) != 0) continue;
        if (!found || entry.compare(item->d_name) > 0) entry = item->d_name;
        found = true;
    }
    closedir(listing);
    return found;
}

// Follows the components of `relative` down from `base`.
bool FindBelow(const std::string& base, const std::string& relative, std::string& found) {
    std::string path = base.empty() ? "." : base;
    size_t start = 0;
    while (start <= relative.size()) {
        size_t end = relative.find('/', start);
        if (end == std::string::npos) end = relative.size();
        const std::string component = relative.substr(start, end - start);
        start = end + 1;
        if (component.empty() || component == ".") continue;
        std::string entry;
        if (component == "..")
            entry = component;
        else if (!FindEntry(path, component, entry))
            return false;
        path = Join(path, entry);
    }
    if (!IsRegularFile(path)) return false;
    found = path;
    return true;
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool HasDriveLetter(const std::string& path) {
    return path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':';
}

// The file's own name, without its folders or drive.
std::string FileName(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash != std::string::npos) return path.substr(slash + 1);
    return HasDriveLetter(path) ? path.substr(2) : path;
}

// The folder that stands for a drive, from ZEL_DRIVE_C and the like.
std::string DriveFolder(char letter) {
    const std::string variable =
        std::string("ZEL_DRIVE_") + char(std::toupper(static_cast<unsigned char>(letter)));
    const char* folder = std::getenv(variable.c_str());
    return folder ? folder : "";
}

bool FindAsWritten(const std::string& name, const std::string& documentFolder,
                   std::string& found) {
    if (HasDriveLetter(name)) {
        const std::string drive = DriveFolder(name[0]);
        return !drive.empty() && FindBelow(drive, name.substr(2), found);
    }
    // Rooted names belong to a drive nobody named, network names to another
    // machine: neither is looked for as written.
    if (name[0] == '/') return false;
    return FindBelow(documentFolder, name, found);
}

}  // namespace

TQString ZELResolveResourcePath(const char* name, const char* documentPath) {
    const std::string windowsName = Slashed(name);
    if (windowsName.empty()) return TQString();
    const std::string documentFolder = FolderOf(documentPath ? documentPath : "");
    std::string found;
    if (FindAsWritten(windowsName, documentFolder, found) ||
        FindBelow(documentFolder, FileName(windowsName), found))
        return TQString(found.c_str());
    return TQString();
}
