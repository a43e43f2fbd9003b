#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and UndefinedBehaviorSanitizer,
# and runs every test; then builds the MIDI and playback tests with ThreadSanitizer and runs them.
# Exits non-zero when any test fails or a race is found. CMAKE_BUILD_PARALLEL_LEVEL and
# KO_TEST_JOBS limit the build and test jobs on a shared machine; KO_TEST_BUILD_DIR names the
# build folder (the ThreadSanitizer build goes beside it, in the same name with "-tsan").
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

build=${KO_TEST_BUILD_DIR:-build/asan}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKO_SANITIZE=ON -DKO_BUILD_BENCH=OFF
cmake --build "$build"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$build" --output-on-failure -j "${KO_TEST_JOBS:-$(nproc)}"

# The threads of the song clock, the output and the synthesizer's loading, under ThreadSanitizer:
# a build folder of its own with only the MIDI and playback tests. Suppressed are only reports
# inside libraries not built for the sanitizer (scripts/tsan.supp, one comment per entry).
tsan=${KO_TEST_BUILD_DIR:+$KO_TEST_BUILD_DIR-tsan}
tsan=${tsan:-build/tsan}
cmake -S . -B "$tsan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKO_SANITIZE_THREAD=ON \
  -DKO_BUILD_BENCH=OFF -DKO_BUILD_GUI=OFF
cmake --build "$tsan" --target midi_tests playback_tests
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$PWD/scripts/tsan.supp"
"$tsan/midi/midi_tests" --gtest_brief=1
"$tsan/fieldview/playback_tests" --gtest_brief=1
