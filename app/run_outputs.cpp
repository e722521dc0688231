#include "app/run_outputs.h"

#include "host/printable_text.h"

namespace kelvane {

namespace {

// What `make` makes of the output `option`; an output that cannot be made is a bad command
// line.
template <typename Make>
auto Made(const char* option, const Make& make) {
  try {
    return make();
  } catch (const OutputError& error) {
    throw CommandLineError(PrintableText(std::string(option) + ": " + error.what()));
  }
}

std::unique_ptr<OutputFile> Opened(const char* option, const std::optional<std::string>& path) {
  if (!path) return nullptr;
  return Made(option, [&] { return std::make_unique<OutputFile>(*path); });
}

}  // namespace

void CheckChartOutput(const std::string& path) {
  Made("--chart", [&] { OutputFile::Check(path); });
}

RunOutputs OpenOutputs(const CommandLine& cl) {
  RunOutputs outputs;
  // In the order of the end of a run; a failure leaves none of them made (each is discarded).
  outputs.trace = Opened("--trace", cl.tracePath);
  outputs.screenshot = Opened("--screenshot", cl.screenshotPath);
  outputs.textDump = Opened("--text-dump", cl.textDumpPath);
  outputs.wav = Opened("--wav", cl.wavPath);
  outputs.guideDump = Opened("--guide-dump", cl.guideDumpPath);
  outputs.record = Opened("--record", cl.recordPath);
  if (cl.chartPath) CheckChartOutput(*cl.chartPath);
  return outputs;
}

}  // namespace kelvane
