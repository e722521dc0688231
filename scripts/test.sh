#!/usr/bin/env bash
# Builds Kelvane and runs every test: once plainly with warnings as errors, once under
# AddressSanitizer and UndefinedBehaviorSanitizer. The benchmarks are built too (not timed).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --with-window-tests --with-package
jobs=$(nproc)

cmake -S . -B build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVANE_WERROR=ON \
  -DKELVANE_BENCH=ON >/dev/null
cmake --build build-test -j"$jobs"
(cd build-test && ctest --output-on-failure -j"$jobs")

cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DKELVANE_WERROR=ON \
  -DKELVANE_SANITIZE=ON >/dev/null
cmake --build build-sanitize -j"$jobs"
(cd build-sanitize && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  LSAN_OPTIONS="suppressions=$PWD/../tests/lsan.supp" ctest --output-on-failure -j"$jobs")
scripts/ci/release-build.sh
scripts/ci/package.sh
scripts/ci/headless-only.sh
scripts/ci/play-without-root.sh
scripts/ci/web.sh
scripts/ci/fuzz.sh
scripts/ci/soak.sh
echo "All tests passed, plain and under the sanitizers."
