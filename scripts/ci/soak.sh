#!/usr/bin/env bash
# CI: a short soak of a few hundred headless races under the sanitizers.
set -euo pipefail
cd "$(dirname "$0")/../.."
scripts/install-deps.sh --with-fuzz
scripts/soak.sh --races 300 --jobs "$(nproc)" --build build-sanitize
