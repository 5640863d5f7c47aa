#!/usr/bin/env bash
# Plays the story's playthrough in a window at 960 x 540 and prints, per milestone picture, the
# share of its pixels at white and its mean luminance (build/tools/picture_light).
#   tools/light_figures.sh [--brightness B] [DIR]   pictures into DIR (default build/light-figures)
# B is the player's brightness setting, 0.5 to 2 (default 1, the game's own). Runs under a private
# Xvfb when there is no display; a run takes a minute or two.
set -euo pipefail
cd "$(dirname "$0")/.."
brightness=""
dir=build/light-figures
while [ $# -gt 0 ]; do
    case "$1" in
        --brightness) brightness=$2; shift 2 ;;
        *) dir=$1; shift ;;
    esac
done
cmake --build build -j3 --target gorrak picture_light
rm -rf "$dir"
mkdir -p "$dir"
script=tests/scenarios/story_playthrough.scn
if [ -n "$brightness" ]; then
    # The same playthrough with the setting preset before its first line that does something.
    hundredths=$(awk -v b="$brightness" 'BEGIN { printf "%d", b * 100 + 0.5 }')
    script=$dir/playthrough.scn
    first=$(grep -n -m1 '^[a-z]' tests/scenarios/story_playthrough.scn | cut -d: -f1)
    { head -n $((first - 1)) tests/scenarios/story_playthrough.scn
      echo "store int settings.brightness $hundredths"
      tail -n +"$first" tests/scenarios/story_playthrough.scn; } > "$script"
fi
run=(build/app/gorrak --window --size 960x540 --dt 0.1 --milestone-shots "$dir/pictures" --script "$script")
# The run may stop short of the end on a slow machine; the pictures it took are still measured.
if [ -n "${DISPLAY:-}" ]; then SDL_AUDIODRIVER=dummy "${run[@]}" > "$dir/run.log" 2>&1 || true
else SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 960x540x24" "${run[@]}" > "$dir/run.log" 2>&1 || true; fi
build/tools/picture_light/picture_light "$dir/pictures"
