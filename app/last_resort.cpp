#include "app/last_resort.h"

#include <cstdio>
#include <exception>
#include <iostream>
#include <new>
#include <string>

#include "host/printable_text.h"

namespace kelvane {

int RunToAnEnd(const std::function<int()>& run) {
  try {
    return run();
  } catch (const std::bad_alloc&) {
    // Nothing more is asked of the memory that ran out.
    std::fputs("kelvane: out of memory\n", stderr);
  } catch (const std::exception& error) {
    std::cerr << "kelvane: internal error: " << PrintableText(error.what()) << std::endl;
  } catch (...) {
    std::cerr << "kelvane: internal error" << std::endl;
  }
  return 1;
}

}  // namespace kelvane
