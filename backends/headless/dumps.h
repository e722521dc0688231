// What a run leaves behind when it ends: the screen as a picture, the text grid as text, the
// sound as a WAV file.
#pragma once

#include <optional>
#include <string>

namespace kelvane {

class VirtualPC;

// Nothing when a file was written, else the line that says why it was not.
using DumpFailure = std::optional<std::string>;

DumpFailure WriteScreenshot(const VirtualPC& pc, const std::string& path);  // 640x200 RGB PNG
DumpFailure WriteTextDump(const VirtualPC& pc,
                          const std::string& path);  // 25 rows, trailing blanks trimmed
// WAV, 44.1 kHz mono; a sound too long for one WAV file is refused before a file is made.
DumpFailure WriteSound(VirtualPC& pc, const std::string& path);

// The 25 text rows, trailing blanks trimmed, each ended by "\n".
std::string TextDump(const VirtualPC& pc);

// The line that says a file of the run could not be written: "cannot write PATH", and why
// where that is plain (": it is a directory").
std::string CannotWrite(const std::string& path);

}  // namespace kelvane
