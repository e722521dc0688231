// Where the font and picture files are: the folder given by --data or KELVANE_DATA, else the
// first of the program's own folder, ../share/kelvane next to it, and the install's own data
// folder that holds them. A program in its build folder finds the source's data through links
// beside it, so no path of the build machine is built into the program.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kelvane {

// The files the game reads.
inline const std::vector<std::string> kDataFiles = {"ASCS11.GRP", "PAGE1.HVN", "PAGE3.HVN"};

// What the search starts from.
struct DataSearch {
  std::optional<std::string> given;        // --data DIR
  std::optional<std::string> environment;  // KELVANE_DATA, when set and not empty
  std::string program;                     // the running program's path; empty when unknown
  std::string installed;                   // the install's data folder, PREFIX/share/kelvane
};

struct DataLocation {
  std::string dir;       // the folder to read from
  bool found = false;    // every data file is there
  std::string lookedIn;  // where the search looked, for a message when the files are missing
};

// The folder --data or KELVANE_DATA names is taken as it stands; otherwise the first folder
// that holds every data file, or the last one looked at when none does.
DataLocation FindDataDir(const DataSearch& search);

// The search of this process: its --data, its environment and its own path.
DataLocation FindDataDir(const std::optional<std::string>& given);

// The first data file in `data` that the game could not read, said as the game says it
// ("ASCS11.GRP: file not found"); nothing when each is a plain file that can be read. A run
// looks before it starts, so that a game that would fail at its start is not begun.
std::optional<std::string> UnreadableDataFile(const DataLocation& data);

}  // namespace kelvane
