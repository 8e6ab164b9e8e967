#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test. With --sanitize the same
# happens in build-asan/, built with AddressSanitizer and UndefinedBehaviorSanitizer: the first
# memory error, leak or undefined behaviour fails the test that met it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
if [[ "${1:-}" == --sanitize ]]; then
  # -O1 with line tables only: quicker to build than the usual build, and enough for the
  # sanitizers' reports; assertions stay on. The benchmarks are not built.
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
    -DKOVRA_SANITIZE=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=TRUE >/dev/null
  ninja -C build-asan -j2
  cd build-asan
  export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
else
  scripts/build.sh
  cd build
fi
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j2 --timeout 300
