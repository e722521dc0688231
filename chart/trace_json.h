// One line of a trace as a JSON library read it: the reader of the trace checks and takes its
// values from here, whichever library read it (simdjson natively, RapidJSON in the page).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kelvane::chart {

struct JsonValue {
  enum class Kind { kNull, kNumber, kString, kArray, kOther };
  Kind kind = Kind::kOther;
  double number = 0;
  std::string text;
  std::vector<JsonValue> items;
};

// The members of a JSON object, in their order.
struct JsonObject {
  std::vector<std::pair<std::string, JsonValue>> members;
  // The first member named `key`, or null.
  const JsonValue* Find(std::string_view key) const {
    for (const auto& [name, value] : members) {
      if (name == key) return &value;
    }
    return nullptr;
  }
};

// The bytes past a line's end that a parser may read (they are there, and need not be set).
constexpr std::size_t kJsonPadding = 64;

// How the refusal of a line that is no JSON at all begins.
constexpr std::string_view kNotJson = "not JSON: ";

// Reads `line` into `out`; "" when it is one JSON object, else what it is (kNotJson and what
// the library found, or "not a JSON object").
std::string ParseJsonObject(std::string_view line, JsonObject& out);

}  // namespace kelvane::chart
