// RegOpenKeyEx / RegQueryValueEx / RegCloseKey over the parsed .reg tree.
#include "core/Registry.h"

#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <unordered_map>

#include "core/Files.h"
#include "core/RegistryParser.h"
#include "platform/Platform.h"

namespace platform::core {
namespace {

// An open key keeps the tree it was opened in alive, so a registry that is
// replaced underneath (tests do) never leaves a dangling handle.
struct OpenKey {
    std::shared_ptr<const RegistryTree> tree;
    // Points into `tree`, so the two must be stored and copied together.
    const RegistryKey* key;
};

struct RegistryState {
    std::mutex mutex;
    // Null means not loaded yet; TreeLocked fills it on the next use.
    std::shared_ptr<const RegistryTree> tree;
    std::unordered_map<uintptr_t, OpenKey> handles;
    // Handles run 0x1000, 0x1004, 0x1008 and so on, starting far below the predefined roots at
    // 0x80000000, which Resolve tests first. A closed number is not handed out again.
    uintptr_t nextHandle = 0x1000;
};

RegistryState& State() {
    // Allocated once and never deleted, so registry calls made while static objects are being
    // destroyed at exit still find a live mutex and map.
    static RegistryState* state = new RegistryState;
    return *state;
}

void ReportProblems(const std::vector<std::string>& problems) {
    for (const std::string& problem : problems) std::fprintf(stderr, "zelplayer: registry %s\n", problem.c_str());
}

// Never returns null: an empty path, an unreadable file and a skipped line all still yield a tree,
// so TreeLocked does not try the load again on each call. Only ReadResult::Failed is reported
// here; other results that are not Ok give an empty registry silently.
std::shared_ptr<const RegistryTree> LoadFromFile(const std::string& path) {
    std::string text, error;
    if (path.empty()) return std::make_shared<RegistryTree>();
    ReadResult result = ReadWholeFile(path, &text, &error);
    if (result != ReadResult::Ok) {
        if (result == ReadResult::Failed)
            std::fprintf(stderr, "zelplayer: registry %s: %s; using an empty registry\n", path.c_str(), error.c_str());
        return std::make_shared<RegistryTree>();
    }
    std::vector<std::string> problems;
    auto tree = ParseRegistry(text, path, &problems);
    ReportProblems(problems);
    return tree;
}

// Caller holds the state's mutex.
const std::shared_ptr<const RegistryTree>& TreeLocked(RegistryState& state) {
    // GetSettings takes the settings mutex while the registry mutex is held, so the order is
    // registry first, then settings. Code holding the settings mutex must not call into the
    // registry.
    if (!state.tree) state.tree = LoadFromFile(GetSettings().registryFile);
    return state.tree;
}

bool PredefinedRoot(HKEY key, RegistryRoot* root) {
    uintptr_t value = reinterpret_cast<uintptr_t>(key);
    // The offset from 0x80000000 is the index into RegistryTree::roots: 0x80000002 gives 2, which
    // is LocalMachine. The order of the RegistryRoot enumerators must therefore stay as it is.
    if (value < 0x80000000u || value > 0x80000003u) return false;
    *root = RegistryRoot(value - 0x80000000u);
    return true;
}

// Caller holds the state's mutex.
bool Resolve(RegistryState& state, HKEY key, OpenKey* out) {
    RegistryRoot root;
    if (PredefinedRoot(key, &root)) {
        // A predefined root means the tree current at this call, loading it if needed, whereas a
        // handle from the map stays with the tree it was opened in.
        const auto& tree = TreeLocked(state);
        *out = {tree, &tree->roots[size_t(root)]};
        return true;
    }
    auto it = state.handles.find(reinterpret_cast<uintptr_t>(key));
    if (it == state.handles.end()) return false;
    *out = it->second;
    return true;
}

// Each "\\" descends one level; an empty name between separators names no key.
const RegistryKey* Descend(const RegistryKey* key, std::string_view path) {
    // An empty path skips the loop and returns the starting key itself. For "Software\Demo" the
    // first round finds Software and leaves "Demo", and the second finds Demo and empties the
    // path.
    while (key && !path.empty()) {
        size_t slash = path.find('\\');
        std::string_view name = path.substr(0, slash);
        key = name.empty() ? nullptr : key->Find(name);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        // After a trailing separator nothing is left to look up, and without this test "Software\"
        // would end the loop as a successful match for Software.
        if (slash != std::string_view::npos && path.empty()) key = nullptr;
    }
    return key;
}

}  // namespace

void ForgetRegistry() {
    RegistryState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    // Only the cached tree is let go. Open handles hold their own reference and keep reading the
    // old one.
    state.tree.reset();
}

}  // namespace platform::core

using platform::core::OpenKey;
using platform::core::RegistryState;

LONG RegOpenKeyEx(HKEY key, LPCSTR subKey, DWORD /*options*/, REGSAM /*sam*/, HKEY* result) {
    if (!result) return LONG(ERROR_INVALID_PARAMETER);
    *result = nullptr;
    RegistryState& state = platform::core::State();
    std::lock_guard<std::mutex> lock(state.mutex);
    OpenKey parent;
    if (!platform::core::Resolve(state, key, &parent)) return LONG(ERROR_INVALID_HANDLE);
    // A null or empty subKey opens the parent key again under a new handle, which has to be closed
    // separately.
    const platform::core::RegistryKey* found = platform::core::Descend(parent.key, subKey ? subKey : "");
    if (!found) return LONG(ERROR_FILE_NOT_FOUND);
    uintptr_t handle = state.nextHandle;
    state.nextHandle += 4;
    // The new handle shares the parent's tree rather than the state's current one, because `found`
    // points into the former.
    state.handles.emplace(handle, OpenKey{parent.tree, found});
    *result = reinterpret_cast<HKEY>(handle);
    return ERROR_SUCCESS;
}

LONG RegQueryValueEx(HKEY key, LPCSTR valueName, DWORD* reserved, DWORD* type, BYTE* data, DWORD* dataSize) {
    if (reserved || (data && !dataSize)) return LONG(ERROR_INVALID_PARAMETER);
    RegistryState& state = platform::core::State();
    std::lock_guard<std::mutex> lock(state.mutex);
    OpenKey open;
    if (!platform::core::Resolve(state, key, &open)) return LONG(ERROR_INVALID_HANDLE);
    auto it = open.key->values.find(platform::core::FoldCase(valueName ? valueName : ""));
    if (it == open.key->values.end()) return LONG(ERROR_FILE_NOT_FOUND);
    const platform::core::RegistryValue& value = it->second;
    DWORD size = DWORD(value.data.size());
    if (type) *type = value.type;
    if (!dataSize) return ERROR_SUCCESS;
    // The caller's capacity must be saved before the size is overwritten. For a 6-byte value and
    // room for 4, *dataSize becomes 6, nothing is copied and ERROR_MORE_DATA is returned, so the
    // caller can retry with a larger buffer. With no buffer the same path is a plain size query.
    DWORD room = *dataSize;
    *dataSize = size;
    if (!data) return ERROR_SUCCESS;
    if (room < size) return LONG(ERROR_MORE_DATA);
    if (size) std::memcpy(data, value.data.data(), size);
    return ERROR_SUCCESS;
}

LONG RegCloseKey(HKEY key) {
    platform::core::RegistryRoot root;
    // Predefined roots are not in the handle map, so closing one succeeds and changes nothing.
    // Closing an opened handle twice fails the second time.
    if (platform::core::PredefinedRoot(key, &root)) return ERROR_SUCCESS;
    RegistryState& state = platform::core::State();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.handles.erase(reinterpret_cast<uintptr_t>(key)) ? ERROR_SUCCESS : LONG(ERROR_INVALID_HANDLE);
}

namespace platform::test {

void SetRegistryText(const std::string& regText) {
    std::vector<std::string> problems;
    // Parsed and reported before the lock is taken, so the mutex covers only the swap. A tree set
    // here also keeps TreeLocked from reading the file.
    auto tree = core::ParseRegistry(regText, "(test)", &problems);
    core::ReportProblems(problems);
    RegistryState& state = core::State();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.tree = std::move(tree);
}

}  // namespace platform::test
