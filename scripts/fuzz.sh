#!/usr/bin/env bash
# Builds the fuzz targets (clang's libFuzzer with the address and undefined-behaviour
# sanitizers) and runs them side by side for SECONDS each (default 60), starting from
# the seed corpora in tests/fuzz/corpus; what they find new is kept in build-fuzz/corpus.
# Prints each target's executions; fails on the first crash, leak or hang found. JOBS
# caps the build's parallel jobs (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
seconds=${1:-60}
jobs=${JOBS:-$(nproc)}
targets=(plist preferences uci position engine_reply puzzle_file image_size stored_game)

CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCHESS_FUZZ=ON >/dev/null
cmake --build build-fuzz -j "$jobs" --target "${targets[@]/%/_fuzz}"

mkdir -p build-fuzz/logs
pids=()
for t in "${targets[@]}"; do
    mkdir -p "build-fuzz/corpus/$t"
    (cd build-fuzz && "bin/${t}_fuzz" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
        -artifact_prefix="logs/$t-" "corpus/$t" "../tests/fuzz/corpus/$t" >"logs/$t.log" 2>&1) &
    pids+=($!)
done
failed=0
for i in "${!targets[@]}"; do
    t=${targets[$i]}
    if ! wait "${pids[$i]}"; then
        echo "fuzz $t: FAILED, see build-fuzz/logs/$t.log"
        tail -n 40 "build-fuzz/logs/$t.log"
        failed=1
        continue
    fi
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "build-fuzz/logs/$t.log")
    echo "fuzz $t: $runs executions in $seconds s, no failure"
done
exit "$failed"
