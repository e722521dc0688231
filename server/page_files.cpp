/*
 * Turns a request's target into a file on disk and works out the header values that go with it.
 * FileOfTarget cuts off the query, decodes the path once, checks the decoded text part by part,
 * and only then asks the file system, where links are resolved and the real paths compared. The
 * name it hands back is the form that ContentTypeOf and CacheControlOf expect: a last part without
 * folders. Nothing is remembered between calls, so a changed file or link counts from the next
 * request on.
 */
#include "server/page_files.h"

#include <array>
#include <cstdio>
#include <system_error>

namespace kelvane::server {

namespace fs = std::filesystem;

namespace {

// Gives 0 to 15, or -1 for a character that is no hex digit, which DecodedPath takes as a bad
// encoding.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Plain ASCII ranges, so the locale has no say. '%' is not among them: "%252e" decodes once to
// "%2e" and is then refused here, not decoded again.
bool NameCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
         c == '_' || c == '-';
}

// The path part of a target, percent-decoded; nothing for a bad encoding.
std::optional<std::string> DecodedPath(std::string_view target) {
  // The cut comes before the decoding, so an encoded "%3F" stays in the path and does not begin a
  // query. With neither mark, end is npos and substr takes the whole target.
  const std::size_t end = target.find_first_of("?#");
  const std::string_view path = target.substr(0, end);
  std::string decoded;
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (path[i] != '%') {
      decoded.push_back(path[i]);
      continue;
    }
    // Both digits must be there: in "/a%2" the '%' is at 2 and 2 + 2 reaches the size of 4, so it
    // is refused. In "/%41" the digits give 4 * 16 + 1 = 65, an 'A'.
    if (i + 2 >= path.size()) return std::nullopt;
    const int high = HexValue(path[i + 1]);
    const int low = HexValue(path[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    decoded.push_back(static_cast<char>(high * 16 + low));
    i += 2;
  }
  return decoded;
}

// Compares whole path parts, not text, so "/srv/page2/x" is not within "/srv/page". The root
// itself does not count as within. Both paths must be canonical already, or a ".." or a link would
// make the comparison meaningless.
bool Within(const fs::path& root, const fs::path& file) {
  auto r = root.begin();
  auto f = file.begin();
  for (; r != root.end(); ++r, ++f) {
    if (f == file.end() || *r != *f) return false;
  }
  return f != file.end();
}

}  // namespace

PageFile FileOfTarget(const fs::path& root, std::string_view target) {
  PageFile answer;
  answer.found = Found::kBadPath;
  if (target.empty() || target.front() != '/') return answer;
  const std::optional<std::string> path = DecodedPath(target);
  if (!path) return answer;
  // The first character is a literal '/', checked before decoding, so substr(1) has something to
  // drop.
  std::string relative = path->substr(1);
  if (relative.empty()) relative = "index.html";
  // Every part a plain name: no "..", no ".", no dot file, no empty part, no backslash or NUL.
  std::size_t start = 0;
  for (;;) {
    const std::size_t slash = relative.find('/', start);
    const std::string_view part = std::string_view(relative).substr(
        start, slash == std::string::npos ? slash : slash - start);
    // An empty part covers "//" and also a trailing slash: "/js/" ends in an empty part and is a
    // bad path.
    if (part.empty() || part.front() == '.') return answer;
    for (char c : part) {
      if (!NameCharacter(c)) return answer;
    }
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  // From here on the path is well formed, so whatever fails is reported as not found: a missing
  // root, a missing file, a link leading out or a folder.
  answer.found = Found::kNotFound;
  std::error_code ec;
  const fs::path realRoot = fs::canonical(root, ec);
  if (ec) return answer;
  const fs::path file = fs::canonical(realRoot / relative, ec);
  // A link that leads out of the folder names nothing of the page.
  if (ec || !Within(realRoot, file) || !fs::is_regular_file(file, ec)) return answer;
  answer.found = Found::kFile;
  answer.path = file;
  // The name comes from the request, not from the resolved file, so a link is typed and cached by
  // the name it was asked for. Without a slash, rfind gives npos, and npos + 1 wraps to 0, which
  // keeps the whole name.
  answer.name = relative.substr(relative.rfind('/') + 1);
  return answer;
}

std::string_view ContentTypeOf(std::string_view name) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 12> kTypes = {{
      {".html", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".wasm", "application/wasm"},
      {".json", "application/json"},
      {".webmanifest", "application/manifest+json"},
      {".png", "image/png"},
      {".svg", "image/svg+xml"},
      {".ico", "image/x-icon"},
      {".txt", "text/plain; charset=utf-8"},
      {".data", "application/octet-stream"},
      {".keys", "text/plain; charset=utf-8"},
  }};
  // Must come before the table, where ".json" would give it the plain JSON type.
  if (name == "manifest.json") return "application/manifest+json";
  const std::size_t dot = name.rfind('.');
  if (dot != std::string_view::npos) {
    // The last dot decides and case counts: "page.min.js" is looked up as ".js", while
    // "page.js.gz" is looked up as ".gz", finds no entry and falls to the general binary type.
    for (const auto& [extension, type] : kTypes) {
      if (name.substr(dot) == extension) return type;
    }
  }
  return "application/octet-stream";
}

// The size test guards the subtraction, which would wrap for a name under five characters.
std::string_view CacheControlOf(std::string_view name) {
  if (name == "index.html" || name == "service_worker.js" || name == "manifest.json" ||
      (name.size() >= 5 && name.substr(name.size() - 5) == ".html")) {
    return "no-cache";
  }
  return "public, max-age=0, must-revalidate";
}

// Goes through the header item by item, and the first one that names gzip or x-gzip decides. An
// empty header names neither and gives false.
bool AcceptsGzip(std::string_view acceptEncoding) {
  const std::string_view header = acceptEncoding;
  std::size_t start = 0;
  while (start <= header.size()) {
    const std::size_t comma = header.find(',', start);
    std::string_view item =
        header.substr(start, comma == std::string_view::npos ? comma : comma - start);
    // Without a further comma, start goes past the end and the loop stops: in "br, gzip", 8
    // characters long, it goes from 0 to 3 to 9.
    start = comma == std::string_view::npos ? header.size() + 1 : comma + 1;
    while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
    const std::size_t semi = item.find(';');
    std::string_view coding = item.substr(0, semi);
    while (!coding.empty() && coding.back() == ' ') coding.remove_suffix(1);
    if (coding != "gzip" && coding != "x-gzip") continue;
    if (semi == std::string_view::npos) return true;
    std::string_view q = item.substr(semi + 1);
    while (!q.empty() && q.front() == ' ') q.remove_prefix(1);
    // "q=0", "q=0.0", "q=0.000": refused.
    if (q.substr(0, 2) == "q=") {
      q.remove_prefix(2);
      // Zero holds while nothing but '0' and '.' follows a leading '0'. "q=0.5" loses it at the
      // '5', so gzip is taken.
      bool zero = !q.empty() && q.front() == '0';
      for (std::size_t i = 1; zero && i < q.size(); ++i) zero = q[i] == '0' || q[i] == '.';
      if (zero) return false;
    }
    return true;
  }
  return false;
}

// Size and time are written in hex, so 4096 bytes begin the tag with 1000. The "-gz" keeps the
// compressed copy's tag apart from the plain file's, as a strong tag must differ when the bytes
// do.
std::string EtagOf(std::uintmax_t size, fs::file_time_type changed, bool gzipped) {
  char text[64];
  std::snprintf(text, sizeof text, "\"%jx-%llx%s\"", size,
                static_cast<unsigned long long>(changed.time_since_epoch().count()),
                gzipped ? "-gz" : "");
  return text;
}

}  // namespace kelvane::server
