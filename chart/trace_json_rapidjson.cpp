// The trace's lines read by RapidJSON (the page: no simdjson for WebAssembly).
#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include "chart/trace_json.h"

namespace kelvane::chart {

namespace {

JsonValue ValueOf(const rapidjson::Value& e) {
  JsonValue v;
  if (e.IsNull()) {
    v.kind = JsonValue::Kind::kNull;
  } else if (e.IsNumber()) {
    v.kind = JsonValue::Kind::kNumber;
    v.number = e.GetDouble();
  } else if (e.IsString()) {
    v.kind = JsonValue::Kind::kString;
    v.text.assign(e.GetString(), e.GetStringLength());
  } else if (e.IsArray()) {
    v.kind = JsonValue::Kind::kArray;
    for (rapidjson::SizeType i = 0; i < e.Size(); ++i) v.items.push_back(ValueOf(e[i]));
  }
  return v;
}

}  // namespace

std::string ParseJsonObject(std::string_view line, JsonObject& out) {
  rapidjson::Document document;
  // Numbers rounded exactly, and the UTF-8 checked, as simdjson reads them.
  constexpr unsigned kFlags =
      rapidjson::kParseFullPrecisionFlag | rapidjson::kParseValidateEncodingFlag;
  document.Parse<kFlags>(line.data(), line.size());
  if (document.HasParseError()) {
    return std::string(kNotJson) + rapidjson::GetParseError_En(document.GetParseError());
  }
  if (!document.IsObject()) return "not a JSON object";
  out.members.clear();
  // By count: the library's member iterators are ambiguous to compare in C++20.
  const auto first = document.MemberBegin();
  for (rapidjson::SizeType i = 0; i < document.MemberCount(); ++i) {
    const auto& member = first[i];
    out.members.emplace_back(std::string(member.name.GetString(), member.name.GetStringLength()),
                             ValueOf(member.value));
  }
  return "";
}

}  // namespace kelvane::chart
