#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, address and undefined-behaviour sanitizers) and runs each
# for a bounded time on its committed seed corpus. The targets run side by side, sharing the
# machine's cores. A crash, a sanitizer report or a broken property fails the run and leaves the
# input in build/fuzz/findings/.
#
#   scripts/fuzz.sh            # 60 s a target
#   FUZZ_SECONDS=600 scripts/fuzz.sh dispatcher
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${FUZZ_SECONDS:-60}

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

# Every target fuzz/CMakeLists.txt declares, unless some are named: a new one is fuzzed without
# being listed here as well.
targets=("$@")
if ((${#targets[@]} == 0)); then
    for fuzzer in build/fuzz/fuzz/*_fuzzer; do
        name=${fuzzer##*/}
        targets+=("${name%_fuzzer}")
    done
fi

findings=build/fuzz/findings
mkdir -p "$findings"
echo "=== fuzzing ${targets[*]} for ${seconds} s ==="
pids=()
for target in "${targets[@]}"; do
    # New inputs go to a working corpus in the build tree; the committed seeds stay as they are.
    work=build/fuzz/corpus/${target}
    mkdir -p "$work"
    "build/fuzz/fuzz/${target}_fuzzer" -max_total_time="$seconds" -timeout=10 \
        -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$findings/${target}-" \
        "$work" "fuzz/corpus/${target}" 2>"build/fuzz/${target}.log" &
    pids+=("$!")
done

failed=0
for i in "${!targets[@]}"; do
    target=${targets[$i]}
    if wait "${pids[$i]}"; then
        echo "--- ${target}"
        grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)' \
            "build/fuzz/${target}.log" || true
    else
        tail -n 60 "build/fuzz/${target}.log"
        echo "fuzz: ${target} failed; the input is in ${findings}" >&2
        failed=1
    fi
done
exit "$failed"
