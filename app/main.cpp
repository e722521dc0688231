/*
 * Runs RunKelvane inside RunToAnEnd, whose result becomes the exit status.
 */
#include "app/app.h"
#include "app/last_resort.h"

int main(int argc, char** argv) {
  return kelvane::RunToAnEnd([&] { return kelvane::RunKelvane(argc, argv); });
}
