#!/usr/bin/env bash
# Runs every fuzz target of a QUILMO_FUZZ build for a set time each, several at once.
#   scripts/run-fuzz.sh <build dir> <seconds per target> [parallel jobs] [target name regex]
# Each target starts from the shipped seed files and tests/fuzz/seeds/<target>/, and keeps the
# inputs it finds in <build>/fuzz/corpus/<target>/ for the next run. A crash, a sanitizer report,
# an input that runs over 10 s or memory past 2 GB fails the run; the reproducer is named.
set -uo pipefail
BUILD=${1:?build dir}
SECONDS_PER_TARGET=${2:-60}
JOBS=${3:-$(nproc)}
FILTRE=${4:-.}
LISTE="$BUILD/fuzz/cibles.txt"
[ -f "$LISTE" ] || { echo "no $LISTE: configure with -DQUILMO_FUZZ=ON" >&2; exit 2; }
OUT="$BUILD/fuzz"
mkdir -p "$OUT/logs"

une_cible() {
  local name=$1 exe=$2 dict=$3 seeds=$4
  local corpus="$OUT/corpus/$name" art="$OUT/artifacts/$name/" log="$OUT/logs/$name.log"
  mkdir -p "$corpus" "$art"
  IFS='|' read -ra liste <<<"$seeds"
  for s in "${liste[@]}"; do
    if [ -d "$s" ]; then cp -n "$s"/* "$corpus"/ 2>/dev/null || true
    elif [ -f "$s" ]; then cp -n "$s" "$corpus/seed-$(basename "$s")"; fi
  done
  local opts=(-max_total_time="$SECONDS_PER_TARGET" -timeout=10 -rss_limit_mb=2048
              -artifact_prefix="$art" -print_final_stats=1)
  [ -n "$dict" ] && [ "$dict" != "-" ] && opts+=(-dict="$dict")
  local tmp
  tmp=$(mktemp -d "$( [ -d /dev/shm ] && echo /dev/shm || echo /tmp )/quilmo-fuzz-XXXXXX")
  QUILMO_FUZZ_DOSSIER="$tmp" "$exe" "${opts[@]}" "$corpus" >"$log" 2>&1
  local rc=$?
  rm -rf "$tmp"
  local execs rate
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  if [ $rc -eq 0 ]; then
    printf 'ok    %-28s %8s s %10s execs %7s exec/s\n' "$name" "$SECONDS_PER_TARGET" "${execs:-?}" "${rate:-?}"
  else
    local repro
    repro=$(grep -o "Test unit written to .*" "$log" | tail -1 | sed 's/Test unit written to //')
    printf 'FAIL  %-28s exit %d, reproducer: %s\n' "$name" "$rc" "${repro:-none (see $log)}"
    grep -m1 -E "^==[0-9]+==ERROR|runtime error|ALARM|out-of-memory|deadly signal" "$log" | sed 's/^/      /'
    echo "      replay: $exe ${repro:-<input>}   log: $log"
    return 1
  fi
}
export -f une_cible
export OUT SECONDS_PER_TARGET

echo "Fuzzing each target for ${SECONDS_PER_TARGET} s, ${JOBS} at once"
awk -F'\t' -v re="$FILTRE" '$1 ~ re' "$LISTE" | \
  xargs -d '\n' -P "$JOBS" -I{} bash -c 'IFS=$'"'"'\t'"'"' read -r n e d s <<<"$1"; une_cible "$n" "$e" "$d" "$s"' _ {} \
  | tee "$OUT/resume.txt"
if grep -q '^FAIL' "$OUT/resume.txt"; then
  echo "Fuzzing found faults: see the reproducers above." >&2
  exit 1
fi
