// What a run leaves behind when it ends: the screen as a picture, the text grid as text, the
// sound as a WAV file.
#pragma once

#include <optional>
#include <string>

namespace kelvane {

class OutputFile;
class VirtualPC;

// Nothing when a file was written, else the line that says why it was not.
using DumpFailure = std::optional<std::string>;

// Each writes its dump to `out` and puts it in place (OutputFile::Commit); a dump that cannot
// be written whole leaves the old file as it was.
DumpFailure WriteScreenshot(const VirtualPC& pc, OutputFile& out);  // 640x200 RGB PNG
DumpFailure WriteTextDump(const VirtualPC& pc,
                          OutputFile& out);  // 25 rows, trailing blanks trimmed
// WAV, 44.1 kHz mono; a sound too long for one WAV file is refused before anything is written.
DumpFailure WriteSound(VirtualPC& pc, OutputFile& out);

// The 25 text rows, trailing blanks trimmed, each ended by "\n".
std::string TextDump(const VirtualPC& pc);

}  // namespace kelvane
