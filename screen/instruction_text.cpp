/*
 * Holds the instruction pages as constant rows of text and hands them out one numbered block at a
 * time. A page with pictures is split into several blocks, because the caller prints a block,
 * draws, then prints the next. The block table at the end joins the arrays into one sequence, so a
 * block's place there, not its name, decides when it appears. Each text starts with its markup
 * character, and a doubled backslash in the source is a single one in the string. Two entries may
 * share a row: a title at the left edge and a centred heading beside it.
 */
#include "screen/instruction_text.h"

#include <array>

namespace kelvane {

namespace {

// Shared by the seven pages that have another page after them; the last page ends with its own
// prompt. It carries no markup character, so it is centred: 46 characters give column 40 - 46 / 2
// = 17. A leading '^' or backslash would move it to the left edge.
constexpr std::string_view kNextPage = "Press any Key to Learn more about the Kelvane.";

// Page 1: the keys.
constexpr InstructionRow kKeys[] = {
    {1, "INSTRUCTIONS"},
    {3, "The Following Keys are available to the Skipper of AUSTRALIA II"},
    {4, "to direct the Movement and Operation of his Vessel."},
    {6, "^M    The MAINSAIL is Raised if it is Down OR Everything is Lowered if it is Up"},
    {7, "^J    The JIB is Raised if it is Down OR Lowered if it is Up"},
    {8, "^S    The SPINNAKER is Raised if it is Down OR Lowered if it is Up"},
    {10, "\\           Raising any SAIL will automatically Raise the MAINSAIL and"},
    {11, "\\           Raising the SPINNAKER will automaticaly Lower the JIB and vice-versa."},
    {13, "^T    The SAILS are Pulled TIGHTER."},
    {14, "^L    The SAILS are LOOSENED."},
    {16, "\\0-9    Any number between 0 & 9 will set the SAIL TENSION ANGLE at that value."},
    {17, "\\                0  being as TIGHT as possible  ( 0 degrees)  &"},
    {18, "\\                9  being as LOOSE as possible  (90 degrees)"},
    {21, "^<    The RUDDER is Moved for MORE of a LEFT Turn or LESS of a RIGHT Turn"},
    {22, "^>    The RUDDER is Moved for MORE of a RIGHT Turn or LESS of a LEFT Turn"},
    {23, "^H    (Home) The RUDDER will be straightened."},
    {25, kNextPage},
};

// Page 2: the keyboard buffer.
constexpr InstructionRow kKeyboard[] = {
    {1, "\\KEYBOARD"},
    {1, "DETAILED INSTRUCTIONS ON KEYBOARB USAGE"},
    {3, "\\Every key you press is kept in a KEYBOARD BUFFER until it is needed."},
    {4, "\\At each update of the CONSOLE one RUDDER movement and one SAIL movement are"},
    {5, "\\taken from the buffer and carried out, so you may type your moves in advance"},
    {6, "\\while your boat sails on."},
    {8, "\\For instance, if you press a RUDDER key 4 times and then a SAIL key, the"},
    {9, "\\first RUDDER movement is made together with the SAIL movement at the next"},
    {10, "\\update, and the other 3 RUDDER movements are made one at a time at the 3"},
    {11, "\\updates that follow."},
    {13, "\\The ESCAPE key cancels every movement still waiting in the buffer, and a"},
    {14, "\\HIGH tone tells you that it has done so.  Use it when you have typed too"},
    {15, "\\far ahead or have changed your mind."},
    {17, "\\A LOWER tone sounds each time a key is taken from the buffer and carried"},
    {18, "\\out.  When no key is waiting no tone sounds, so you can hear when all the"},
    {19, "\\moves you typed have been used."},
    {25, kNextPage},
};

// Page 3: the console; the two helm pictures come between the blocks.
constexpr InstructionRow kConsole[] = {
    {1, "\\CONSOLE"},
    {1, "DETAILED INSTRUCTIONS FOR CONSOLE INTERPRETATION"},
    {3, "\\To assist each SKIPPER the CONSOLE at the right of the race screen supplies"},
    {4, "\\a detailed VIEW from the HELM of each boat and, below it, a PLAN of the boat."},
    {6, "If the MAINSAIL is DOWN then only the BOOM will be shown on the HELM View."},
};
// A block of its own because it falls between two helm pictures. The one with the bare boom has
// its water line at y 77 and is drawn before this row; the one with the sail is drawn after it, 50
// lower at y 127.
constexpr InstructionRow kConsoleMainsail[] = {
    {12, "Otherwise the MAINSAIL will be attached to the MAST."},
};
// Kept apart from the row above so that the prompt appears only once the second helm picture is
// complete, just before the wait for a key.
constexpr InstructionRow kConsoleEnd[] = {
    {25, kNextPage},
};

// Page 4: the sails, full, slack and at the ten tension angles.
constexpr InstructionRow kSails[] = {
    {1, "\\SAILS"},
    {1, "DETAILED INSTRUCTIONS ON SAIL OPTIONS"},
    {3, "There are 3 Types of SAIL SETTINGS as Viewed from the PLAN of the CONSOLE."},
    {5, "\\     MAINSAIL and JIB             MAINSAIL          MAINSAIL and SPINNAKER"},
};
// Printed between two rows of three sail plans. The first row is drawn with a fullness of 1, the
// second with -1, which leaves out the sheets and turns the spinnaker's closed sector into a bare
// arc. These rows therefore introduce the pictures that come after them.
constexpr InstructionRow kSailsSlack[] = {
    {11, "\\When the wind is not in the SAILS, because they are too LOOSE or the wind"},
    {12, "\\comes from the wrong direction, the SAILS appear as in the pictures below."},
};
// Comes before the loop that draws the ten settings. That loop writes the digits 0 to 9 itself on
// row 21, at columns 2, 10 and so on up to 74, so text added here must stay clear of that row.
constexpr InstructionRow kSailsTension[] = {
    {19, "There are 10 different TENSION ANGLES between 0 and 90 Degrees."},
};
// Held back until all ten tension pictures have been drawn.
constexpr InstructionRow kSailsEnd[] = {
    {25, kNextPage},
};

// Page 5: the rudder settings to each side.
constexpr InstructionRow kRudder[] = {
    {1, "\\RUDDER"},
    {1, "DETAILED INSTRUCTIONS ON RUDDER OPTIONS"},
    {3, "There are 9 Different Types of RUDDER SETTINGS."},
    {4, "Including 4 in each DIRECTION."},
    {6, "TO TURN RIGHT"},
};
// Separates two rows of five pictures. Those above use rudder angles of 0 to 4 sixteenths of Pi,
// those below the same angles negated. The straight rudder is thus drawn twice, which is why ten
// pictures show nine settings.
constexpr InstructionRow kRudderLeft[] = {
    {15, "TO TURN LEFT"},
};
// The prompt follows the second row of rudder pictures, so it needs a block of its own.
constexpr InstructionRow kRudderEnd[] = {
    {25, kNextPage},
};

// Page 6: tacking, explained by a wedge driven up an inclined plane.
constexpr InstructionRow kTacking[] = {
    {1, "\\TACKING"},
    {1, "DETAILED INSTRUCTIONS ON HOW TO TACK"},
    {3, "\\Sailing AGAINST the wind is much like driving a WEDGE up an INCLINED PLANE"},
    {4, "\\with a FORCE that pushes on it at RIGHT ANGLES to the plane, as drawn below."},
    {5, "\\The WEDGE is the boat, its sloping face the SAIL and the FORCE the WIND."},
};
// Printed after the wedge drawing, whose lowest point is y 95, so the text resumes at row 15 below
// it. Nothing more is drawn on this page, so the prompt can be part of this block.
constexpr InstructionRow kTackingForce[] = {
    {15, "\\The FORCE that drives the WEDGE (the boat) along the plane depends on the"},
    {16, "\\ANGLE between the face of the WEDGE (the sail) and the FORCE (the wind)."},
    {18, "\\It also depends on the ANGLE between the face of the WEDGE and the INCLINED"},
    {19, "\\PLANE, which stands for the direction in which the boat is heading."},
    {21, "\\The boat is driven forward hardest when the SAIL is set at HALF the angle"},
    {22, "\\between the direction of the boat and the direction of the wind.  Keep this"},
    {23, "\\in mind when you set the SAIL TENSION to beat up towards a mark."},
    {25, kNextPage},
};

// Page 7: the tension angle is that of the sail, not of the boom.
constexpr InstructionRow kTension[] = {
    {1, "\\SAILS"},
    {1, "TENSION AND CONFUSION"},
    {3, "\\The TENSION ANGLE shown on the CONSOLE is the angle of the SAIL to the boat"},
    {4, "\\and NOT that of the BOOM, so pulling the SAIL as TIGHT as possible into the"},
    {5, "\\wind gives the boat very little forward speed."},
    {7, "\\In real sailing the BOOM is pulled in much TIGHTER than this, while the SAIL"},
    {8, "\\itself billows out with the wind into a curve that stands well away from"},
    {9, "\\the line of the BOOM.  It is the angle of the SAIL that drives the boat, and"},
    {10, "\\that is the angle the TENSION keys set."},
    {12, "\\The drawing below shows a BOOM pulled in tight with its SAIL billowing out"},
    {13, "\\to a much wider TENSION ANGLE."},
    {18, "\\             BOOM TENSION ANGLE"},
    {20, "\\                                               SAIL"},
    {21, "\\                   SAIL TENSION ANGLE"},
    {25, kNextPage},
};

// Page 8: rounding the marks.
constexpr InstructionRow kMarkers[] = {
    {1, "\\MARKERS"},
    {1, "BOUY ROUNDING"},
    {3, "\\Each time a boat ROUNDS a MARK properly a MEDIUM tone sounds and the MARKERS"},
    {4, "\\indicator at the top of the race screen counts one more leg for that boat."},
    {5, "\\Keep an ear and an eye on them as you go round."},
    {7, "\\If there is no tone and the MARKERS indicator does not change, the MARK has"},
    {8, "\\not been rounded properly and the SKIPPER must go round the BUOY again."},
    {10, "\\Every BUOY is rounded turning to the LEFT, keeping it on the boat's left."},
    {11, "\\Take care when the boats sail DOWN the screen: they then appear upside down,"},
    {12, "\\so a LEFT turn of the boat is a turn to YOUR right as you watch it."},
    {25, "Press any Key to Commence the RACE."},
};

// The order here must match the calls that show the blocks: page 4, for example, takes blocks 6 to
// 9 with its pictures in between. A block added or moved without changing those calls shifts every
// later text onto the wrong picture or page. Spans let blocks of different lengths share one
// table. If the count were raised without adding an entry, the last span would be empty and print
// nothing.
constexpr std::array<std::span<const InstructionRow>, kInstructionBlockCount> kBlocks = {
    std::span<const InstructionRow>(kKeys),       std::span<const InstructionRow>(kKeyboard),
    std::span<const InstructionRow>(kConsole),    std::span<const InstructionRow>(kConsoleMainsail),
    std::span<const InstructionRow>(kConsoleEnd), std::span<const InstructionRow>(kSails),
    std::span<const InstructionRow>(kSailsSlack), std::span<const InstructionRow>(kSailsTension),
    std::span<const InstructionRow>(kSailsEnd),   std::span<const InstructionRow>(kRudder),
    std::span<const InstructionRow>(kRudderLeft), std::span<const InstructionRow>(kRudderEnd),
    std::span<const InstructionRow>(kTacking),    std::span<const InstructionRow>(kTackingForce),
    std::span<const InstructionRow>(kTension),    std::span<const InstructionRow>(kMarkers),
};

}  // namespace

// The returned span refers to constant arrays that last for the whole program, so the caller may
// keep it and has nothing to free.
std::span<const InstructionRow> InstructionBlock(int k) {
  // Blocks count from 1 and the array from 0, so block 16 is element 15. The checked access throws
  // std::out_of_range for 17, and also for 0, whose index of -1 becomes a huge unsigned value.
  return kBlocks.at(k - 1);
}

}  // namespace kelvane
