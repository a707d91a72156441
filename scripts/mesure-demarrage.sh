#!/usr/bin/env bash
# Start-up time of the program with the demo resource folder: each loading step and the time from
# process start to the home page, for several runs, then the median. Runs under xvfb-run when there
# is no display. Uses a throw-away home folder.
#
#   scripts/mesure-demarrage.sh [runs] [build folder]
set -euo pipefail
if [ "${1:-}" = "--sous-xvfb" ]; then interne=1; shift; else interne=0; fi
runs="${1:-5}"
build="${2:-build}"
programme="$(cd "$build" && pwd)/quilmo3d"
[ -x "$programme" ] || { echo "build the program first: make build" >&2; exit 1; }
if [ "$interne" = 0 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1600x1000x24" "$0" --sous-xvfb "$runs" "$build"
fi
maison="$(mktemp -d)"
trap 'rm -rf "$maison"' EXIT

run_all() {
  for i in $(seq 1 "$runs"); do
    # A first run each time (no settings), but the caches of a user's session (fonts) kept.
    rm -rf "$maison/h/data"; mkdir -p "$maison/h/run"; chmod 700 "$maison/h/run"
    HOME="$maison/h" XDG_DATA_HOME="$maison/h/data" XDG_CONFIG_HOME="$maison/h/config" \
      XDG_RUNTIME_DIR="$maison/h/run" QUILMO3D_MESURES=quitter "$programme" 2>&1 >/dev/null |
      grep "start-up" | sed "s/^/run $i: /"
  done
}
sortie="$(run_all)"
echo "$sortie"
echo
for cle in "start-up to home page   " "start-up to home page without the probe" "step OpenGL probe"; do
  echo "$sortie" | grep "$cle" | awk '{print $(NF-1)}' | sort -n |
    awk -v k="$cle" '{v[NR]=$1} END {if (NR) printf "median %-40s %8.1f ms (%d runs)\n", k, v[int((NR+1)/2)], NR}'
done
