// What the page around the game shows and offers, taken from the game's own tables: the key
// maps, the special keys, and the named keys the game takes.
#pragma once

#include <string>

namespace kelvane {

// One JSON object: {"commands":[...], "special":[...], "namedKeys":[...], "names":{...}}, the
// commands in key-map order with their keys in every map, and display names of keys.
std::string PageTablesJson();

// A string as a JSON string literal.
std::string JsonString(const std::string& text);

}  // namespace kelvane
