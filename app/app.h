// The program: command line, backend choice, the game, the dumps and the exit status.
#pragma once

namespace kelvane {

// Exit status: 0 normal end, 1 a failing platform service, 2 bad command line, 3 --max-passes.
int RunKelvane(int argc, char** argv);

}  // namespace kelvane
