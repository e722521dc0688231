// The page's files as the server serves them: which file a request's path names (never one
// outside the page's folder), its content type, how long a browser may keep it, and its
// precompressed copy where the browser takes gzip.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kelvane::server {

enum class Found : unsigned char {
  kFile,      // a regular file under the root
  kBadPath,   // a path no file of the page has: "..", a dot file, a control or odd character
  kNotFound,  // a good path, but no such file
};

struct PageFile {
  Found found = Found::kNotFound;
  std::filesystem::path path;  // the file, for kFile
  std::string name;            // its name, which gives its type and caching ("index.html")
};

// The file that `target` (a request's target, "/page.js?v=2") names under `root`: "/" names
// index.html; every part of the path, after percent-decoding, is letters, digits, '.', '_' and
// '-' and does not begin with '.'; the file, its links followed, lies under the root.
PageFile FileOfTarget(const std::filesystem::path& root, std::string_view target);

// "text/html; charset=utf-8", "application/wasm"... by the name's extension.
std::string_view ContentTypeOf(std::string_view name);

// The files the service worker must see change when a new build is served (the page, the
// service worker itself and the manifest) are never kept without asking; the build's other
// files carry no hash in their names, so a browser may keep them only while the server says
// they are the same (an ETag, answered with 304).
std::string_view CacheControlOf(std::string_view name);

// True when an Accept-Encoding header takes gzip (and not with q=0).
bool AcceptsGzip(std::string_view acceptEncoding);

// A strong ETag of a file's size and time of change.
std::string EtagOf(std::uintmax_t size, std::filesystem::file_time_type changed, bool gzipped);

}  // namespace kelvane::server
