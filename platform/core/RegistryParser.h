// The registry as a tree read from REGEDIT4 text. Names are kept folded to
// lower case, since Win32 compares key and value names case-insensitively.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Win32.h"

namespace platform::core {

struct RegistryValue {
    DWORD type = REG_NONE;
    std::vector<BYTE> data;  // REG_SZ includes its terminator, as Win32 reports sizes
};

struct RegistryKey {
    std::map<std::string, std::unique_ptr<RegistryKey>> subkeys;
    std::map<std::string, RegistryValue> values;  // "" is the default value (@)

    const RegistryKey* Find(std::string_view name) const;
    RegistryKey& FindOrAdd(std::string_view name);
};

enum class RegistryRoot { ClassesRoot, CurrentUser, LocalMachine, Users, Count };

struct RegistryTree {
    RegistryKey roots[size_t(RegistryRoot::Count)];
};

std::string FoldCase(std::string_view name);

// Parses the text of a .reg file. Each line that cannot be understood is
// skipped and described in `problems` (prefixed with `source` and its line).
std::shared_ptr<RegistryTree> ParseRegistry(std::string_view text, const std::string& source,
                                            std::vector<std::string>* problems);

}  // namespace platform::core
