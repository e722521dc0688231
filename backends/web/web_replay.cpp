/*
 * Turns the bytes of a recording into a replay or a message saying why not. The tests run from
 * size through single bytes to parsing, and the first that fails ends the check, so the parsers
 * see only printable text within the size limit. A separate function words the note for a
 * recording whose version differs from the running one.
 */
#include "backends/web/web_replay.h"

namespace kelvane {

namespace {

// "line L, column C" of the byte at `at`, counted from 1.
std::string PlaceOfByte(std::string_view text, std::size_t at) {
  int line = 1;
  std::size_t lineStart = 0;
  for (std::size_t i = 0; i < at; ++i) {
    if (text[i] == '\n') {
      ++line;
      lineStart = i + 1;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(at - lineStart + 1);
}

// The first byte that no recording holds: a recording is printable text in lines.
std::optional<std::size_t> FirstBinaryByte(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    // Tabs are refused too; line feed and carriage return are the only control characters let
    // through.
    if ((c < 32 && c != '\n' && c != '\r') || c > 126) return i;
  }
  return std::nullopt;
}

CheckedReplay Refused(std::string problem) {
  CheckedReplay checked;
  checked.problem = std::move(problem);
  return checked;
}

}  // namespace

CheckedReplay CheckPageReplay(std::string_view bytes) {
  if (bytes.size() > kMostReplayBytes) {
    return Refused("it is too big for a recording (more than " +
                   std::to_string(kMostReplayBytes / (1024 * 1024)) + " MB)");
  }
  if (const std::optional<std::size_t> at = FirstBinaryByte(bytes)) {
    // Unsigned, because a negative char would index outside `digits`. Byte 27 gives digits 1 and
    // 11, so "0x1B".
    const auto byte = static_cast<unsigned char>(bytes[*at]);
    const char* digits = "0123456789ABCDEF";
    const std::string hex = {'0', 'x', digits[byte / 16], digits[byte % 16]};
    return Refused("it is no recording but binary data (byte " + hex + " at " +
                   PlaceOfByte(bytes, *at) + ")");
  }
  if (bytes.find_first_not_of("\r\n") == std::string_view::npos) {
    return Refused("it is empty");
  }
  PageReplay replay;
  try {
    replay.keys = CheckRecording(bytes);
    replay.script = ParseKeyScript(bytes);
  } catch (const ReplayError& error) {
    return Refused(std::string("it is not of the form of a recording: ") + error.what());
  } catch (const KeyScriptError& error) {
    return Refused(std::string("it is not of the form of a recording: ") + error.what());
  }
  bool ends = false;
  // One segment with an end is enough, whichever it is.
  for (const KeySegment& segment : replay.script) ends = ends || segment.end.has_value();
  if (!ends) {
    return Refused("it is cut short: it does not end by saying how its game ended ({end ...})");
  }
  replay.version = RecordingVersion(bytes);
  CheckedReplay checked;
  checked.replay = std::move(replay);
  return checked;
}

std::string OtherVersionNote(const std::optional<std::string>& recorded, const std::string& ours) {
  // An absent version never equals a string, so a recording that names none always gets the note.
  if (recorded == ours) return "";
  const std::string made =
      recorded ? "was recorded by version " + *recorded : "does not say which version recorded it";
  return "This replay " + made + " of the game; this is version " + ours +
         ", which may not play the same game.";
}

}  // namespace kelvane
