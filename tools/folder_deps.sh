#!/bin/sh
# Which game folders include which: one line "FROM -> TO  N" per pair of folders, N the number
# of includes, from the tree as it is or at a git revision. With --files, each include as well.
#
#   tools/folder_deps.sh [--files] [REVISION]
set -eu
cd "$(dirname "$0")/.."
files=0
if [ "${1:-}" = "--files" ]; then
    files=1
    shift
fi
folders="state progress player monsters puzzles areas services sounds"
if [ $# -gt 0 ]; then
    git grep -n '^#include "' "$1" -- $folders | sed "s|^$1:||"
else
    git grep -n '^#include "' -- $folders
fi | awk -v files="$files" -v folders="$folders" '
BEGIN { n = split(folders, list, " "); for (i = 1; i <= n; i++) game[list[i]] = 1 }
{
    split($0, where, ":");
    from = where[1]; sub("/.*", "", from);
    inc = $0; sub(/^[^"]*"/, "", inc); sub(/".*/, "", inc);
    to = inc; sub("/.*", "", to);
    if (!(to in game) || to == from) next;
    count[from " -> " to]++;
    if (files) print "    " where[1] " -> " inc;
}
END { for (pair in count) printf "%s  %d\n", pair, count[pair] | "sort" }'
