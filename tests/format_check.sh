#!/bin/sh
# Checks that every C++ source and header that git tracks in the source tree
# $1 keeps the committed .clang-format style, with the clang-format given as
# $2. The list of the project's files comes from git, so a file that git
# does not track yet is not checked, and outside a git checkout (a source
# archive) the check is skipped.
set -u
source=$1
clang_format=$2
if ! top=$(git -C "$source" rev-parse --show-toplevel 2>&1) || [ ! "$top" -ef "$source" ]; then
    echo "SKIPPED: $source is not a git checkout of its own: ${top:-no git}"
    exit 77
fi
cd "$source" || exit 1
count=$(git ls-files -- '*.cpp' '*.h' | wc -l)
[ "$count" -gt 0 ] || { echo "git lists no C++ source"; exit 1; }
git ls-files -z -- '*.cpp' '*.h' | xargs -0 "$clang_format" --dry-run -Werror || exit 1
echo "$count files keep the style"
