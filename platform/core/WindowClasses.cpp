// RegisterClass and friends: classes are per instance, names case-insensitive.
#include <cstring>
#include <map>
#include <utility>

#include "core/Kernel.h"
#include "core/RegistryParser.h"
#include "core/WindowTable.h"

namespace platform::core {
namespace {

using ClassKey = std::pair<HINSTANCE, std::string>;

// The map is keyed by instance and folded name. Atoms are handed out in rising order, and
// unregistering a class does not give its atom back.
struct ClassRegistry {
    std::map<ClassKey, std::shared_ptr<WindowClass>> classes;
    ATOM nextAtom = 0xC000;  // where Win32 starts the atoms of registered classes
};

// Guarded by DesktopMutex.
ClassRegistry& Classes() {
    // Allocated once and never deleted, so the registry stays usable while other statics are
    // destroyed at exit.
    static ClassRegistry* registry = new ClassRegistry;
    return *registry;
}

// Pointers below 0x10000 are atoms in Win32; they are not offered here.
bool UsableName(LPCSTR name) { return name && reinterpret_cast<uintptr_t>(name) >= 0x10000 && *name; }

// A null instance stands for the program's module, so a class registered with null is also found
// through ModuleInstance() and the other way round.
HINSTANCE ProgramIfNull(HINSTANCE instance) { return instance ? instance : ModuleInstance(); }

// Every lookup, insert and erase must build its key here: "MyWnd" and "MYWND" have to meet in the
// same entry.
ClassKey KeyOf(HINSTANCE instance, LPCSTR name) { return {ProgramIfNull(instance), FoldCase(name)}; }

}  // namespace

// The caller holds DesktopMutex. The shared_ptr lets a window or a caller keep using the class
// after it has left the registry.
std::shared_ptr<WindowClass> FindClassLocked(HINSTANCE instance, LPCSTR name) {
    if (!UsableName(name)) return nullptr;
    auto& classes = Classes().classes;
    auto it = classes.find(KeyOf(instance, name));
    return it == classes.end() ? nullptr : it->second;
}

}  // namespace platform::core

using namespace platform::core;

// Returns the new atom, or 0 with the last error set.
ATOM RegisterClass(const WNDCLASS* wndClass) {
    if (!wndClass || !UsableName(wndClass->lpszClassName) || !wndClass->lpfnWndProc || wndClass->cbWndExtra < 0 ||
        wndClass->cbClsExtra < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    DesktopLock lock(DesktopMutex());
    ClassRegistry& registry = Classes();
    ClassKey key = KeyOf(wndClass->hInstance, wndClass->lpszClassName);
    // A duplicate is refused and the existing class stays untouched, so its windows keep their
    // procedure.
    if (registry.classes.count(key)) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    auto entry = std::make_shared<WindowClass>();
    // The struct is copied whole first. Its string pointers still lead to the caller's memory,
    // which may go away, so they are redirected below to strings the entry owns.
    entry->info = *wndClass;
    entry->instance = key.first;
    entry->info.hInstance = key.first;
    entry->name = wndClass->lpszClassName;
    // A menu name below 0x10000 is a resource number, not text; it is kept as a number and never
    // read as a string.
    entry->hasMenuName = wndClass->lpszMenuName && reinterpret_cast<uintptr_t>(wndClass->lpszMenuName) >= 0x10000;
    if (entry->hasMenuName) entry->menuName = wndClass->lpszMenuName;
    // These pointers stay valid because the entry lives on the heap and only its shared_ptr moves
    // into the map.
    entry->info.lpszClassName = entry->name.c_str();
    entry->info.lpszMenuName = entry->hasMenuName ? entry->menuName.c_str() : wndClass->lpszMenuName;
    entry->atom = registry.nextAtom++;
    // Read before the entry is moved from.
    ATOM atom = entry->atom;
    registry.classes.emplace(std::move(key), std::move(entry));
    return atom;
}

// lpszMenuName in the result points into the registered class, so it is good only as long as that
// class exists.
BOOL GetClassInfo(HINSTANCE instance, LPCSTR className, WNDCLASS* wndClass) {
    if (!wndClass) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    DesktopLock lock(DesktopMutex());
    std::shared_ptr<WindowClass> found = FindClassLocked(instance, className);
    if (!found) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    *wndClass = found->info;
    wndClass->lpszClassName = className;  // Win32 hands back the caller's own name
    return TRUE;
}

BOOL UnregisterClass(LPCSTR className, HINSTANCE instance) {
    DesktopLock lock(DesktopMutex());
    std::shared_ptr<WindowClass> found = FindClassLocked(instance, className);
    if (!found) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    // liveWindows rises in CreateWindowEx and falls in FinishDestroy, so a window blocks this
    // until it has left the table.
    if (found->liveWindows > 0) {
        SetLastError(ERROR_CLASS_HAS_WINDOWS);
        return FALSE;
    }
    Classes().classes.erase(KeyOf(instance, className));
    return TRUE;
}
