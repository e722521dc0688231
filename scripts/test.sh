#!/usr/bin/env bash
# Builds Kelvane and runs every test: once plainly with warnings as errors, once under
# AddressSanitizer and UndefinedBehaviorSanitizer. The benchmarks are built too (not timed).
# After the plain tests, the server is loaded with 100 matches at once
# (scripts/ci/server-load.sh), and the code's habits are checked: its layout (clang-format),
# clang-tidy's checks and includes that run only downward.
# A stage that cannot run here (status 77: the package test and the second user's run need
# root) says why, and is named again at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
# Every package of every stage, named in one message before anything is built.
scripts/install-deps.sh --all
jobs=$(nproc)
skipped=() reasons=()
# Runs a stage that may not be able to run here; its standard error is kept to give its reason.
stage() {
  local status=0 log
  log=$(mktemp)
  { "$@" 2>&1 1>&3 3>&- | tee "$log" >&2; } 3>&1 || status=$?
  if [ "$status" -eq 77 ]; then
    skipped+=("$1")
    reasons+=("$1: $(tail -n 1 "$log")")
    status=0
  fi
  rm -f "$log"
  return "$status"
}

cmake -S . -B build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVANE_WERROR=ON \
  -DKELVANE_BENCH=ON >/dev/null
cmake --build build-test -j"$jobs"
(cd build-test && ctest --output-on-failure -j"$jobs")
scripts/ci/server-load.sh build-test
# The habits of the code, each named when it fails: the layout clang-format gives, the checks
# of .clang-tidy (from the plain build's compile commands) and includes that run only downward.
habits=()
scripts/ci/format-check.sh || habits+=(format-check)
scripts/ci/tidy-check.sh build-test || habits+=(tidy-check)
tools/checks/include_floors_check.sh || habits+=(include_floors_check)
if [ ${#habits[@]} -ne 0 ]; then
  echo "Failed: ${habits[*]}" >&2
  exit 1
fi
stage scripts/ci/another-user.sh build-test

cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DKELVANE_WERROR=ON \
  -DKELVANE_SANITIZE=ON >/dev/null
cmake --build build-sanitize -j"$jobs"
(cd build-sanitize && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  LSAN_OPTIONS="suppressions=$PWD/../tests/lsan.supp" ctest --output-on-failure -j"$jobs")
scripts/ci/release-build.sh
stage scripts/ci/package.sh
scripts/ci/headless-only.sh
scripts/ci/setup-without-root.sh
scripts/ci/web.sh
scripts/ci/fuzz.sh
scripts/ci/soak.sh
if [ ${#skipped[@]} -ne 0 ]; then
  echo "Skipped here:"
  printf '  %s\n' "${reasons[@]}"
  echo "All other tests passed, plain and under the sanitizers; skipped: ${skipped[*]}."
else
  echo "All tests passed, plain and under the sanitizers."
fi
