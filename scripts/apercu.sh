#!/usr/bin/env bash
# Looks at the program without a display: starts it under a virtual X server with a throw-away
# home folder (nothing is written into the repository nor into your own settings), waits for the
# home page, saves a screenshot and ends the program before the virtual server goes.
#
#   scripts/apercu.sh [--langue fr|en|de|nl|es|it|ca|be|ru|dk|no|se|fi|pl|pt|cs|ro] [--sortie shot.png] [--build build] [--actions "xdotool args; ..."] [--arguments "program args"]
#
# --actions: xdotool commands run after the home page is shown, separated by ';' (for example
# "mousemove 300 200 click 1; sleep 0.5"), to reach another page before the picture is taken.
# --arguments: given to the program, split at blanks (for example "--traductions").
set -euo pipefail

langue=fr
sortie="${TMPDIR:-/tmp}/quilmo3d-apercu.png"
build=build
actions=""
arguments=""
while [ $# -gt 0 ]; do
  case "$1" in
    --langue) langue="$2"; shift 2 ;;
    --sortie) sortie="$2"; shift 2 ;;
    --build) build="$2"; shift 2 ;;
    --actions) actions="$2"; shift 2 ;;
    --arguments) arguments="$2"; shift 2 ;;
    -h|--help) sed -n '2,11p' "$0"; exit 0 ;;
    *) echo "unknown option: $1" >&2; exit 2 ;;
  esac
done
case "$langue" in
  fr) locale=fr_FR.UTF-8 ;;
  en) locale=en_GB.UTF-8 ;;
  de) locale=de_DE.UTF-8 ;;
  nl) locale=nl_NL.UTF-8 ;;
  es) locale=es_ES.UTF-8 ;;
  it) locale=it_IT.UTF-8 ;;
  ca) locale=fr_CA.UTF-8 ;;
  be) locale=fr_BE.UTF-8 ;;
  ru) locale=ru_RU.UTF-8 ;;
  dk) locale=da_DK.UTF-8 ;;
  no) locale=nb_NO.UTF-8 ;;
  se) locale=sv_SE.UTF-8 ;;
  fi) locale=fi_FI.UTF-8 ;;
  pl) locale=pl_PL.UTF-8 ;;
  pt) locale=pt_PT.UTF-8 ;;
  cs) locale=cs_CZ.UTF-8 ;;
  ro) locale=ro_RO.UTF-8 ;;
  *) echo "--langue: one of fr en de nl es it ca be ru dk no se fi pl pt cs ro" >&2; exit 2 ;;
esac
programme="$(cd "$build" && pwd)/quilmo3d"
[ -x "$programme" ] || { echo "build the program first: make build" >&2; exit 1; }
case "$sortie" in /*) ;; *) sortie="$(pwd)/$sortie" ;; esac

maison="$(mktemp -d)"
trap 'rm -rf "$maison"' EXIT
export QUILMO_APERCU_PROGRAMME="$programme" QUILMO_APERCU_SORTIE="$sortie" QUILMO_APERCU_ACTIONS="$actions"
export QUILMO_APERCU_MAISON="$maison" QUILMO_APERCU_LOCALE="$locale" QUILMO_APERCU_ARGUMENTS="$arguments"

xvfb-run -a -s "-screen 0 1600x1000x24" bash -c '
  set -u
  export HOME="$QUILMO_APERCU_MAISON/home" XDG_DATA_HOME="$QUILMO_APERCU_MAISON/data"
  export XDG_CONFIG_HOME="$QUILMO_APERCU_MAISON/config" XDG_RUNTIME_DIR="$QUILMO_APERCU_MAISON/run"
  mkdir -p "$HOME" "$XDG_RUNTIME_DIR"; chmod 700 "$XDG_RUNTIME_DIR"
  export LANG="$QUILMO_APERCU_LOCALE" LC_ALL="$QUILMO_APERCU_LOCALE" QUILMO3D_MESURES=1
  journal="$QUILMO_APERCU_MAISON/journal.txt"
  read -ra arguments <<< "$QUILMO_APERCU_ARGUMENTS"
  "$QUILMO_APERCU_PROGRAMME" "${arguments[@]}" 2>"$journal" &
  pid=$!
  for _ in $(seq 1 200); do
    grep -q "start-up to home page" "$journal" 2>/dev/null && break
    sleep 0.05
  done
  sleep 0.5
  IFS=";" read -ra pas <<< "$QUILMO_APERCU_ACTIONS"
  for p in "${pas[@]}"; do
    [ -n "${p// }" ] && eval "xdotool $p"
  done
  sleep 0.5
  import -window root "$QUILMO_APERCU_SORTIE"
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  grep "start-up" "$journal" || true
' 2> >(grep -v "setlocale" >&2)
echo "screenshot: $sortie"
