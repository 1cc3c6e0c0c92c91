/*
 * Compiles a JSON description into a document file: read, parse, build, encode, write. The output
 * is written only after encoding has succeeded, so a faulty description leaves an existing output
 * file as it was. A failure is printed to stderr and gives 1.
 */
#include <iostream>
#include <string>
#include <system_error>

#include <nlohmann/json.hpp>

#include "Commands.h"
#include "Description.h"
#include "JsonNode.h"
#include "docwriter/FileIo.h"

namespace zel {

namespace {

// nlohmann's messages start with an internal tag such as
// "[json.exception.parse_error.101] "; the reader of ours needs none of it.
std::string WithoutExceptionTag(const std::string& message) {
    if (message.rfind("[json.exception.", 0) != 0) return message;
    std::size_t end = message.find("] ");
    return end == std::string::npos ? message : message.substr(end + 2);
}

nlohmann::json ParseJson(const std::vector<std::uint8_t>& text) {
    return nlohmann::json::parse(text.begin(), text.end());
}

}  // namespace

int Pack(const std::filesystem::path& description, const std::filesystem::path& out) {
    const std::string where = "zel: " + description.string() + ": ";
    try {
        // The description's own folder is the base for the files it names, so the result does not
        // depend on the current folder.
        std::vector<std::uint8_t> bytes =
            BuildFromDescription(ParseJson(docwriter::ReadFile(description)), description.parent_path()).Encode();
        docwriter::WriteFile(out, bytes);
        return 0;
    } catch (const nlohmann::json::parse_error& e) {
        // The specific handlers must stand before the one for std::exception, which would catch
        // them all.
        std::cerr << where << "invalid JSON: " << WithoutExceptionTag(e.what()) << "\n";
    } catch (const DescriptionError& e) {
        std::cerr << where << e.what() << "\n";
    } catch (const std::system_error& e) {
        // This error may concern the output or another file, so the description's path is not put
        // before it.
        std::cerr << "zel: " << e.what() << "\n";
    } catch (const std::exception& e) {
        std::cerr << where << e.what() << "\n";
    }
    return 1;
}

}  // namespace zel
