// Whether files named on the command line are one file: an output must never overwrite an
// input of the run, nor another output.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kelvane {

// A file as the command line names it.
struct NamedFile {
  std::string option;  // "--record"
  std::string path;
  // Also stands for the files NAME-2.ext, NAME-3.ext... beside it (the chart of each later
  // match of a run).
  bool numbered = false;
  // Written as NAME.part until it is whole (host/output_file.h): that file counts as the
  // output's too.
  bool asPart = false;
};

// One line naming the first output that is the same file as an earlier output or an input, or
// nothing; an output's NAME.part counts as its file. Files are compared as themselves (a device and
// an inode where the file exists, its real folder and its name where it is still to be made), so
// two spellings, a link or a hard link of one file are one file. Only plain files and paths not yet
// made count: a device such as /dev/null may stand for several outputs.
std::optional<std::string> OverwrittenFile(const std::vector<NamedFile>& outputs,
                                           const std::vector<NamedFile>& inputs);

}  // namespace kelvane
