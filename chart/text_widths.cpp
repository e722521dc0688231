#include "chart/text_widths.h"

#include <array>

namespace kelvane::chart {

namespace {

// The widths of ' ' to '~' in thousandths of the font size, unhinted, regular and bold
// (tools/generate/chart_text_widths.cpp).
constexpr std::array<std::array<short, 95>, 2> kWidths{{
    // regular, ' ' to '~'
    {{318,  401, 460, 838, 636, 950, 780, 275, 390, 390, 500, 838, 318, 361, 318, 337,
      636,  636, 636, 636, 636, 636, 636, 636, 636, 636, 337, 337, 838, 838, 838, 531,
      1000, 684, 686, 698, 770, 632, 575, 775, 752, 295, 295, 656, 557, 863, 748, 787,
      603,  787, 695, 635, 611, 732, 684, 989, 685, 611, 685, 390, 337, 390, 838, 500,
      500,  613, 635, 550, 635, 615, 352, 635, 634, 278, 278, 579, 278, 974, 634, 612,
      635,  635, 411, 521, 392, 634, 592, 818, 592, 592, 525, 636, 337, 636, 838}},
    // bold, ' ' to '~'
    {{348,  456, 521, 838, 696, 1002, 872, 306,  457, 457, 523, 838, 380, 415,  380, 365,
      696,  696, 696, 696, 696, 696,  696, 696,  696, 696, 400, 400, 838, 838,  838, 580,
      1000, 774, 762, 734, 830, 683,  683, 821,  837, 372, 372, 775, 637, 995,  837, 850,
      733,  850, 770, 720, 682, 812,  774, 1103, 771, 724, 725, 457, 365, 457,  838, 500,
      500,  675, 716, 593, 716, 678,  435, 716,  712, 343, 343, 665, 343, 1042, 712, 687,
      716,  716, 493, 595, 478, 712,  652, 924,  645, 652, 582, 712, 365, 712,  838}},
}};
// Any other character: as wide as an "n".
constexpr int kOtherWidth = 634;

}  // namespace

double FaceTableMeasure::Width(const std::string& text, double size, bool bold) const {
  const auto& widths = kWidths[bold ? 1 : 0];
  long total = 0;
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    // Bytes after the first of a UTF-8 character add nothing.
    if ((u & 0xC0) == 0x80) continue;
    total += u >= ' ' && u <= '~' ? widths[u - ' '] : kOtherWidth;
  }
  return static_cast<double>(total) * size / 1000;
}

}  // namespace kelvane::chart
