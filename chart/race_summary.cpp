/*
 * Turns one match of a trace into what the chart shows: the tracks, wind samples, events, table of
 * times and leads, outcome and title. Summarise builds these in an order that matters, since
 * events are placed on finished tracks, the table reads those events, and the title reads the
 * outcome and the table. Boats are 1 and 2 in the trace but 0 and 1 as indexes here. Clocks stay
 * in passes until RaceTime writes them as minutes and seconds.
 */
#include "chart/race_summary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace kelvane::chart {

namespace {

const std::array<const char*, 7> kPointNames = {"Start",  "Mark 1", "Mark 2", "Mark 3",
                                                "Mark 4", "Mark 5", "Finish"};

// A yacht's track, with the latest race clock of its points up to each: the clocks of a
// trace run forward, but nothing but this order is taken for granted.
struct TrackClocks {
  explicit TrackClocks(const std::vector<TrackPoint>& points) : track(points) {
    latest.reserve(track.size());
    for (const TrackPoint& p : track) {
      latest.push_back(latest.empty() ? p.raceClock : std::max(latest.back(), p.raceClock));
    }
  }
  // Held by reference, so the points must outlive this object and stay unchanged while it is used.
  const std::vector<TrackPoint>& track;
  std::vector<int> latest;
};

// The yacht's position when its status changed at `raceClock`: its turn line of that pass
// (written at the end of the turn), else the last one before; the point before the first
// that is later than `raceClock`, found by halves.
std::optional<Event> PlaceAt(const TrackClocks& t, int raceClock) {
  if (t.track.empty()) return std::nullopt;
  // The running maximum is sorted even where the clocks are not, as the search by halves needs:
  // clocks 5, 9, 7, 12 give 5, 9, 9, 12, and a change at 9 takes the third point.
  const auto later = std::upper_bound(t.latest.begin(), t.latest.end(), raceClock);
  const TrackPoint& p = later == t.latest.begin()
                            ? t.track.front()
                            : t.track[static_cast<std::size_t>(later - t.latest.begin() - 1)];
  return Event{raceClock, p.x, p.y};
}

// A whole number in full, as long as it fits a long; anything else as the C library writes it.
std::string Number(double v) {
  constexpr double kPastLong = 9223372036854775808.0;  // 2^63
  // 2^63 itself is past the largest 64-bit long, hence the strict test before rounding. Infinity
  // and NaN fail it too and go to snprintf.
  if (std::fabs(v) < kPastLong && std::fabs(v - std::round(v)) < 1e-9) {
    return std::to_string(std::lround(v));
  }
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

}  // namespace

std::string RaceTime(int raceClock) {
  // Widened before the sign is dropped, as the lowest int has no positive int. The sign goes back
  // on last, so that a time under a minute keeps it: "-0:05".
  const long seconds = std::labs(static_cast<long>(raceClock)) * kSecondsPerPass;
  std::string text = std::to_string(seconds / 60) + ":";
  if (seconds % 60 < 10) text += "0";
  text += std::to_string(seconds % 60);
  return raceClock < 0 ? "-" + text : text;
}

std::string PlayModeText(int playMode) {
  switch (playMode) {
    case 0:
      return "one player against the computer";
    case 1:
      return "watch (the computer sails both)";
    case 2:
      return "two players";
    default:
      return "way of play " + std::to_string(playMode + 1);
  }
}

RaceSummary Summarise(const MatchTrace& match) {
  RaceSummary s;
  for (const TurnRecord& t : match.turns) {
    s.tracks[t.boat - 1].push_back(TrackPoint{t.raceClock, t.posX, t.posY});
  }

  int lastWind = 0;
  bool anyWind = false;
  for (const TurnRecord& t : match.turns) {
    // One sample for each tenth pass, though both boats may have a turn line there. anyWind lets a
    // first sample at clock 0 through, which would otherwise match the initial lastWind.
    if (t.raceClock % 10 == 0 && (!anyWind || t.raceClock != lastWind)) {
      s.wind.push_back(WindSample{t.raceClock, t.windDirection, t.windSpeed});
      lastWind = t.raceClock;
      anyWind = true;
    }
  }

  // Built only now that both tracks are complete, because it refers to them and copies their
  // clocks.
  const std::array<TrackClocks, 2> clocks{TrackClocks(s.tracks[0]), TrackClocks(s.tracks[1])};
  for (const LegChange& c : match.legChanges) {
    const int b = c.boat - 1;
    const std::optional<Event> at = PlaceAt(clocks[static_cast<std::size_t>(b)], c.raceClock);
    if (!at) continue;
    if (c.from == 0 && c.to == -1) s.earlyStarts[b].push_back(*at);
    if (c.from == -1 && c.to == 0) s.restarts[b].push_back(*at);
    // A new leg: the start (leg 1), marks 1..5 (legs 2..6), the finish (7).
    const int leg = c.to % 10;
    // Codes are compared by their last digit, so 1 to 2 records Mark 1 while 12 to 2 records
    // nothing. Reaching the same leg again overwrites the earlier event.
    if (c.to >= 1 && c.to <= 7 && c.to == leg && c.from % 10 != leg) {
      s.points[b][static_cast<std::size_t>(leg - 1)] = *at;
    }
  }

  std::optional<int> lastLead;
  for (int m = 0; m < 7; ++m) {
    PointRow row;
    row.name = kPointNames[static_cast<std::size_t>(m)];
    for (int b = 0; b < 2; ++b) {
      if (s.points[b][static_cast<std::size_t>(m)]) {
        row.raceClock[b] = s.points[b][static_cast<std::size_t>(m)]->raceClock;
      }
    }
    if (row.raceClock[0] && row.raceClock[1]) {
      // Positive when boat 1 was there first. Clocks 100 and 104 give a lead of 4; 210 and 211
      // next give 1, a gain of -3. Points that either boat lacks are skipped, so a gain may span
      // several rows.
      row.lead = *row.raceClock[1] - *row.raceClock[0];
      if (lastLead) row.gain = *row.lead - *lastLead;
      lastLead = row.lead;
    }
    s.table.push_back(row);
  }

  if (match.outcomeCode) {
    const int code = *match.outcomeCode;
    // The last digit is the winner and the rest the reason: 21 means boat 1 won because boat 2
    // left the course.
    s.winner = code % 10;
    const int loser = s.winner == 1 ? 2 : 1;
    const int reason = code / 10;
    auto lastOf = [&](int boat) -> std::optional<TrackPoint> {
      const auto& track = s.tracks[static_cast<std::size_t>(boat - 1)];
      if (track.empty()) return std::nullopt;
      return track.back();
    };
    switch (reason) {
      case 0:
        s.reason = "finished first";
        break;
      case 1: {
        s.reason = "BOAT COLLISION PROTEST";
        const auto one = lastOf(1);
        const auto two = lastOf(2);
        if (one && two) {
          // Set midway between the boats' last points, at the later of their clocks, with boat 0
          // as it belongs to neither. Without both tracks there is no incident.
          s.incident =
              Incident{IncidentKind::kCollision, 0, std::max(one->raceClock, two->raceClock),
                       (one->x + two->x) / 2, (one->y + two->y) / 2};
        }
        break;
      }
      case 2:
      case 3: {
        s.reason = reason == 2 ? "COURSE BOUNDARY PROTEST" : "the other VESSEL SINKING";
        if (const auto p = lastOf(loser)) {
          s.incident = Incident{reason == 2 ? IncidentKind::kRunOff : IncidentKind::kCapsize, loser,
                                p->raceClock, p->x, p->y};
        }
        break;
      }
      default:
        s.reason = "outcome " + std::to_string(code);
        break;
    }
  }

  const MatchOptions& o = match.options;
  std::string title = s.boatNames[0] + " v " + s.boatNames[1] + ": ";
  if (s.winner == 1 || s.winner == 2) {
    title += s.boatNames[static_cast<std::size_t>(s.winner - 1)] + " won";
    if (*match.outcomeCode / 10 != 0) {
      title += " by " + s.reason;
    } else if (s.table[6].lead) {
      // Row 6 is the finish, present because the loop above adds all seven rows. The sign only
      // tells which boat led, so it is dropped.
      title += ", first to finish, by " + RaceTime(std::abs(*s.table[6].lead));
    } else {
      title += ", first to finish";
    }
  } else {
    title += "no result";
  }
  title += " | seed " + Number(o.seed) + ", " + PlayModeText(o.playMode) + ", length " +
           std::to_string(o.Length()) + ", difficulty " + std::to_string(o.Difficulty());
  s.title = title;
  return s;
}

}  // namespace kelvane::chart
