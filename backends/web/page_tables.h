// What the page around the game shows and offers, taken from the game's own tables: the key
// maps, the special keys, the named keys the game takes, and the names of its screens.
#pragma once

#include <string>

#include "screen/platform/backend.h"

namespace kelvane {

// One JSON object: {"commands":[...], "special":[...], "namedKeys":[...], "names":{...}}, the
// commands in key-map order with their keys in every map, and display names of keys.
std::string PageTablesJson();

// A short name of a screen or question for the page's status ("title", "seed question"...).
std::string ShowingName(Showing screen);

// A string as a JSON string literal.
std::string JsonString(const std::string& text);

}  // namespace kelvane
