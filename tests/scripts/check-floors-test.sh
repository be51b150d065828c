#!/usr/bin/env bash
# The floor check on small trees of its own: a clean tree passes; an editor including another
# editor's window, an output window including a live window, and a widget-free library including
# a window are each reported by file and line.
set -uo pipefail
check="$(cd "$(dirname "$0")/../../scripts" && pwd)/check-floors.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# tree NAME FILE=INCLUDE... : a git tree whose FILEs each include INCLUDE
tree() {
    local dir="$work/$1"
    shift
    mkdir -p "$dir"
    git -C "$dir" init -q
    for entry in "$@"; do
        local file=${entry%%=*} include=${entry#*=}
        mkdir -p "$dir/$(dirname "$file")"
        printf '#include "%s"\n' "$include" >>"$dir/$file"
    done
    git -C "$dir" add -A
    echo "$dir"
}

# expect NAME STATUS PATTERN TREE : the check exits with STATUS and, when given, prints PATTERN
expect() {
    local name=$1 want=$2 pattern=$3 dir=$4 out status
    out=$(bash "$check" "$dir" 2>&1)
    status=$?
    if [ "$status" -ne "$want" ] || { [ -n "$pattern" ] && ! grep -qF -- "$pattern" <<<"$out"; }; then
        printf 'FAIL %s: exit %s (wanted %s)\n%s\n' "$name" "$status" "$want" "$out"
        failures=$((failures + 1))
    else
        echo "ok   $name"
    fi
}

clean=(
    "picture_editor/windows/TForm1.cpp=output/windows/WindowSeams.h"
    "segment_editor/windows/TForm5.cpp=segment_editor/windows/TForm23.h"
    "segment_editor/SegmentDocument.cpp=core/model/Point.h"
    "output/windows/TForm13.cpp=output/windows/WindowRegistry.h"
    "app/AllWindows.cpp=live_play/windows/TForm4.h"
)
expect "a tree on its floors passes" 0 "" "$(tree clean "${clean[@]}")"
expect "an editor including another editor's window" 1 "segment_editor/windows/TForm5.cpp:1:" \
    "$(tree editor "${clean[@]/segment_editor\/windows\/TForm23.h/picture_editor/windows/TForm1.h}")"
expect "an editor including another editor's library" 1 "show_editor/ShowDocument.cpp:1:" \
    "$(tree library "${clean[@]}" "show_editor/ShowDocument.cpp=segment_editor/SegmentDocument.h")"
expect "an output window including a live window" 1 "output/windows/TForm13.cpp:2:" \
    "$(tree output "${clean[@]}" "output/windows/TForm13.cpp=live_play/windows/TForm4.h")"
expect "a widget-free library including a window" 1 "segment_editor/SegmentDocument.cpp:2:" \
    "$(tree widgetfree "${clean[@]}" "segment_editor/SegmentDocument.cpp=segment_editor/windows/TForm5.h")"
expect "a window including the shell" 1 "live_play/windows/TForm4.cpp:1:" \
    "$(tree shell "${clean[@]}" "live_play/windows/TForm4.cpp=app/TForm15.h")"

if [ "$failures" -ne 0 ]; then
    echo "$failures of the floor cases failed"
    exit 1
fi
