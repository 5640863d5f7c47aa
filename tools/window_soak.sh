#!/usr/bin/env bash
# Plays the game in a real window under a private Xvfb for MINUTES of real time with random input
# (walking keys held, the look field dragged, clicks anywhere, the game's keys, shakes, and the
# window resized now and then) on a fresh save, and samples the game's resident memory and open
# descriptors once a minute. Prints one line a sample and a verdict: the run fails when the game
# dies, or when memory or descriptors keep growing after the first minutes.
#
#   tools/window_soak.sh MINUTES [SHOTS_DIR [GAME OPTIONS...]]
#                                  (SHOTS_DIR: a screenshot of the screen each minute, or "")
#
# WINDOW_SOAK_RESIZES: of every 20 actions, how many resize the window (default 1; more to hunt
# for memory that follows window sizes).
#
# GORRAK_EXE plays another build of the game (a copy, so that building on during the soak does
# not change the game under it); SHOT_COMMAND takes the screenshots (default ImageMagick's
# `import -window root`; the PNG's path is appended).
#
# Flat means: the last third of the samples stays within 24 MiB of the highest sample of the
# middle third (the village is loaded by then), and descriptors end at most 4 above where the
# second sample stood.
set -euo pipefail
minutes=${1:?usage: tools/window_soak.sh MINUTES [SHOTS_DIR]}
shots=${2:-}
root="$(cd "$(dirname "$0")/.." && pwd)"
exe="${GORRAK_EXE:-$root/build/app/gorrak}"
[ -x "$exe" ] || { echo "window_soak: no game at $exe: build it first (cmake --build build --target gorrak)" >&2; exit 2; }
command -v xdotool > /dev/null && command -v xvfb-run > /dev/null ||
  { echo "window_soak: needs xdotool and xvfb-run (tools/setup.sh installs them)" >&2; exit 2; }
[ -n "$shots" ] && mkdir -p "$shots"

if [ -z "${WINDOW_SOAK_INSIDE:-}" ]; then
  export WINDOW_SOAK_INSIDE=1
  exec xvfb-run -a -s "-screen 0 1600x1000x24" "$0" "$@"
fi

shift $(( $# < 2 ? $# : 2 ))  # the rest goes to the game
work=$(mktemp -d)
trap 'kill "$game" 2> /dev/null; wait "$game" 2> /dev/null; rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/xdg" HOME="$work" SDL_AUDIODRIVER=dummy
"$exe" --trace "$@" > "$work/out.txt" 2> "$work/err.txt" &
game=$!

window=""
for _ in $(seq 100); do
  window=$(xdotool search --pid "$game" 2> /dev/null | head -1 || true)
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "window_soak: the game opened no window" >&2; cat "$work/err.txt" >&2; exit 1; }

rss() { awk '/^VmRSS:/ { print int($2 / 1024) }' "/proc/$game/status"; }
fds() { ls "/proc/$game/fd" | wc -l; }
width=1280 height=720
held=""

# The scene shown, from the game's --trace lines.
scene() { tail -n 1 "$work/out.txt" 2> /dev/null | awk '$1 == "trace:" { print $3 }'; }

# One random action, as a hand on the screen and the keyboard, of a player who keeps playing:
# straight on to the intro's door, the menu's PLAY and nothing else there (Escape and EXIT leave
# the game), and in the village anything but a click on the die panel's QUIT (100 px right of
# the middle, 226 below, on the 1280 x 720 the canvases are laid out for).
act() {
  # The canvases scale by the smaller of width / 1280 and height / 720 (a portrait window by its
  # width): s100 is 100 reference pixels on this window.
  local s100=$((width * 720 < height * 1280 ? width * 100 / 1280 : height * 100 / 720))
  local x=$((RANDOM % width)) y=$((RANDOM % height))
  case "$(scene)" in
    # Nothing shown yet: a drag now would turn the intro's player away from its door for good.
    "") sleep 0.2; return ;;
    Menu) xdotool mousemove --window "$window" $((width / 2)) $((height / 2 - 7 * s100 / 10)) click 1; sleep 0.5; return ;;
    # The intro's door is straight ahead: walk to it, as a first-time player does.
    Intro) [ "$held" = w ] || { [ -n "$held" ] && xdotool keyup "$held"; held=w; xdotool keydown w; }; return ;;
  esac
  if [ "$x" -gt $((width / 2 - s100 / 2)) ] && [ "$x" -lt $((width / 2 + 3 * s100)) ] &&
     [ "$y" -gt $((height / 2 + 3 * s100 / 2)) ] && [ "$y" -lt $((height / 2 + 3 * s100)) ]; then
    y=$((y - 2 * s100))
  fi
  local pick=$((RANDOM % 20))
  [ $((RANDOM % 20)) -lt $((${WINDOW_SOAK_RESIZES:-1} - 1)) ] && pick=18
  case $pick in
    0|1|2|3) xdotool mousemove --window "$window" "$x" "$y" click 1 ;;
    4|5|6) # a drag over the look field
      xdotool mousemove --window "$window" $((width / 2 + RANDOM % (width / 2))) "$y" mousedown 1 \
        mousemove --window "$window" $((width / 2 + RANDOM % (width / 2))) $((RANDOM % height)) mouseup 1 ;;
    7|8|9|10) # walk: hold one direction for a while
      [ -n "$held" ] && xdotool keyup "$held"
      held=$(echo w a s d w w | tr ' ' '\n' | shuf -n 1)
      xdotool keydown "$held" ;;
    11) [ -n "$held" ] && xdotool keyup "$held"; held="" ;;
    12) xdotool key space ;;
    13) xdotool key e ;;
    14) xdotool key f ;;
    15) xdotool keydown x; sleep 0.3; xdotool keyup x ;;
    16) [ "$(scene)" = SampleScene ] && xdotool key Escape ;;  # pauses there; quits the menu
    17) xdotool key Tab; xdotool mousemove_relative -- $((RANDOM % 200 - 100)) $((RANDOM % 100 - 50)); xdotool key Tab ;;
    18) # a new window size: every text is drawn at a new pixel size
      width=$((640 + RANDOM % 760)) height=$((360 + RANDOM % 460))  # inside the 1600 x 1000 screen
      xdotool windowsize "$window" "$width" "$height" ;;
    19) sleep 0.5 ;;
  esac
}

printf 'minute  rss MiB  descriptors  scene\n'
samples_rss=() samples_fds=()
start=$(date +%s)
for minute in $(seq 0 "$minutes"); do
  while [ $(( $(date +%s) - start )) -lt $((minute * 60)) ]; do
    kill -0 "$game" 2> /dev/null || break 2
    act 2> /dev/null || true
    sleep 0.05
  done
  kill -0 "$game" 2> /dev/null || break
  r=$(rss) f=$(fds)
  samples_rss+=("$r") samples_fds+=("$f")
  printf '%6d  %7d  %11d  %s\n' "$minute" "$r" "$f" "$(scene)"
  [ -n "$shots" ] && ${SHOT_COMMAND:-import -window root} "$shots/minute-$(printf %02d "$minute").png" 2> /dev/null || true
done

if ! kill -0 "$game" 2> /dev/null; then
  wait "$game" && status=0 || status=$?
  echo "window_soak: FAILED: the game ended (status $status) after ${#samples_rss[@]} samples" >&2
  tail -20 "$work/err.txt" >&2
  exit 1
fi
n=${#samples_rss[@]}
if [ "$n" -lt 4 ]; then echo "window_soak: $n samples; too short to judge flatness"; exit 0; fi
third=$((n / 3))
middle_max=0 last_max=0
for ((i = third; i < 2 * third; ++i)); do [ "${samples_rss[$i]}" -gt "$middle_max" ] && middle_max=${samples_rss[$i]}; done
for ((i = 2 * third; i < n; ++i)); do [ "${samples_rss[$i]}" -gt "$last_max" ] && last_max=${samples_rss[$i]}; done
fd_start=${samples_fds[1]} fd_end=${samples_fds[$((n - 1))]}
echo "window_soak: scenes in turn: $(awk '$1 == "trace:" { print $3 }' "$work/out.txt" | uniq | awk '{ n[$1]++ } END { for (s in n) printf "%s %d  ", s, n[s] }')"
echo "window_soak: rss highest $middle_max MiB in the middle third, $last_max MiB in the last; descriptors $fd_start at minute 1, $fd_end at the end"
grep -c . "$work/err.txt" > /dev/null && echo "window_soak: the game's stderr (last lines):" && tail -5 "$work/err.txt"
if [ "$last_max" -gt $((middle_max + 24)) ] || [ "$fd_end" -gt $((fd_start + 4)) ]; then
  echo "window_soak: FAILED: memory or descriptors grew" >&2
  exit 1
fi
echo "window_soak: flat"
