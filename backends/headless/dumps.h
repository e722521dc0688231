// What a run leaves behind when it ends: the screen as a picture, the text grid as text, the
// sound as a WAV file. Each returns false when its file cannot be written.
#pragma once

#include <string>

namespace kelvane {

class VirtualPC;

bool WriteScreenshot(const VirtualPC& pc, const std::string& path);  // 640x200 RGB PNG
bool WriteTextDump(const VirtualPC& pc,
                   const std::string& path);              // 25 rows, trailing blanks trimmed
bool WriteSound(VirtualPC& pc, const std::string& path);  // WAV, 44.1 kHz mono

// The 25 text rows, trailing blanks trimmed, each ended by "\n".
std::string TextDump(const VirtualPC& pc);

}  // namespace kelvane
