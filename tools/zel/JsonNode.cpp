/*
 * Implements a view of one JSON value together with its path. Child and Elements extend the path
 * on the way down, and the typed getters check kind and range, ending in Fail when a value does
 * not suit. A node keeps a reference and not a copy, so the parsed JSON must outlive the nodes
 * made from it.
 */
#include "JsonNode.h"

#include <algorithm>
#include <cctype>

namespace zel {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char can hold for non-ASCII text.
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

JsonNode::JsonNode(const nlohmann::json& value, std::string path)
    : value_(value), path_(std::move(path)) {}

void JsonNode::Fail(std::string_view message) const {
    throw DescriptionError((path_.empty() ? std::string("top level") : path_) + ": " +
                           std::string(message));
}

void JsonNode::ExpectObject(std::initializer_list<std::string_view> allowed) const {
    if (!value_.is_object()) Fail("expected an object");
    for (const auto& [key, value] : value_.items()) {
        if (std::find(allowed.begin(), allowed.end(), key) == allowed.end())
            Child(key).Fail("unknown key");
    }
}

JsonNode JsonNode::Child(std::string_view key) const {
    std::string path = path_.empty() ? std::string(key) : path_ + "." + std::string(key);
    // Stands in for an absent key, so that the caller gets a null node whose path can still be
    // named in an error. It is static because the returned node refers to it after this call has
    // ended.
    static const nlohmann::json kMissing;
    auto found = value_.find(key);
    return JsonNode(found == value_.end() ? kMissing : *found, std::move(path));
}

std::vector<JsonNode> JsonNode::Elements() const {
    if (!value_.is_array()) Fail("expected an array");
    std::vector<JsonNode> elements;
    for (std::size_t i = 0; i < value_.size(); ++i)
        elements.emplace_back(value_[i], path_ + "[" + std::to_string(i) + "]");
    return elements;
}

std::int64_t JsonNode::Integer(std::int64_t min, std::int64_t max) const {
    if (!value_.is_number_integer()) Fail("expected an integer");
    // Compared as unsigned before any conversion: 18446744073709551615 read as a signed 64-bit
    // integer could pass for -1. The cast of max requires that max is not negative.
    bool tooLarge = value_.is_number_unsigned() &&
                    value_.get<std::uint64_t>() > static_cast<std::uint64_t>(max);
    std::int64_t value = tooLarge ? max : value_.get<std::int64_t>();
    if (tooLarge || value < min || value > max)
        Fail(value_.dump() + " is out of range (" + std::to_string(min) + " to " +
             std::to_string(max) + ")");
    return value;
}

bool JsonNode::Boolean() const {
    if (!value_.is_boolean()) Fail("expected true or false");
    return value_.get<bool>();
}

float JsonNode::Float() const {
    if (!value_.is_number()) Fail("expected a number");
    return value_.get<float>();
}

double JsonNode::Number() const {
    if (!value_.is_number()) Fail("expected a number");
    return value_.get<double>();
}

std::string JsonNode::String() const {
    if (!value_.is_string()) Fail("expected a string");
    return value_.get<std::string>();
}

std::vector<std::uint8_t> JsonNode::Hex() const {
    if (!value_.is_string()) Fail("expected a string of hex digits");
    std::string text = value_.get<std::string>();
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        int high = HexDigit(text[i]);
        // A lone last digit gets -1 here and fails below. Spaces are skipped only before a pair,
        // so "0A ff" gives 10 and 255, while "0 A" is refused.
        int low = i + 1 < text.size() ? HexDigit(text[i + 1]) : -1;
        if (high < 0 || low < 0)
            Fail("expected pairs of hex digits, found \"" + text.substr(i, 2) + "\"");
        // The first digit is the upper half of the byte: "3f" gives 3 * 16 + 15 = 63.
        bytes.push_back(static_cast<std::uint8_t>(high << 4 | low));
        i += 2;
    }
    return bytes;
}

bool JsonNode::BooleanOr(std::string_view key, bool fallback) const {
    // Only an absent key gets the fallback. A key that is present and null fails as a wrong type.
    return Has(key) ? Child(key).Boolean() : fallback;
}

std::string JsonNode::StringOr(std::string_view key, std::string fallback) const {
    return Has(key) ? Child(key).String() : fallback;
}

}  // namespace zel
