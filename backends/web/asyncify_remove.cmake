# The functions the page's ASYNCIFY leaves as they are: code that never waits for the page.
# ASYNCIFY lets the game wait for a key or a tick (kv_wait) from any depth by instrumenting
# every function that might be on the stack then. It cannot follow the calls made through
# invoke_* (every call that an exception may cross) or through a pointer, so without this
# list it instruments nearly the whole program (a wasm of 945 KB instead of 744 KB, linked at
# -O2; 596 KB with no ASYNCIFY at all). Listed here are the race chart and libraries that
# reach the game's code only through what never waits (the constructors and destructors of
# what they hold). The game's own functions are never listed (any of them may wait), nor are
# the library parts that call the game's code: std::function, std::visit, the algorithms.
# A page linked with -sASSERTIONS=1 as well stops on "unreachable" at the first wait inside
# a listed function. Names are as in the wasm's names section (demangled; a link with
# --profiling-funcs keeps them, and wasm-dis lists them); '*' stands for any text. A function
# the optimizer has inlined into every caller has no name there, and the link warns of a
# pattern that names nothing: list the function it went into, or nothing.
set(KELVANE_ASYNCIFY_REMOVE
  # Reading, checking and writing recordings, and the help's lines.
  "kelvane::ParseKeyScript*"
  "kelvane::CheckRecording*"
  "kelvane::CheckPageReplay*"
  "kelvane::GameRecorder::*"
  "kelvane::ReplayCheck::*"
  "kelvane::ScriptTextOfKey*"
  "kelvane::HelpLines*"
  "kelvane::RecordingVersion*"
  "kelvane::OtherVersionNote*"
  "kelvane::keys::*"
  "kelvane::KeySegments::*"
  "kelvane::RecordedKeys::*"
  "kelvane::KeyScript::*"
  "kelvane::KeyBuffer::*"
  "kelvane::(anonymous namespace)::SkipText*"
  "kelvane::(anonymous namespace)::PlaceOf*"
  "kelvane::(anonymous namespace)::Quoted*"
  # The game's session built, taken down and read from between waits (only its Run waits).
  "kelvane::Session::Session*"
  "kelvane::Session::~Session*"
  "kelvane::Session::Parts::*"
  "kelvane::SessionOptions::*"
  "kelvane::Session::UnreadKeys*"
  "kelvane::(anonymous namespace)::BothTold::*"
  "kelvane::RecordingOut::*"
  # The keys a player types, kept while the game is paused and handed over at its next look:
  # what they tell the page, it takes without waiting. (The kept keys' own code and the pace's
  # steps are inlined into these and into the page's controls.)
  "kelvane::FrontEnd::KeyTyped*"
  "kelvane::FrontEnd::HandOverKeys*"
  # What a match on two machines shares with a front end: no page plays one yet, and none of
  # it waits (the link is served from the front end's own waits). (TellMatch is inlined into
  # its callers.)
  "kelvane::FrontEnd::MatchBegun*"
  "kelvane::FrontEnd::FriendPaused*"
  "kelvane::FrontEnd::HostPace*"
  "kelvane::FrontEnd::MatchNote*"
  "kelvane::FrontEnd::BeforeMatch*"
  # The skipper's guide, the trace and the picture's scaling: worked out between waits.
  "kelvane::GuideLog::*"
  "kelvane::FactsOfRace*"
  "kelvane::EventsBetween*"
  "kelvane::MarkBuoyName*"
  "kelvane::TraceWriter::*"
  "kelvane::AreaScaler::*"
  # The virtual PC's drawing and its numbers written out: they change pixels and text and
  # never wait.
  # (ClippedPixelLine, the clipped part of a line, is inlined into PixelLine.)
  "kelvane::VirtualPC::PixelLine*"
  "kelvane::VirtualPC::Line*"
  "kelvane::VirtualPC::PenLine*"
  "kelvane::VirtualPC::Box*"
  "kelvane::VirtualPC::FilledBox*"
  "kelvane::VirtualPC::Plot*"
  "kelvane::VirtualPC::Circle*"
  "kelvane::VirtualPC::Paint*"
  # (The shapes of an ellipse are worked out inline in Circle; FormatNumber, the text of a
  # formatted number, is inlined into PrintFormatted, which writes it into the text grid.)
  "kelvane::VirtualPC::PrintFormatted*"
  "kelvane::VirtualPC::PrintText*"
  "kelvane::VirtualPC::PrintNumber*"
  "kelvane::VirtualPC::PrintNewLine*"
  "kelvane::VirtualPC::MoveCursor*"
  "kelvane::VirtualPC::SetColours*"
  "kelvane::NumberText*"
  # The outlines of ellipses kept for the drawing, and the music language read into the sound
  # queue (the pause after a tune is the virtual PC's, outside them).
  "kelvane::EllipseShapes::*"
  "kelvane::MusicPlayer::*"
  "kelvane::SoundQueue::*"
  "kelvane::WriteTraceReal*"
  # The race chart of the page: worked out and written as SVG at a match's end, with the
  # library's containers, variants and algorithms of the chart's own types (they call only
  # the chart's code). (PageChartSvg, which picks the match, is inlined into the match end's
  # callback of the trace, which TraceWriter::MatchEnd calls.)
  "*kelvane::chart::*"
  "*rapidjson::*"
  # Memory, exceptions and run-time type checks (their only calls through pointers are the
  # new handler, the terminate handler and an exception's own destructor).
  "operator new*"
  "std::terminate*"
  "__cxa_*"
  "__cxxabiv1::*"
  # Strings and containers (they call only the constructors and destructors of what they hold).
  "std::__2::basic_string*"
  "std::__2::vector*"
  "std::__2::__split_buffer*"
  "std::__2::deque*"
  "void std::__2::deque*"
  "std::__2::to_string*"
  # Streams and locales (the files the game reads, the trace it keeps).
  "std::__2::locale*"
  "std::__2::ctype*"
  "std::__2::codecvt*"
  "std::__2::numpunct*"
  "std::__2::num_get*"
  "std::__2::__num_get*"
  "std::__2::num_put*"
  "std::__2::__num_put*"
  "std::__2::moneypunct*"
  "std::__2::money_get*"
  "std::__2::__money_get*"
  "std::__2::money_put*"
  "std::__2::__money_put*"
  "std::__2::time_get*"
  "std::__2::__time_get*"
  "std::__2::time_put*"
  "std::__2::__time_put*"
  "std::__2::messages*"
  "std::__2::collate*"
  "int std::__2::__get_up_to_n_digits*"
  "std::__2::ios_base*"
  "std::__2::basic_ios*"
  "std::__2::basic_ostream*"
  "std::__2::basic_istream*"
  "std::__2::basic_streambuf*"
  "std::__2::basic_filebuf*"
  "std::__2::basic_ifstream*"
  "std::__2::istreambuf_iterator*"
  "std::__2::ostreambuf_iterator*"
  "virtual thunk to std::__2::*"
  # The C library's formatting, scanning and files.
  "printf_core"
  "fmt_fp"
  "pad"
  "out"
  "pop_arg"
  "snprintf"
  "vsnprintf"
  "vasprintf"
  "sscanf"
  "vsscanf"
  "strtox"
  "__floatscan"
  "scanexp"
  "__shgetc"
  "__toread"
  "__towrite"
  "fread"
  "fwrite"
  "__fwritex"
  "fflush"
  "fclose"
  "__fseeko"
  "__fseeko_unlocked"
  "__ftello_unlocked")

# One name a line, as emscripten reads a list from a file (no quoting through the shell).
set(KELVANE_ASYNCIFY_REMOVE_FILE ${CMAKE_BINARY_DIR}/asyncify-remove.txt)
list(JOIN KELVANE_ASYNCIFY_REMOVE "\n" _kelvane_asyncify_remove_lines)
file(CONFIGURE OUTPUT ${KELVANE_ASYNCIFY_REMOVE_FILE} CONTENT "${_kelvane_asyncify_remove_lines}\n")
