// The files a run writes for the user, opened before the game starts: an output that cannot
// be made is a bad command line, found before any question is asked and before a window opens.
// Each is written as host/output_file.h says: a plain file is put in place only when it is
// whole, so a run that fails at its start, or an output that cannot be written whole, leaves
// the old file as it was.
#pragma once

#include <memory>
#include <string>

#include "app/command_line.h"
#include "host/output_file.h"

namespace kelvane {

struct RunOutputs {
  std::unique_ptr<OutputFile> trace;
  std::unique_ptr<OutputFile> screenshot;
  std::unique_ptr<OutputFile> textDump;
  std::unique_ptr<OutputFile> guideDump;
  std::unique_ptr<OutputFile> wav;
  std::unique_ptr<OutputFile> record;  // written as the game goes
};

// Opens every output of `cl`, and sees that the chart of each match can be made where it is
// to go (the chart program writes it as each match ends, whole or not at all). Throws
// CommandLineError, naming the option, the file and why, when one cannot be made; none is left made
// then.
RunOutputs OpenOutputs(const CommandLine& cl);

// Sees that the chart `path` can be made (for a chart drawn at once). Throws as OpenOutputs.
void CheckChartOutput(const std::string& path);

}  // namespace kelvane
