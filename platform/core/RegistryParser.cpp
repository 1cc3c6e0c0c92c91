/*
 * Turns the text of a .reg file into a tree of keys and values held in memory. The text is first
 * joined into logical lines, and each line then either selects a key, creating it if needed, or
 * stores one value in the key selected last, so the order of lines matters. A line that fails is
 * reported with its number and skipped, and parsing goes on with the next. Names are folded to
 * lower case both when stored and when looked up, which is what makes lookups ignore case.
 */
#include "core/RegistryParser.h"

#include <cctype>
#include <optional>

namespace platform::core {
namespace {

struct Line {
    std::string text;
    // The first physical line of a joined group, counted from 1, for use in problem messages.
    size_t number;
};

std::string_view TrimRight(std::string_view v) {
    while (!v.empty() && std::isspace(static_cast<unsigned char>(v.back()))) v.remove_suffix(1);
    return v;
}

std::string_view TrimLeft(std::string_view v) {
    while (!v.empty() && std::isspace(static_cast<unsigned char>(v.front()))) v.remove_prefix(1);
    return v;
}

// Physical lines, with a trailing backslash joining a line to the next one
// (how regedit wraps long hex data).
std::vector<Line> LogicalLines(std::string_view text) {
    // A UTF-8 byte order mark would otherwise become part of the first line and keep it from
    // matching the known header lines.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::vector<Line> lines;
    bool continuing = false;
    size_t number = 0;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view physical = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++number;
        // Trimming also removes the carriage return of a CRLF file, which would otherwise hide a
        // trailing backslash.
        std::string_view part = TrimRight(physical);
        // A continuation loses its indent and is appended to the line before: "hex:01,\" followed
        // by "  02" becomes "hex:01,02". The first pass is never a continuation, so lines.back()
        // exists by the time it is used.
        if (continuing) part = TrimLeft(part);
        else lines.push_back({"", number});
        // Key headers and comments do not continue, so a comment that happens to end in a
        // backslash does not swallow the line after it.
        continuing = !part.empty() && part.back() == '\\' && part.front() != '[' && part.front() != ';';
        if (continuing) part.remove_suffix(1);
        lines.back().text.append(part);
    }
    return lines;
}

bool RootFromName(std::string_view name, RegistryRoot* root) {
    static const struct {
        const char* name;
        RegistryRoot root;
    } kRoots[] = {
        {"hkey_classes_root", RegistryRoot::ClassesRoot},
        {"hkey_current_user", RegistryRoot::CurrentUser},
        {"hkey_local_machine", RegistryRoot::LocalMachine},
        {"hkey_users", RegistryRoot::Users},
    };
    // Only the full names match, in any letter case; a short form such as HKLM is an unknown root.
    std::string folded = FoldCase(name);
    for (const auto& r : kRoots) {
        if (folded == r.name) {
            *root = r.root;
            return true;
        }
    }
    return false;
}

// A quoted string starting at v[0] == '"'; only \\ and \" are escapes.
std::optional<std::string> TakeQuoted(std::string_view& v) {
    std::string out;
    for (size_t i = 1; i < v.size(); ++i) {
        char c = v[i];
        if (c == '"') {
            v.remove_prefix(i + 1);
            return out;
        }
        // Any other backslash is kept as an ordinary character: C:\\new and C:\new both yield
        // C:\new.
        if (c == '\\' && i + 1 < v.size() && (v[i + 1] == '\\' || v[i + 1] == '"')) c = v[++i];
        out.push_back(c);
    }
    return std::nullopt;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = char(std::tolower(static_cast<unsigned char>(c)));
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// 1 to maxDigits hex digits, the whole of v.
std::optional<uint32_t> ParseHex(std::string_view v, size_t maxDigits) {
    // The callers' limits of 2 and 8 digits keep the result within 32 bits; a limit above 8 would
    // let high digits shift out unnoticed.
    if (v.empty() || v.size() > maxDigits) return std::nullopt;
    uint32_t value = 0;
    for (char c : v) {
        int d = HexDigit(c);
        if (d < 0) return std::nullopt;
        value = value << 4 | uint32_t(d);
    }
    return value;
}

std::optional<std::vector<BYTE>> ParseHexBytes(std::string_view v) {
    std::vector<BYTE> bytes;
    v = TrimLeft(TrimRight(v));
    // Empty input gives an empty list, which is valid. "01,02," gives two bytes, but "01,,02"
    // fails because ParseHex refuses the empty field in the middle.
    while (!v.empty()) {
        size_t comma = v.find(',');
        auto byte = ParseHex(TrimLeft(TrimRight(v.substr(0, comma))), 2);
        if (!byte) return std::nullopt;
        bytes.push_back(BYTE(*byte));
        if (comma == std::string_view::npos) break;
        v = TrimLeft(v.substr(comma + 1));  // a trailing comma ends the list
    }
    return bytes;
}

std::optional<RegistryValue> ParseData(std::string_view v, std::string* why) {
    RegistryValue value;
    if (!v.empty() && v.front() == '"') {
        auto text = TakeQuoted(v);
        // Text left after the closing quote fails the value as well; only white space may follow.
        if (!text || !TrimLeft(v).empty()) {
            *why = "unterminated string";
            return std::nullopt;
        }
        value.type = REG_SZ;
        value.data.assign(text->begin(), text->end());
        // The terminator is part of the data, so "abc" is stored as 4 bytes and an empty string as
        // 1.
        value.data.push_back(0);
        return value;
    }
    // substr clamps its length, so data shorter than the prefix just fails to compare equal.
    std::string folded = FoldCase(v.substr(0, 6));
    if (folded == "dword:") {
        auto number = ParseHex(v.substr(6), 8);
        if (!number) {
            *why = "dword: needs 1 to 8 hex digits";
            return std::nullopt;
        }
        value.type = REG_DWORD;
        // Stored lowest byte first whatever the host's byte order: dword:00000102 becomes 02 01 00
        // 00.
        for (int i = 0; i < 4; ++i) value.data.push_back(BYTE(*number >> (8 * i)));
        return value;
    }
    if (FoldCase(v.substr(0, 3)) == "hex") {
        std::string_view rest = v.substr(3);
        value.type = REG_BINARY;
        if (!rest.empty() && rest.front() == '(') {
            size_t close = rest.find(')');
            // The missing parenthesis is tested first, because close - 1 means nothing without
            // one. "hex(7):" sets the type to 7, "hex()" fails on its empty digits, and plain
            // "hex:" keeps REG_BINARY.
            auto type = close == std::string_view::npos ? std::nullopt : ParseHex(rest.substr(1, close - 1), 8);
            if (!type) {
                *why = "hex(TYPE) needs a hex type";
                return std::nullopt;
            }
            value.type = *type;
            rest = rest.substr(close + 1);
        }
        auto bytes = rest.empty() || rest.front() != ':' ? std::nullopt : ParseHexBytes(rest.substr(1));
        if (!bytes) {
            *why = "hex data must be comma-separated bytes";
            return std::nullopt;
        }
        value.data = std::move(*bytes);
        return value;
    }
    *why = "value data must be \"text\", dword:, hex: or hex(TYPE):";
    return std::nullopt;
}

// Holds the state of a single parse. It keeps a reference to `source`, so that string must outlive
// the object, as it does within ParseRegistry's one expression.
class Parser {
public:
    Parser(const std::string& source, std::vector<std::string>* problems)
        : tree_(std::make_shared<RegistryTree>()), source_(source), problems_(problems) {}

    std::shared_ptr<RegistryTree> Parse(std::string_view text) {
        for (const Line& line : LogicalLines(text)) ParseLine(line);
        return tree_;
    }

private:
    void ParseLine(const Line& line) {
        std::string_view v = TrimLeft(line.text);
        if (v.empty() || v.front() == ';' || v == "REGEDIT4" || v == "Windows Registry Editor Version 5.00") return;
        std::string why;
        // The blank test above guarantees at least one character, which both functions rely on
        // when they call front() or back().
        bool ok = v.front() == '[' ? ParseSection(v, &why) : ParseValue(v, &why);
        if (!ok) Problem(line, why);
    }

    bool ParseSection(std::string_view v, std::string* why) {
        current_ = nullptr;  // values after a bad section header must not land elsewhere
        if (v.back() != ']') {
            *why = "key line must end with ]";
            return false;
        }
        v = v.substr(1, v.size() - 2);
        if (!v.empty() && v.front() == '-') {
            *why = "deleting keys is not supported";
            return false;
        }
        size_t slash = v.find('\\');
        RegistryRoot root;
        if (!RootFromName(v.substr(0, slash), &root)) {
            *why = "unknown root key";
            return false;
        }
        // Walks the rest of the path from the root, adding keys that do not exist yet:
        // [HKEY_CURRENT_USER\Software\Demo] selects CurrentUser, then Software, then Demo. Empty
        // names are skipped here, so a doubled or trailing separator is accepted, unlike in a
        // lookup. The key exists even if no values follow.
        RegistryKey* key = &tree_->roots[size_t(root)];
        while (slash != std::string_view::npos) {
            v = v.substr(slash + 1);
            slash = v.find('\\');
            std::string_view name = v.substr(0, slash);
            if (!name.empty()) key = &key->FindOrAdd(name);
        }
        current_ = key;
        return true;
    }

    bool ParseValue(std::string_view v, std::string* why) {
        // Stays empty for @, the default value, which is stored under "".
        std::string name;
        if (v.front() == '@') {
            v.remove_prefix(1);
        } else if (v.front() == '"') {
            auto quoted = TakeQuoted(v);
            if (!quoted) {
                *why = "unterminated value name";
                return false;
            }
            name = std::move(*quoted);
        } else {
            *why = "not a key, a value or a comment";
            return false;
        }
        v = TrimLeft(v);
        if (v.empty() || v.front() != '=') {
            *why = "value name must be followed by =";
            return false;
        }
        v = TrimLeft(v.substr(1));
        if (v == "-") {
            *why = "deleting values is not supported";
            return false;
        }
        auto value = ParseData(v, why);
        if (!value) return false;
        // Tested only after the data has parsed, so a malformed value outside a key is reported
        // for its data.
        if (!current_) {
            *why = "value outside a key";
            return false;
        }
        // A name that appears again in the same key, even under a repeated header, replaces the
        // earlier value, so the last one wins.
        current_->values[FoldCase(name)] = std::move(*value);
        return true;
    }

    void Problem(const Line& line, const std::string& why) {
        if (problems_) problems_->push_back(source_ + " line " + std::to_string(line.number) + ": " + why + "; line skipped");
    }

    std::shared_ptr<RegistryTree> tree_;
    // Null until a valid header is read and again after a bad one. It points into tree_, and stays
    // valid as keys are added because each subkey is its own heap object.
    RegistryKey* current_ = nullptr;
    const std::string& source_;
    std::vector<std::string>* problems_;
};

}  // namespace

std::string FoldCase(std::string_view name) {
    // ASCII only, whatever the C locale says, as registry names compare.
    std::string folded(name);
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return folded;
}

const RegistryKey* RegistryKey::Find(std::string_view name) const {
    auto it = subkeys.find(FoldCase(name));
    return it == subkeys.end() ? nullptr : it->second.get();
}

RegistryKey& RegistryKey::FindOrAdd(std::string_view name) {
    // Indexing the map creates an empty slot for a new name, which the next line fills, so no null
    // key is left behind for Find to return.
    std::unique_ptr<RegistryKey>& slot = subkeys[FoldCase(name)];
    if (!slot) slot = std::make_unique<RegistryKey>();
    return *slot;
}

std::shared_ptr<RegistryTree> ParseRegistry(std::string_view text, const std::string& source,
                                            std::vector<std::string>* problems) {
    return Parser(source, problems).Parse(text);
}

}  // namespace platform::core
