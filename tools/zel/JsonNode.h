// Typed access to a parsed JSON description. Every failure names the JSON
// path of the offending value, such as "settings.width: expected an
// integer", so that a description can be mended without guessing.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace zel {

class DescriptionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class JsonNode {
public:
    JsonNode(const nlohmann::json& value, std::string path);

    const std::string& Path() const { return path_; }
    [[noreturn]] void Fail(std::string_view message) const;

    bool IsNull() const { return value_.is_null(); }
    bool IsArray() const { return value_.is_array(); }
    bool IsString() const { return value_.is_string(); }
    bool Has(std::string_view key) const { return value_.contains(key); }

    // Fails unless this is an object whose keys are all in allowed.
    void ExpectObject(std::initializer_list<std::string_view> allowed) const;
    JsonNode Child(std::string_view key) const;
    // The elements of an array; fails for anything else.
    std::vector<JsonNode> Elements() const;

    std::int64_t Integer(std::int64_t min, std::int64_t max) const;
    bool Boolean() const;
    // Any number, as a 32-bit float holds it.
    float Float() const;
    // Any JSON number, as a double.
    double Number() const;
    std::string String() const;
    // Pairs of hex digits; spaces between bytes are allowed.
    std::vector<std::uint8_t> Hex() const;

    template <class T>
    T IntegerOr(std::string_view key, T fallback) const {
        if (!Has(key)) return fallback;
        return static_cast<T>(Child(key).Integer(std::numeric_limits<T>::min(),
                                                 std::numeric_limits<T>::max()));
    }
    bool BooleanOr(std::string_view key, bool fallback) const;
    std::string StringOr(std::string_view key, std::string fallback) const;

private:
    const nlohmann::json& value_;
    std::string path_;
};

}  // namespace zel
