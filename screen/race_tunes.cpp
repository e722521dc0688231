/*
 * Looks up a tune's music string; several end with octave or length commands after the last note,
 * and a value without a case gives "".
 */
#include "screen/race_tunes.h"

namespace kelvane {

const char* TuneText(RaceTune tune) {
  switch (tune) {
    case RaceTune::kIncident:
      return "O1B.A.G.F.E.D.C.O0B.A.G.F.E.D.C.....O2";
    case RaceTune::kCrewCall:
      return "L6O0C.FFD.B...L8";
    case RaceTune::kWindShadow:
      return "L8O4C.FFD.B...";
    case RaceTune::kEarlyStart:
      return "O0L3E..C..D.F..C...O2L8";
    case RaceTune::kFinish:
      return "MsL15O3E....D.G.P10F.B......A.O4D.P10C.F......MnO2L8";
  }
  return "";
}

}  // namespace kelvane
