#include "app/app.h"

int main(int argc, char** argv) {
  return kelvane::RunKelvane(argc, argv);
}
