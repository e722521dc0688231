// The trace's lines read by simdjson (the chart program).
#include <simdjson.h>

#include "chart/trace_json.h"

// ParseJsonObject lets simdjson read past the line's end, so the padding callers provide must
// cover what the library needs.
static_assert(kelvane::chart::kJsonPadding >= simdjson::SIMDJSON_PADDING);

namespace kelvane::chart {

namespace {

JsonValue ValueOf(simdjson::dom::element e) {
  JsonValue v;
  switch (e.type()) {
    case simdjson::dom::element_type::NULL_VALUE:
      v.kind = JsonValue::Kind::kNull;
      break;
    case simdjson::dom::element_type::INT64:
    case simdjson::dom::element_type::UINT64:
    case simdjson::dom::element_type::DOUBLE:
      v.kind = JsonValue::Kind::kNumber;
      v.number = double(e);
      break;
    case simdjson::dom::element_type::STRING:
      v.kind = JsonValue::Kind::kString;
      v.text = std::string(std::string_view(e));
      break;
    case simdjson::dom::element_type::ARRAY:
      v.kind = JsonValue::Kind::kArray;
      for (const simdjson::dom::element item : simdjson::dom::array(e)) {
        v.items.push_back(ValueOf(item));
      }
      break;
    // Booleans and nested objects stay kOther, which the trace reader refuses wherever it wants a
    // number.
    default:
      break;
  }
  return v;
}

}  // namespace

std::string ParseJsonObject(std::string_view line, JsonObject& out) {
  // Kept per thread to reuse its buffers; elements point into it until the next parse, so ValueOf
  // copies the strings out.
  static thread_local simdjson::dom::parser parser;
  simdjson::dom::element root;
  // With false the line is parsed in place, not copied to a padded buffer.
  if (const auto error = parser.parse(line.data(), line.size(), false).get(root)) {
    return std::string(kNotJson) + simdjson::error_message(error);
  }
  simdjson::dom::object object;
  // This text lacks kNotJson, so even an unended last line is refused, not taken as cut.
  if (root.get_object().get(object) != simdjson::SUCCESS) return "not a JSON object";
  out.members.clear();
  for (const auto field : object) {
    out.members.emplace_back(std::string(field.key), ValueOf(field.value));
  }
  return "";
}

}  // namespace kelvane::chart
