// The virtual PC: the old machine's screen, keyboard, tones, files, random numbers and clock,
// emulated in pure C++. The game draws into its memory; a backend only shows it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/backend.h"
#include "platform/key_feed.h"
#include "platform/key_observer.h"
#include "platform/keyboard.h"
#include "platform/music.h"
#include "platform/number_format.h"
#include "platform/platform_error.h"
#include "platform/random.h"
#include "platform/sound_queue.h"

namespace kelvane {

class EllipseShapes;

struct PlatformOptions {
  std::string dataDir = ".";  // where the font and picture files are
  // Keep every note sounded for a WAV file of the whole program; without it a backend that
  // plays the sound lets go of what it has played.
  bool keepAllSound = false;
};

// One cell of the 80x25 text grid.
struct TextCell {
  char ch = ' ';
  uint8_t fg = 7;  // 0..15 in text mode; graphics text is always white on black
  uint8_t bg = 0;  // 0..7
};

class VirtualPC {
 public:
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 200;
  static constexpr int kRows = 25;
  static constexpr int kCols = 80;
  // Vertical radius / horizontal radius of a circle when no aspect is given.
  static constexpr double kDefaultAspect = 107.0 / 256.0;
  // One busy-wait count at normal speed, in seconds.
  static constexpr double kSecondsPerCount = 50e-6;
  // The longest line InputLine takes.
  static constexpr std::size_t kMaxInputLine = 255;

  VirtualPC(Backend& backend, PlatformOptions options = {});
  ~VirtualPC();
  VirtualPC(const VirtualPC&) = delete;
  VirtualPC& operator=(const VirtualPC&) = delete;

  // --- Screens ---
  void SetGraphicsMode();  // 640x200, colour 0 black, 1 white; clears
  void SetTextMode();      // 80x25 text with 16 foreground and 8 background colours; clears
  void HideKeyLegend();    // no function-key line (there is none to show; kept for the game)
  void SetColours(int fg, int bg);  // fg 0..15, bg 0..7 (text mode); out of range: error
  void ClearScreen();               // clears pixels and the text grid, cursor to row 1 column 1
  bool InGraphicsMode() const { return graphicsMode_; }

  // --- Text, on either screen; rows and columns count from 1 ---
  void MoveCursor(int row, int col);
  void MoveCursor(int row, int col, bool cursorVisible);
  void ShowCursor(bool visible);
  void PrintText(std::string_view s);  // no line end; wraps after column 80
  void PrintNumber(float v);           // NumberText(v) followed by one blank
  void PrintTab(int col);              // moves right to column col (next row if past it)
  void PrintNewLine();                 // column 1 of the next row; scrolls from row 25
  void PrintFormatted(const std::string& format, double v);  // FormatNumber(format, v)
  int CursorRow() const { return cursorRow_; }
  int CursorCol() const { return cursorCol_; }
  bool CursorVisible() const { return cursorVisible_; }

  // --- Graphics; coordinates rounded to the nearest integer and clipped to the screen ---
  void Line(double x1, double y1, double x2, double y2, int colour = 1);
  void LineTo(double x2, double y2, int colour = 1);  // from the last point drawn
  // Line and LineTo for a pen on whole pixels (the consoles, the yachts and the course draw
  // so): the same pixels and the same last point, without rounding a real coordinate.
  void PenLine(long x1, long y1, long x2, long y2, int colour);
  void PenLineTo(long x2, long y2, int colour);
  void Box(double x1, double y1, double x2, double y2, int colour = 1);
  void FilledBox(double x1, double y1, double x2, double y2, int colour = 1);
  void Plot(double x, double y, int colour = 1);
  // start and end in radians counter-clockwise from +x draw an arc; a negative one also draws
  // the radius to that end. aspect = vertical radius / horizontal radius.
  void Circle(double x, double y, double radius, int colour,
              std::optional<double> start = std::nullopt, std::optional<double> end = std::nullopt,
              std::optional<double> aspect = std::nullopt);
  void Paint(double x, double y, int fill, int border);  // flood fill up to the border colour
  void Draw(const std::string& commands);                // the drawing language
  int Pixel(int x, int y) const;                         // 0 or 1; 0 outside the screen
  double LastX() const { return lastX_; }
  double LastY() const { return lastY_; }

  // --- Keyboard: key texts of the old machine ---
  // Printable keys as themselves, Ctrl+letter codes 1..26, Escape 27, Backspace 8, Enter 13,
  // function and cursor keys two characters with code 0 first (see keyboard.h).
  std::string ReadKey();  // next key or "" without waiting
  // ReadKey into `key`, false (and `key` left as it was) when there is none: the look the race
  // takes many times a pass, which makes no string when it finds no key.
  bool ReadKey(std::string& key);
  std::string WaitKeys(int n);  // waits for n keys, no echo
  // prompt + "? ", echo, Backspace, Enter; at most kMaxInputLine characters, the cursor shown
  // while typing and hidden once the line is taken.
  std::string InputLine(const std::string& prompt);
  void FlushKeyboardBuffer();          // throws away keys typed ahead (never a script key to come)
  KeyBuffer& Keys() { return keys_; }  // backends push keys here
  // An answer given in advance (on the command line) stands where the game would have taken
  // these keys, one a character: the observer sees them as keys taken.
  void AnswerGiven(const std::string& typed);
  // Follows every key the game takes and every reading of the clock (nullptr: none).
  void SetKeyObserver(KeyObserver* observer) { observer_ = observer; }
  // Types keys ahead before each look while the program polls (nullptr: none).
  void SetKeyFeed(KeyFeed* feed) { feed_ = feed; }

  // --- Sound ---
  void Tone(double frequency, double ticks);  // 37..32767 Hz, ticks of 1/18.2 s
  void PlayMusic(std::string_view s);         // the music language
  SoundQueue& Sound() { return sound_; }

  // --- Files (in the data directory) ---
  std::vector<std::string> ReadTextItems(const std::string& name, int n);
  void LoadPicture(const std::string& name);

  // --- Random numbers and clock ---
  void Randomize(double seed);  // -32768..32767
  float Random();               // next value in [0, 1)
  // Where the random generator stands (two games that agree so far draw the same next).
  uint32_t RandomState() const { return random_.State(); }
  std::string TimeText();  // "hh:mm:ss", the backend's time of day
  // The game tells the backend what it shows now, handed on unread.
  void Shown(const ShowingInfo& info) { backend_.Shown(info); }

  // --- Pace ---
  void BusyWait(long counts);  // a counted empty loop of `counts` passes
  void Pause(double seconds);  // a pause at normal speed
  // While the program polls the keyboard in a loop of its own, a look that finds the buffer
  // empty only lets the backend take its events: it never asks for a key.
  void SetKeyPolling(bool on) { polling_ = on; }
  bool KeyPolling() const { return polling_; }
  // Looks at the key buffer while polling, so far (the last look the key feed was told of).
  long PolledLooks() const { return polledLooks_; }

  // --- What backends and dumps read ---
  // The screen as 640x200 RGB triplets: graphics pixels black and white, text mode in colours.
  std::vector<uint8_t> RenderRGB() const;
  std::string TextRow(int row) const;  // the 80 characters of a text row
  const TextCell& Cell(int row, int col) const;
  // Counts every change of the screen, so a backend can tell when to present.
  uint64_t ScreenVersion() const { return screenVersion_; }
  Backend& GetBackend() { return backend_; }
  const PlatformOptions& Options() const { return options_; }

 private:
  void SetPixel(int x, int y, int colour) {  // nothing outside the screen
    if (x < 0 || x >= kWidth || y < 0 || y >= kHeight) return;
    uint8_t& p = pixels_[static_cast<std::size_t>(y * kWidth + x)];
    const uint8_t v = colour != 0 ? 1 : 0;
    if (p != v) {
      p = v;
      Touch();
    }
  }
  void PutChar(char c);
  void ScrollUp();
  void DrawCellGlyph(int row, int col);
  void EraseBackOne();  // Backspace while typing a line: blank the cell before the cursor
  TextCell& CellAt(int row, int col) { return cells_[(row - 1) * kCols + (col - 1)]; }
  // A line between two whole pixel positions, both ends drawn, clipped to the screen.
  void PixelLine(long x1, long y1, long x2, long y2, int colour);
  void ClippedPixelLine(long x1, long y1, long x2, long y2, int colour);  // one off the screen
  // The drawing language's pen moves by (dx, dy) pixels, drawing unless `blind`.
  void PenMove(double toX, double toY, bool blind, bool returnAfter);
  void Touch() { ++screenVersion_; }

  Backend& backend_;
  PlatformOptions options_;
  bool graphicsMode_ = true;
  bool polling_ = false;
  std::vector<uint8_t> pixels_ = std::vector<uint8_t>(kWidth * kHeight, 0);
  std::vector<std::pair<int, int>> paintStack_;  // the flood fill's, kept between fills
  std::array<TextCell, kRows * kCols> cells_{};
  int cursorRow_ = 1;
  int cursorCol_ = 1;  // 81 after printing in column 80: the wrap waits for the next character
  bool cursorVisible_ = false;
  int fg_ = 7;
  int bg_ = 0;
  double lastX_ = 320;
  double lastY_ = 100;
  uint64_t screenVersion_ = 0;

  // Drawing-language state kept between strings.
  int drawAngle_ = 0;  // rotation 0..3
  int drawScale_ = 4;  // scale 1..255, one unit = scale / 4 pixels
  int drawColour_ = 1;

  KeyBuffer keys_;
  KeyObserver* observer_ = nullptr;
  KeyFeed* feed_ = nullptr;
  long polledLooks_ = 0;  // looks at the key buffer while polling, so far
  // Takes the oldest key for a read outside a race and tells the observer.
  std::string TakeKey();
  // A look at the keyboard while polling: the key feed types ahead, the key is observed.
  bool PolledKey(std::string& key);
  SoundQueue sound_;
  MusicPlayer music_;
  RandomGenerator random_;
  std::unique_ptr<EllipseShapes> ellipses_;  // outlines of the ellipses drawn lately
};

}  // namespace kelvane
