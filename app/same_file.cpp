#include "app/same_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <utility>

#include "host/output_file.h"

namespace kelvane {

namespace {

namespace fs = std::filesystem;

// What a path stands for, as far as writing it can reach another file.
struct Identity {
  bool counts = false;  // a plain file, or a path not yet made in a folder that exists
  std::optional<std::pair<dev_t, ino_t>> inode;  // the file, where it exists
  fs::path folder;                               // its folder, every link resolved
  std::string name;                              // its name in that folder
};

Identity IdentityOf(const std::string& path) {
  Identity id;
  const fs::path spelled(path);
  id.name = spelled.filename().string();
  if (id.name.empty() || id.name == "." || id.name == "..") return id;
  struct stat st {};
  if (stat(path.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) return id;
    id.inode = std::make_pair(st.st_dev, st.st_ino);
  } else if (errno != ENOENT) {
    return id;  // it cannot be written either
  }
  std::error_code error;
  const fs::path parent = spelled.has_parent_path() ? spelled.parent_path() : fs::path(".");
  id.folder = fs::canonical(parent, error);
  if (error) return id;  // no folder to make it in
  id.counts = true;
  return id;
}

bool Same(const Identity& a, const Identity& b) {
  if (a.inode || b.inode) return a.inode == b.inode;
  return a.folder == b.folder && a.name == b.name;
}

// Whether `other` is one of the later files of the numbered `chart`: in its folder, named
// STEM-N.ext for a whole number N of 2 or more, as the chart of the N-th match is named.
bool AmongNumbered(const NamedFile& chart, const Identity& chartId, const Identity& other) {
  if (other.folder != chartId.folder) return false;
  const fs::path p(chart.path);
  const std::string head = p.stem().string() + "-";
  const std::string tail = p.extension().string();
  const std::string& name = other.name;
  if (name.size() <= head.size() + tail.size() || name.compare(0, head.size(), head) != 0 ||
      name.compare(name.size() - tail.size(), tail.size(), tail) != 0) {
    return false;
  }
  const std::string number = name.substr(head.size(), name.size() - head.size() - tail.size());
  if (number[0] < '1' || number[0] > '9' || number == "1") return false;
  for (const char c : number) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

std::string Named(const NamedFile& file) {
  return file.option + " \"" + file.path + "\"";
}

// The NAME.part that the output `file` is written as: beside the file its links name.
std::string PartPath(const NamedFile& file, const Identity& id) {
  std::error_code error;
  fs::path real = id.inode ? fs::canonical(file.path, error) : id.folder / id.name;
  if (error) real = id.folder / id.name;
  return PartPathOf(real.string());
}

// A file that an output may not write over: an input, an output, or the NAME.part of an output.
struct Seen {
  const NamedFile* file;
  Identity id;
  bool input = false;
  bool part = false;
};

}  // namespace

std::optional<std::string> OverwrittenFile(const std::vector<NamedFile>& outputs,
                                           const std::vector<NamedFile>& inputs) {
  std::vector<Seen> seen;
  for (const NamedFile& input : inputs) seen.push_back(Seen{&input, IdentityOf(input.path), true});
  for (const NamedFile& output : outputs) {
    const Identity id = IdentityOf(output.path);
    if (!id.counts) continue;
    const std::string partPath = output.asPart ? PartPath(output, id) : "";
    const Identity part = output.asPart ? IdentityOf(partPath) : Identity{};
    for (const Seen& other : seen) {
      if (!other.id.counts) continue;
      const std::string what = other.input ? "an input" : "another output";
      if (other.part) {
        if (Same(id, other.id)) {
          return Named(output) + " is the file that " + Named(*other.file) +
                 " is written as until it is whole: an output would overwrite another output";
        }
        continue;
      }
      if (Same(id, other.id)) {
        return Named(output) + " is the same file as " + Named(*other.file) +
               ": an output would overwrite " + what;
      }
      if (part.counts && Same(part, other.id)) {
        return Named(output) + " is written as " + partPath + " until it is whole, the file of " +
               Named(*other.file) + ": an output would overwrite " + what;
      }
      const NamedFile* file = other.file;
      const bool numbered = (output.numbered && AmongNumbered(output, id, other.id)) ||
                            (file->numbered && AmongNumbered(*file, other.id, id));
      if (numbered) {
        const NamedFile& chart = output.numbered ? output : *file;
        const NamedFile& plain = output.numbered ? *file : output;
        return Named(plain) + " is the file of a later match's chart of " + Named(chart) +
               ": an output would overwrite " + what;
      }
    }
    seen.push_back(Seen{&output, id});
    if (output.asPart) seen.push_back(Seen{&output, part, false, true});
  }
  return std::nullopt;
}

}  // namespace kelvane
