// The game in a web page: the answers from the page's address, the game on the browser
// backend with a recorder in front of it, and a last word on the page when the program ends.
// The page may ask for another game at any time: a recording to replay (opened, or brought by
// the address's link) or a new game; each is played in turn.
#include <emscripten.h>

#include <cstdlib>
#include <exception>
#include <optional>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

#include "backends/web/page_chart.h"
#include "backends/web/page_tables.h"
#include "backends/web/web_answers.h"
#include "backends/web/web_backend.h"
#include "backends/web/web_replay.h"
#include "input/game_place.h"
#include "input/game_recorder.h"
#include "platform/platform_error.h"
#include "screen/game.h"
#include "session/game_version.h"
#include "session/session.h"

// clang-format off
EM_JS(char*, kv_address_params, (), {
  const text = KelvanePage.addressParams();
  const size = lengthBytesUTF8(text) + 1;
  const ptr = _malloc(size);
  stringToUTF8(text, ptr, size);
  return ptr;
});
EM_JS(void, kv_tables, (const char* json), { KelvanePage.tables(UTF8ToString(json)); });
EM_JS(void, kv_problem, (const char* line), { KelvanePage.problem(UTF8ToString(line)); });
EM_JS(void, kv_chart, (const char* svg), {
  if (window.KelvaneChart) window.KelvaneChart.ready(UTF8ToString(svg));
});
EM_JS(void, kv_ended, (int status, const char* message),
      { KelvanePage.ended(status, UTF8ToString(message)); });
EM_JS(void, kv_begun, (int replay), { KelvanePage.begun(); KelvaneReplays.begun(replay !== 0); });
EM_JS(void, kv_version, (const char* version), { KelvaneReplays.version(UTF8ToString(version)); });
// The recording a link brings: its size once the page has decoded it (-1: none, or damaged,
// which the page has said), then its bytes.
EM_ASYNC_JS(int, kv_link_size, (), { return await KelvaneReplays.linkSize(); });
EM_JS(void, kv_link_bytes, (uint8_t* into), { HEAPU8.set(KelvaneReplays.takeLinked(), into); });
EM_JS(void, kv_link_refused, (const char* why), { KelvaneReplays.linkRefused(UTF8ToString(why)); });
EM_ASYNC_JS(int, kv_confirm_link, (const char* note),
            { return (await KelvaneReplays.confirm(UTF8ToString(note))) ? 1 : 0; });
// The trace of the game, kept by the page only when a test asks it to.
EM_JS(int, kv_keeps_trace, (), { return KelvaneReplays.keepsTrace() ? 1 : 0; });
EM_JS(void, kv_trace, (const char* text, int size),
      { KelvaneReplays.trace(UTF8ToString(text, size)); });
// clang-format on

namespace {

using namespace kelvane;

// The address's pairs, as the page hands them over (web_answers.h).
AddressParams PageAddressParams() {
  char* raw = kv_address_params();
  const std::string text = raw;
  std::free(raw);
  return AddressParamsOfLines(text);
}

// Keeps the trace of the match under way for its chart, and hands it to the page as it is
// written when a test asks for it.
class PageTraceBuffer : public std::streambuf {
 public:
  explicit PageTraceBuffer(bool toPage) : toPage_(toPage) {}
  std::string match;  // the trace since the last match ended

 protected:
  int overflow(int c) override {
    if (c != traits_type::eof()) {
      const char one = static_cast<char>(c);
      xsputn(&one, 1);
    }
    return c;
  }
  std::streamsize xsputn(const char* text, std::streamsize size) override {
    match.append(text, static_cast<std::size_t>(size));
    if (toPage_) kv_trace(text, static_cast<int>(size));
    return size;
  }

 private:
  bool toPage_;
};

// The recording the address's link brings, once checked; nothing for a new game.
std::optional<PageReplay> LinkReplay() {
  const int size = kv_link_size();
  if (size < 0) return std::nullopt;
  std::string bytes(static_cast<std::size_t>(size), '\0');
  kv_link_bytes(reinterpret_cast<uint8_t*>(bytes.data()));
  CheckedReplay checked = CheckPageReplay(bytes);
  if (!checked.replay) {
    kv_link_refused(checked.problem.c_str());
    return std::nullopt;
  }
  const std::string note = OtherVersionNote(checked.replay->version, GameVersion());
  if (!note.empty() && kv_confirm_link(note.c_str()) == 0) return std::nullopt;
  return std::move(checked.replay);
}

// Plays one game, or the replay of one, until it ends or the page asks for another; returns
// the next game's replay (nothing: a new game).
std::optional<PageReplay> PlayOne(std::optional<PageReplay> replay, const GameAnswers& answers) {
  const bool replaying = replay.has_value();
  WebBackend backend(replaying);
  SessionOptions options;
  options.platform.dataDir = "/data";
  options.record = true;
  if (replaying) {
    // A replay's recording holds the answers it was given and types every key; it records
    // what it plays: its recording again, with the version it names.
    options.script = std::move(replay->script);
    options.replay = std::move(replay->keys);
    options.recordingVersion = replay->version.value_or("");
  } else {
    options.answers = answers;
  }
  // The game's trace is kept in memory a match at a time: when a match ends, its chart goes
  // to the page.
  PageTraceBuffer traceBuffer(kv_keeps_trace() != 0);
  std::ostream traceOut(&traceBuffer);
  options.trace = &traceOut;
  options.afterMatchEnd = [&traceBuffer] {
    const std::string svg = PageChartSvg(traceBuffer.match);
    traceBuffer.match.clear();
    if (!svg.empty()) kv_chart(svg.c_str());
  };
  // The guide's facts are worked out only while the page shows it.
  options.guide = GuideWanted::kWhenShown;
  Session session(backend, std::move(options));
  // The game so far, as if it were saved here: it ends in the wait under way.
  backend.recording = [&session] {
    GameRecorder saved = session.Recorder();
    GamePlace place = session.Input().Place();
    place.inWait = true;
    saved.End(ExitReason::kSaved, 0, place);
    return saved.Script();
  };

  std::string message = "The game has ended. Reload the page to play again.";
  kv_begun(replaying ? 1 : 0);
  try {
    const SessionEnd end = session.Run();
    if (replaying) {
      // On to a new game; the replay has shown its recorded game, or says where it went
      // another way.
      const bool toItsEnd =
          session.Input().EndedByRecording() && end.reason != ExitReason::kCutShort;
      if (const std::optional<std::string> unread = session.UnreadKeys(); toItsEnd && unread) {
        kv_problem(("The replay went another way than its recorded game: " + *unread).c_str());
      }
      return std::nullopt;
    }
    kv_ended(end.status, message.c_str());
    backend.AwaitNextGame();
  } catch (const PageRestart& restart) {
    return restart.replay;
  } catch (const PlatformError& error) {
    message = std::string("The game stopped: ") + error.what();
  } catch (const std::exception& error) {
    message = std::string("The game stopped on an internal error: ") + error.what();
  }
  kv_ended(1, message.c_str());
  backend.Detach();
  try {
    backend.AwaitNextGame();
  } catch (const PageRestart& restart) {
    return restart.replay;
  }
}

}  // namespace

int main() {
  kv_tables(PageTablesJson().c_str());
  kv_version(GameVersion().c_str());
  const AddressAnswers address = ReadAddressAnswers(PageAddressParams());
  for (const std::string& line : address.problems) kv_problem(line.c_str());
  std::optional<PageReplay> next = LinkReplay();
  for (;;) next = PlayOne(std::move(next), address.answers);
}
