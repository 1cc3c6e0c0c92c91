/*
 * Adds folders spelled out item by item in hex to a container that may already hold others.
 * AddRawFolder creates a folder and AddItems fills it. A subfolder is an item list of its own, so
 * AddItem and AddSubFolder lead back to AddItems for any depth of nesting.
 */
#include "RawFolders.h"

#include <string>

namespace zel {

namespace {

// Container::AddFolder refuses numbers from here on.
constexpr std::int64_t kMaxFolderNumber = (1 << 20) - 1;

// Declared ahead because AddSubFolder and AddItems call each other through AddItem.
void AddItems(const JsonNode& items, docwriter::ItemList& list);

docwriter::Item& AddSubFolder(const JsonNode& node, docwriter::ItemList& list) {
    node.ExpectObject({"key", "items"});
    docwriter::Item& folder = node.Has("key") ? list.SubFolder(node.Child("key").Hex())
                                              : list.SubFolder();
    if (node.Has("items")) AddItems(node.Child("items"), folder);
    return folder;
}

docwriter::Item& AddItem(const JsonNode& node, docwriter::ItemList& list) {
    node.ExpectObject({"data", "value", "raw", "subfolder", "header"});
    // Each Has counts as 0 or 1, so the sum is the number of kinds named. An item with both "data"
    // and "raw" gives 2, an empty one 0, and both are refused.
    int kinds = node.Has("data") + node.Has("value") + node.Has("raw") + node.Has("subfolder");
    if (kinds != 1)
        node.Fail("expected exactly one of \"data\", \"value\", \"raw\", \"subfolder\"");
    if (node.Has("data")) return list.Data(node.Child("data").Hex());
    if (node.Has("value")) return list.Value(node.Child("value").Hex());
    if (node.Has("raw")) return list.Raw(node.Child("raw").Hex());
    return AddSubFolder(node.Child("subfolder"), list);
}

void AddItems(const JsonNode& items, docwriter::ItemList& list) {
    for (const JsonNode& element : items.Elements()) {
        docwriter::Item& item = AddItem(element, list);
        if (element.Has("header")) {
            if (element.Has("raw")) element.Child("header").Fail("raw bytes have no header");
            // The fallback 0 is never used here, as the key is present. The call limits the header
            // to an unsigned 32-bit number.
            item.OverrideHeader(element.IntegerOr<std::uint32_t>("header", 0));
        }
    }
}

void AddRawFolder(const JsonNode& node, docwriter::Container& container) {
    node.ExpectObject({"number", "key", "size", "items"});
    if (!node.Has("number")) node.Child("number").Fail("missing");
    JsonNode numberNode = node.Child("number");
    auto number = static_cast<std::uint32_t>(numberNode.Integer(0, kMaxFolderNumber));
    // Folders are added one at a time, so this finds clashes with the document's own folders and
    // with earlier entries of the same array.
    if (container.FindFolder(number))
        numberNode.Fail("folder " + std::to_string(number) + " is already in the document");
    docwriter::Folder& folder = container.AddFolder(number);
    if (node.Has("key")) folder.OverrideKey(node.Child("key").Hex());
    if (node.Has("size")) folder.OverrideSize(node.IntegerOr<std::uint32_t>("size", 0));
    // A folder without "items" is still added and stays empty.
    if (node.Has("items")) AddItems(node.Child("items"), folder);
}

}  // namespace

void AddRawFolders(const JsonNode& folders, docwriter::Container& container) {
    for (const JsonNode& folder : folders.Elements()) AddRawFolder(folder, container);
}

}  // namespace zel
