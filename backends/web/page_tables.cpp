/*
 * Builds the page's key tables as one JSON object by appending text in a fixed order. Every string
 * taken from the tables goes through the same escaping, so quotes and backslashes in key names
 * cannot break the syntax.
 */
#include "backends/web/page_tables.h"

#include <cstdio>

#include "backends/web/web_keys.h"
#include "screen/key_legend.h"

namespace kelvane {

std::string JsonString(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative and
      // pass for a control character. Such bytes are copied unchanged.
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\u%04x", static_cast<unsigned>(c));
      out += buffer;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string PageTablesJson() {
  auto key = [](char c) { return JsonString(std::string(1, c)); };
  std::string json = "{\"commands\":[";
  bool first = true;
  for (const CommandKeys& c : CommandKeyTable()) {
    // The comma goes before each entry but the first, since JSON allows none after the last;
    // `first` is set again for each list.
    if (!first) json += ",";
    first = false;
    json += "{\"command\":" + key(c.command) + ",\"meaning\":" + JsonString(c.meaning) +
            ",\"rudder\":" + (c.rudder ? "true" : "false") + ",\"solo\":" + key(c.solo) +
            ",\"soloAlt\":" + key(c.soloAlt) + ",\"left\":" + key(c.left) +
            ",\"leftAlt\":" + key(c.leftAlt) + ",\"right\":" + key(c.right) +
            ",\"rightAlt\":" + key(c.rightAlt) + "}";
  }
  json += "],\"special\":[";
  first = true;
  for (const SpecialKey& s : SpecialKeyTable()) {
    if (!first) json += ",";
    first = false;
    json += "{\"key\":" + JsonString(s.key) + ",\"meaning\":" + JsonString(s.meaning) + "}";
  }
  json += "],\"namedKeys\":[";
  first = true;
  for (const std::string& name : BrowserKeyNames()) {
    if (!first) json += ",";
    first = false;
    json += JsonString(name);
  }
  // Display names of the keys that are not shown as themselves ("Space", "` (grave)").
  json += "],\"names\":{";
  first = true;
  // The printable ASCII characters, from the blank (32) to the tilde (126).
  for (int c = 32; c < 127; ++c) {
    const std::string name = KeyName(static_cast<char>(c));
    if (name == std::string(1, static_cast<char>(c))) continue;
    if (!first) json += ",";
    first = false;
    json += JsonString(std::string(1, static_cast<char>(c))) + ":" + JsonString(name);
  }
  return json + "}}";
}

}  // namespace kelvane
