// The music language, the sound queue it feeds and the WAV file a headless run writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/music.h"
#include "platform/platform_error.h"
#include "platform/sound_queue.h"
#include "platform/virtual_pc.h"
#include "tests/temp_folder.h"
#include "tests/test_support.h"

namespace kelvane {
namespace {

// One queued note in whole music units.
struct Heard {
  int frequency;
  long units;
  bool operator==(const Heard&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Heard& h) {
  return os << "{" << h.frequency << " Hz, " << h.units << " units}";
}

std::vector<Heard> Sounds(const SoundQueue& queue) {
  std::vector<Heard> out;
  for (const SoundNote& n : queue.Notes()) {
    out.push_back({static_cast<int>(n.frequency), std::lround(n.duration / kSecondsPerMusicUnit)});
  }
  return out;
}

long TotalUnits(const SoundQueue& queue) {
  return std::lround(queue.EndTime() / kSecondsPerMusicUnit);
}

// The player as the game sets it up at start-up.
struct GamePlayer : ::testing::Test {
  GamePlayer() { player.Play("MnMbT255L8O2", 0, queue); }
  MusicPlayer player;
  SoundQueue queue;
};

TEST(MusicFrequency, OctavesHalveWithHalvesRoundedUp) {
  struct Case {
    int octave, semitone, hertz;
  };
  const Case cases[] = {
      {6, 0, 4186}, {6, 11, 7902}, {0, 0, 65},   {2, 0, 262},
      {2, 9, 440},  {4, 9, 1760},  {3, 5, 699},   // 5588 / 8 = 698.5: the half goes up
      {2, 5, 349},  {0, 11, 123},  {5, 1, 2218},  // 4435 / 2 = 2217.5
      {1, 4, 165},                                // 5274 / 32 = 164.8
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MusicPlayer::NoteFrequency(c.octave, c.semitone), c.hertz)
        << "octave " << c.octave << " semitone " << c.semitone;
  }
}

TEST(MusicUnits, LengthTempoAndDots) {
  struct Case {
    int tempo, length, dots;
    long units;
  };
  const Case cases[] = {
      {120, 4, 0, 291},  // a quarter at 120: half a second
      {255, 8, 0, 68},  {255, 8, 1, 102}, {255, 8, 2, 153}, {255, 8, 3, 229},
      {255, 10, 0, 54}, {32, 1, 0, 4368}, {255, 64, 0, 8},  {255, 15, 6, 406},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MusicPlayer::NoteUnits(c.tempo, c.length, c.dots), c.units)
        << "tempo " << c.tempo << " length " << c.length << " dots " << c.dots;
  }
}

TEST_F(GamePlayer, StartUpStringSetsThePlayer) {
  EXPECT_EQ(player.Tempo(), 255);
  EXPECT_EQ(player.DefaultLength(), 8);
  EXPECT_EQ(player.Octave(), 2);
  EXPECT_EQ(player.GetArticulation(), Articulation::kNormal);
  EXPECT_TRUE(player.Background());
  EXPECT_TRUE(queue.Notes().empty());
}

TEST(MusicPlayer, StartsAtTheOldMachinesDefaults) {
  MusicPlayer player;
  SoundQueue queue;
  EXPECT_EQ(player.Tempo(), 120);
  EXPECT_EQ(player.DefaultLength(), 4);
  EXPECT_EQ(player.Octave(), 4);
  EXPECT_FALSE(player.Background());
  player.Play("A", 0, queue);
  // 291 units: 254 sounding, 36 of gap.
  EXPECT_EQ(Sounds(queue), (std::vector<Heard>{{1760, 254}, {0, 36}}));
}

TEST_F(GamePlayer, ArticulationShapesEachNote) {
  // "C." at tempo 255 length 8 is 102 units.
  player.Play("C.", 0, queue);
  player.Play("MSC.", 0, queue);
  player.Play("MLC.", 0, queue);
  player.Play("MNL64C", 0, queue);  // 8 units: 7 and 1
  player.Play("MSL64C", 0, queue);  // 6 and 2
  EXPECT_EQ(
      Sounds(queue),
      (std::vector<Heard>{
          {262, 89}, {0, 12}, {262, 76}, {0, 25}, {262, 102}, {262, 7}, {0, 1}, {262, 6}, {0, 2}}));
}

TEST_F(GamePlayer, RestsSharpsFlatsAndNoteLengths) {
  player.Play("P10 C#16 D-4. f+ G-32 A2", 0, queue);
  EXPECT_EQ(Sounds(queue), (std::vector<Heard>{{0, 54},
                                               {277, 29},  // C# 4435 / 16 = 277.2
                                               {0, 4},
                                               {277, 179},  // D- is C#; 205 units
                                               {0, 25},
                                               {370, 59},  // F+ 5920 / 16 = 370
                                               {0, 8},
                                               {370, 14},  // G- is F#; 17 units
                                               {0, 2},
                                               {440, 239},  // 274 units
                                               {0, 34}}));
  // A length on a note is for that note alone.
  EXPECT_EQ(player.DefaultLength(), 8);
}

TEST_F(GamePlayer, LettersInEitherCaseAndBlanksIgnored) {
  SoundQueue upper;
  MusicPlayer other = player;
  player.Play("mso3 l16 c.d e 2..p4", 0, queue);
  other.Play("MSO3L16C.DE2..P4", 0, upper);
  EXPECT_EQ(Sounds(queue), Sounds(upper));
  EXPECT_EQ(player.Octave(), 3);
  EXPECT_EQ(player.DefaultLength(), 16);
  EXPECT_EQ(player.GetArticulation(), Articulation::kStaccato);
}

TEST_F(GamePlayer, ForegroundAndBackground) {
  player.Play("MF", 0, queue);
  EXPECT_FALSE(player.Background());
  player.Play("mb", 0, queue);
  EXPECT_TRUE(player.Background());
}

// Every tune the game plays, from the start-up state, in the order a race can play them.
TEST_F(GamePlayer, TheGamesTunesPlay) {
  struct Tune {
    const char* commands;
    int octaveAfter;
    int lengthAfter;
    std::size_t sounding;  // notes with a frequency
    long units;            // whole length of the tune
  };
  const Tune tunes[] = {
      // Start gun: C. F F D. B.. twice, octave 2 then 3. 102+68+68+102+153 = 493 a phrase; each
      // note loses its rounding remainder (C. 89+12, F 59+8, B.. 133+19).
      {"L8O2C.FFD.B..O3C.FFD.B..", 3, 8, 10, 2 * (101 + 67 + 67 + 101 + 152)},
      {"MsL15O3E....D.G.P10F.B......A.O4D.P10C.F......MnO2L8", 2, 8, 9, 1416},
      {"O0L3E..C..D.F..C...O2L8", 2, 8, 5, 2108},
      {"L6O0C.FFD.B...L8", 0, 8, 5, 757},
      {"O1B.A.G.F.E.D.C.O0B.A.G.F.E.D.C.....O2", 2, 8, 14, 1826},
      {"L8O4C.FFD.B...", 4, 8, 5, 564},
  };
  for (const Tune& t : tunes) {
    SoundQueue q;
    player.Play(t.commands, 0, q);
    std::size_t sounding = 0;
    for (const SoundNote& n : q.Notes()) sounding += n.frequency > 0 ? 1 : 0;
    EXPECT_EQ(sounding, t.sounding) << t.commands;
    EXPECT_EQ(player.Octave(), t.octaveAfter) << t.commands;
    EXPECT_EQ(player.DefaultLength(), t.lengthAfter) << t.commands;
    EXPECT_EQ(player.Tempo(), 255) << t.commands;
    EXPECT_EQ(player.GetArticulation(), Articulation::kNormal) << t.commands;
    EXPECT_EQ(TotalUnits(q), t.units) << t.commands;
  }
}

TEST_F(GamePlayer, MarkRoundingTuneNoteByNote) {
  player.Play("O0L3E..C..D.F..C...O2L8", 0, queue);
  // L3 at tempo 255 is 182 units; E.. 409, C.. 409, D. 273, F.. 409, C... 613.
  EXPECT_EQ(Sounds(queue), (std::vector<Heard>{{82, 357},
                                               {0, 51},
                                               {65, 357},
                                               {0, 51},
                                               {73, 238},
                                               {0, 34},
                                               {87, 357},
                                               {0, 51},
                                               {65, 536},
                                               {0, 76}}));
}

TEST_F(GamePlayer, StaccatoPhraseWithLongDots) {
  player.Play("MsL15O3E....D.G.P10F.B......", 0, queue);
  const std::vector<Heard> heard = Sounds(queue);
  ASSERT_EQ(heard.size(), 11u);
  EXPECT_EQ(heard[0], (Heard{659, 135}));  // E.... 181 units: 3/4 is 135
  EXPECT_EQ(heard[1], (Heard{0, 45}));
  EXPECT_EQ(heard[6], (Heard{0, 54}));     // P10
  EXPECT_EQ(heard[9], (Heard{988, 304}));  // B...... 406 units
  EXPECT_EQ(heard[10], (Heard{0, 101}));
}

TEST_F(GamePlayer, TempoAndOctaveLastBetweenStrings) {
  player.Play("T120O4", 0, queue);
  player.Play("A", 0, queue);
  EXPECT_EQ(Sounds(queue), (std::vector<Heard>{{1760, 126}, {0, 18}}));  // L8 at 120: 145
}

TEST_F(GamePlayer, BadStringsAreRefusedWhole) {
  const char* bad[] = {
      "B#",
      "E+",
      "C-",
      "F-",
      "L0",
      "L65",
      "O7",
      "T31",
      "T256",
      "P0",
      "P65",
      "P",
      "L",
      "O",
      "T",
      "N85",
      "N",
      "X",
      "MX",
      "M",
      "C65",
      "C0",
      "L8.",
      "CDEH",
      "O2<C",
      "C,D",
      "T99999999999999999999",
      "#C",
      "P.",
      "CDE X",
      // Only the commands of the game's music language: no note numbers.
      "N1",
      "N0",
      "N34",
      "N84",
      // Twelve dots make a note longer than any tune; more are refused, however many.
      "C.............",
      "P64.............",
      "A+2.............................................."
      "...........................................",
  };
  for (const char* commands : bad) {
    SoundQueue q;
    MusicPlayer before = player;
    try {
      player.Play(std::string("T100O5MLMF") + commands, 0, q);
      ADD_FAILURE() << "accepted " << commands;
    } catch (const PlatformError& e) {
      EXPECT_NE(std::string(e.what()).find(commands), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("Illegal function call"), std::string::npos);
    }
    EXPECT_TRUE(q.Notes().empty()) << commands;
    EXPECT_EQ(player.Tempo(), before.Tempo()) << commands;
    EXPECT_EQ(player.Octave(), before.Octave()) << commands;
    EXPECT_EQ(player.GetArticulation(), before.GetArticulation()) << commands;
    EXPECT_EQ(player.Background(), before.Background()) << commands;
  }
}

TEST_F(GamePlayer, RangeLimitsAreAccepted) {
  player.Play("L1L64O0O6T32T255P1P64C64C1C1............P64............", 0, queue);
  EXPECT_EQ(player.Tempo(), 255);
  EXPECT_EQ(player.Octave(), 6);
  EXPECT_EQ(player.DefaultLength(), 64);
}

TEST_F(GamePlayer, NotesGoInSecondsAfterWhatIsQueued) {
  player.Play("C", 10.0, queue);  // 68 units from t = 10
  ASSERT_EQ(queue.Notes().size(), 2u);
  EXPECT_DOUBLE_EQ(queue.Notes()[0].start, 10.0);
  EXPECT_DOUBLE_EQ(queue.Notes()[0].duration, 59 * kSecondsPerMusicUnit);
  EXPECT_DOUBLE_EQ(queue.Notes()[1].start, 10.0 + 59 * kSecondsPerMusicUnit);
  // A second tune asked for while the first sounds follows it.
  player.Play("C", 10.05, queue);
  EXPECT_DOUBLE_EQ(queue.Notes()[2].start, 10.0 + 67 * kSecondsPerMusicUnit);
  EXPECT_DOUBLE_EQ(queue.EndTime(), 10.0 + 134 * kSecondsPerMusicUnit);
}

// --- Sound queue ---

TEST(SoundQueue, NotesFollowOnOrWaitForNow) {
  SoundQueue q;
  EXPECT_EQ(q.EndTime(), 0);
  q.Add(1.0, 200, 0.5);   // starts at 1
  q.Add(1.2, 300, 0.25);  // still busy: starts at 1.5
  q.Add(3.0, 0, 1.0);     // idle since 1.75: starts at 3
  ASSERT_EQ(q.Notes().size(), 3u);
  EXPECT_DOUBLE_EQ(q.Notes()[0].start, 1.0);
  EXPECT_DOUBLE_EQ(q.Notes()[1].start, 1.5);
  EXPECT_DOUBLE_EQ(q.Notes()[2].start, 3.0);
  EXPECT_DOUBLE_EQ(q.Notes()[2].frequency, 0);
  EXPECT_DOUBLE_EQ(q.EndTime(), 4.0);
}

// A player that lets go of what it has played holds only what is still to come, however many
// tones a long session sounds; note numbers run on across what was let go.
TEST(SoundQueue, LettingGoOfPlayedNotesKeepsItSmall) {
  SoundQueue q;
  q.SetKeepAll(false);
  std::size_t next = 0;  // the player's read position, a note number
  std::size_t mostHeld = 0;
  double now = 0;
  for (int i = 0; i < 100000; ++i) {
    q.Add(now, 440 + i % 7, 0.05);
    now += i % 2 ? 0.02 : 0.1;  // now and then one waits its turn
    while (next < q.End() && q.At(next).start < now) ++next;
    std::size_t over = q.First();
    while (over < next && q.At(over).start + q.At(over).duration <= now) ++over;
    q.DropBefore(over);
    mostHeld = std::max(mostHeld, q.Notes().size());
  }
  EXPECT_EQ(q.End(), 100000u);
  EXPECT_LE(mostHeld, 2u);
  EXPECT_GT(q.First(), 99990u);
  EXPECT_DOUBLE_EQ(q.At(99999).frequency, 440 + 99999 % 7);
  EXPECT_EQ(&q.At(q.First()), &q.Notes().front());
  q.DropBefore(q.End() + 5);  // past the end: all gone, numbering kept
  EXPECT_TRUE(q.Notes().empty());
  EXPECT_EQ(q.First(), 100000u);
  q.Add(now, 200, 1);
  EXPECT_EQ(q.End(), 100001u);
  EXPECT_DOUBLE_EQ(q.At(100000).frequency, 200);
  // The whole program's sound is gone: a WAV file of it is refused, not written short.
  const testing::TempFolder folder("kelvane_sound");
  EXPECT_FALSE(q.WriteWav(folder.File("let_go.wav")));
}

// A queue that keeps every note (a WAV dump was asked for) ignores the player's letting go.
TEST(SoundQueue, KeepingAllIgnoresLettingGo) {
  SoundQueue q;
  EXPECT_TRUE(q.KeepsAll());  // on its own, a queue keeps everything
  for (int i = 0; i < 1000; ++i) {
    q.Add(i * 0.01, 300, 0.01);
    q.DropBefore(q.End());
  }
  EXPECT_EQ(q.First(), 0u);
  EXPECT_EQ(q.Notes().size(), 1000u);
  const testing::TempFolder folder("kelvane_sound");
  EXPECT_TRUE(q.WriteWav(folder.File("kept.wav")));
}

// The virtual PC keeps all its notes only when its options say a WAV file is wanted.
TEST(SoundQueue, TheVirtualPcKeepsAllOnlyForAWavFile) {
  for (bool wav : {false, true}) {
    testing::ScriptBackend backend;
    PlatformOptions options;
    options.keepAllSound = wav;
    VirtualPC pc(backend, options);
    EXPECT_EQ(pc.Sound().KeepsAll(), wav);
  }
}

struct Wav {
  std::string bytes;
  uint32_t Word(std::size_t at, int size) const {
    uint32_t v = 0;
    for (int i = size - 1; i >= 0; --i) v = v * 256 + static_cast<unsigned char>(bytes[at + i]);
    return v;
  }
  int16_t Sample(std::size_t i) const { return static_cast<int16_t>(Word(44 + 2 * i, 2)); }
  std::size_t Samples() const { return (bytes.size() - 44) / 2; }
};

Wav ReadWav(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Wav{std::string(std::istreambuf_iterator<char>(in), {})};
}

TEST(SoundQueueWav, WritesTheWholeTimeline) {
  SoundQueue q;
  q.Add(0.5, 100, 1.0);  // silence before, then 1 s of 100 Hz
  q.Add(0, 0, 0.25);     // a rest
  q.Add(2.0, 1000, 0.5);
  const testing::TempFolder folder("kelvane_sound");
  const std::string path = folder.File("kelvane_sound_test.wav");
  ASSERT_TRUE(q.WriteWav(path, 8000));
  const Wav wav = ReadWav(path);
  std::remove(path.c_str());

  ASSERT_GE(wav.bytes.size(), 44u);
  EXPECT_EQ(wav.bytes.substr(0, 4), "RIFF");
  EXPECT_EQ(wav.Word(4, 4), wav.bytes.size() - 8);
  EXPECT_EQ(wav.bytes.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(wav.Word(16, 4), 16u);
  EXPECT_EQ(wav.Word(20, 2), 1u);     // PCM
  EXPECT_EQ(wav.Word(22, 2), 1u);     // mono
  EXPECT_EQ(wav.Word(24, 4), 8000u);  // sample rate
  EXPECT_EQ(wav.Word(28, 4), 16000u);
  EXPECT_EQ(wav.Word(32, 2), 2u);
  EXPECT_EQ(wav.Word(34, 2), 16u);
  EXPECT_EQ(wav.bytes.substr(36, 4), "data");
  EXPECT_EQ(wav.Word(40, 4), wav.bytes.size() - 44);
  ASSERT_EQ(wav.Samples(), 20000u);

  // Silent before the first tone, in the rest and between the tones.
  for (std::size_t i : {0u, 3999u, 12100u, 13999u, 14100u, 15999u})
    EXPECT_EQ(wav.Sample(i), 0) << i;
  // A square wave at half amplitude: 100 Hz gives 80 samples up, 80 down, 100 times a second.
  int flips = 0;
  for (std::size_t i = 4000; i < 12000; ++i) {
    ASSERT_EQ(std::abs(wav.Sample(i)), 16384) << i;
    if (i > 4000 && wav.Sample(i) != wav.Sample(i - 1)) ++flips;
  }
  EXPECT_NEAR(flips, 199, 1);
  EXPECT_EQ(wav.Sample(4000), 16384);
  EXPECT_EQ(wav.Sample(4038), 16384);
  EXPECT_EQ(wav.Sample(4041), -16384);
  EXPECT_EQ(wav.Sample(4081), 16384);
  // 1000 Hz: 4 samples up, 4 down.
  flips = 0;
  for (std::size_t i = 16001; i < 20000; ++i) flips += wav.Sample(i) != wav.Sample(i - 1) ? 1 : 0;
  EXPECT_NEAR(flips, 999, 1);
}

TEST(SoundQueueWav, EmptyQueueAndUnwritablePath) {
  SoundQueue q;
  const testing::TempFolder folder("kelvane_sound");
  const std::string path = folder.File("kelvane_silence_test.wav");
  ASSERT_TRUE(q.WriteWav(path));
  EXPECT_EQ(ReadWav(path).bytes.size(), 44u);
  std::remove(path.c_str());

  q.Add(0, 440, 0.1);
  EXPECT_FALSE(q.WriteWav("/nonexistent-dir/for/sure/out.wav"));
  EXPECT_FALSE(q.WriteWav(path, 0));
}

}  // namespace
}  // namespace kelvane
