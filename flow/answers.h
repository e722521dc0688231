// The answers that the start-up and option questions can be given in advance, checked in one
// place for the command line (--seed, --mode, --length, --difficulty) and for the page's
// address (?seed=&mode=&length=&difficulty=). Each checker takes the text given and returns the
// value the game takes, or throws AnswerError.
#pragma once

#include <stdexcept>
#include <string>

namespace kelvane {

// A value that cannot be taken. The message is one line that begins with the answer's name as
// the address writes it ("mode must be 1..3, not 7"); outside text in it is quoted printable
// (host/printable_text.h). The command line names the answer by its option ("--mode ...") and
// points to --help; the page shows the message as it is.
class AnswerError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The seed, as if typed after "Y" at the seed question: that question takes a line of at most
// 255 characters and reads the number at its start, so the seed is such a line holding nothing
// but a number written out (platform/number_format.h), and sails the race that typed
// answer sails.
std::string SeedAnswer(const std::string& text);

// The way of play as offered on the screen, 1..3.
int ModeAnswer(const std::string& text);

// The game length, 0..9.
int LengthAnswer(const std::string& text);

// The difficulty, 0..9.
int DifficultyAnswer(const std::string& text);

// The whole number low..high that all of `text` writes (an optional "-", digits), for a value
// called `name` in the message: the check behind the mode, the length and the difficulty, and
// the command line's for --max-passes.
int WholeNumberIn(const std::string& name, const std::string& text, int low, int high);

}  // namespace kelvane
