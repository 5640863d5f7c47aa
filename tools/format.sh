#!/usr/bin/env bash
# Formats our C++ sources with clang-format 14 and .clang-format; with --check changes nothing and
# lists the files that differ from the format (exit 1). Only one version is used: another one
# formats some constructs differently and would make the check flap between machines.
set -euo pipefail
cd "$(dirname "$0")/.."
tool=$(command -v clang-format-14 || true)
[ -n "$tool" ] || { echo "format: clang-format-14 is missing (tools/setup.sh installs it)"; exit 2; }
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files '*.cpp' '*.h' '*.cc' '*.hpp')
else
  mapfile -t files < <(find app areas bench engine monsters platform player progress puzzles services tests tools \
    -name '*.cpp' -o -name '*.h' | sort)
fi
if [ "${1:-}" != "--check" ]; then
  printf '%s\0' "${files[@]}" | xargs -0 -P 8 -n 20 "$tool" -i
  exit 0
fi
mapfile -t bad < <(printf '%s\0' "${files[@]}" | xargs -0 -P 8 -n 20 sh -c \
  'for f; do [ ! -f "$f" ] || "$0" "$f" | cmp -s - "$f" || echo "$f"; done' "$tool")
[ ${#bad[@]} -eq 0 ] && { echo "format: ${#files[@]} files as .clang-format has them"; exit 0; }
printf 'format: differs from .clang-format: %s\n' "${bad[@]}"
echo "format: run tools/format.sh to apply it"
exit 1
