// The game in a web page: the answers from the page's address, the game on the browser
// backend, and a last word on the page when the program ends.
#include <emscripten.h>

#include <cstdlib>
#include <cstring>
#include <exception>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "backends/web/page_chart.h"
#include "backends/web/page_tables.h"
#include "backends/web/web_answers.h"
#include "backends/web/web_backend.h"
#include "flow/game.h"
#include "flow/program.h"
#include "flow/trace.h"
#include "guide/guide_log.h"
#include "input/scripted_input.h"
#include "screen/platform/virtual_pc.h"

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

namespace {

// The address's pairs, as the page hands them over (web_answers.h).
kelvane::AddressParams PageAddressParams() {
  char* raw = kv_address_params();
  const std::string text = raw;
  std::free(raw);
  return kelvane::AddressParamsOfLines(text);
}

}  // namespace

// The SVG chart of a trace (the lines the game writes with --trace), in memory the caller
// frees; "" when it holds no race.
extern "C" EMSCRIPTEN_KEEPALIVE char* kelvane_chart_svg(const char* trace) {
  const std::string svg = kelvane::PageChartSvg(trace);
  char* out = static_cast<char*>(std::malloc(svg.size() + 1));
  if (out != nullptr) std::memcpy(out, svg.c_str(), svg.size() + 1);
  return out;
}

int main() {
  using namespace kelvane;
  kv_tables(PageTablesJson().c_str());
  const AddressAnswers address = ReadAddressAnswers(PageAddressParams());
  for (const std::string& line : address.problems) kv_problem(line.c_str());

  WebBackend backend;
  // Scripted keys stand in front of the page as of every backend (none yet).
  ScriptedInput input(backend);
  PlatformOptions options;
  options.dataDir = "/data";
  int status = 0;
  std::string message = "The game has ended. Reload the page to play again.";
  // The game's trace is kept in memory, a match at a time: when a match ends, its chart goes
  // to the page.
  std::ostringstream traceText;
  TraceWriter trace(traceText);
  trace.afterMatchEnd = [&traceText] {
    const std::string svg = PageChartSvg(traceText.str());
    traceText.str("");
    if (!svg.empty()) kv_chart(svg.c_str());
  };
  try {
    VirtualPC pc(input, options);
    Game game(pc, address.answers, &trace);
    game.watcher = &input;
    // The guide's facts are worked out only while the page shows it.
    GuideLog guide([&] { return input.WantsGuide(); });
    game.turns = &guide;
    pc.SetGuide(&guide.Shown());
    RunProgram(game);
  } catch (const ProgramExit& end) {
    status = end.status;
  } catch (const PlatformError& error) {
    status = 1;
    message = std::string("The game stopped: ") + error.what();
  } catch (const std::exception& error) {
    status = 1;
    message = std::string("The game stopped on an internal error: ") + error.what();
  }
  kv_ended(status, message.c_str());
  return status;
}
