#!/usr/bin/env bash
# Plays the story's playthrough in a window and writes a picture at each of its milestones.
#   tools/story_shots.sh [DIR]        pictures into DIR (default build/story-shots-640)
#   tools/story_shots.sh --readme     the same, then refreshes the README's two pictures
# Runs under a private Xvfb when there is no display. The pictures are 640 x 360, the frame
# time 0.1 s (as the window test plays it, at 480 x 270), so a run takes about a minute.
set -euo pipefail
cd "$(dirname "$0")/.."
readme=0
dir=build/story-shots-640
if [ "${1:-}" = "--readme" ]; then readme=1; elif [ -n "${1:-}" ]; then dir=$1; fi
cmake --build build -j3 --target gorrak
rm -rf "$dir"
run=(build/app/gorrak --window --size 640x360 --dt 0.1 --milestone-shots "$dir"
     --script tests/scenarios/story_playthrough.scn)
if [ -n "${DISPLAY:-}" ]; then SDL_AUDIODRIVER=dummy "${run[@]}"
else SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 640x360x24" "${run[@]}"; fi
if [ "$readme" = 1 ]; then
    mkdir -p docs/pictures
    cp "$dir"/*-street.png docs/pictures/village-at-night.png
    cp "$dir"/*-note.png docs/pictures/code-note.png
    echo "refreshed docs/pictures/village-at-night.png and docs/pictures/code-note.png"
fi
echo "pictures in $dir"
