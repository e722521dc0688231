// The font reader (the text items of the font file): a file is read or refused; the items
// read never hold a line end, reading fewer items gives the first of them, and items written
// back one quoted item a line read back the same.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  kelvane::fuzz::ByteReader in(data, size);
  const int wanted = in.Byte() % 100;  // the game reads 95
  kelvane::fuzz::WriteDataFile("ASCS11.GRP", in.Rest());
  kelvane::fuzz::KeyFeedBackend backend;
  kelvane::PlatformOptions options;
  options.dataDir = kelvane::fuzz::PrivateDataDir();
  kelvane::VirtualPC pc(backend, options);
  std::vector<std::string> items;
  try {
    items = pc.ReadTextItems("ASCS11.GRP", wanted);
  } catch (const kelvane::PlatformError&) {
    return 0;
  }
  KELVANE_FUZZ_CHECK(static_cast<int>(items.size()) == wanted, "as many items as asked for");
  std::string written;
  bool quotable = true;
  for (const std::string& item : items) {
    KELVANE_FUZZ_CHECK(item.find_first_of("\r\n") == std::string::npos, item);
    quotable = quotable && item.find('"') == std::string::npos;
    written += "\"" + item + "\"\n";
  }
  if (wanted > 0) {
    const std::vector<std::string> fewer = pc.ReadTextItems("ASCS11.GRP", wanted - 1);
    KELVANE_FUZZ_CHECK(std::equal(fewer.begin(), fewer.end(), items.begin()),
                       "fewer items are the first ones");
  }
  if (quotable) {
    kelvane::fuzz::WriteDataFile("AGAIN.GRP", written);
    KELVANE_FUZZ_CHECK(pc.ReadTextItems("AGAIN.GRP", wanted) == items, written);
  }
  return 0;
}
