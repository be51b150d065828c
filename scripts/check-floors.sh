#!/usr/bin/env bash
# Checks the floors of the source tree, lowest first:
#   platform/ -> core/ -> output/ -> editors and live windows -> app/
# A folder includes only its own floor or below. The editors and live windows stand side by side
# and never include one another: a window reaches another through the window registry and the
# seams on the output windows' floor. Widget-free libraries include no window. Only the shell,
# its tests, the test fixture that brings up the whole program and the benchmarks that measure
# the whole program include app/.
set -uo pipefail
cd "${1:-$(dirname "$0")/..}" || exit 2

status=0
# complain FILE-PATTERN INCLUDE-PATTERN WHY
complain() {
    local hits
    hits=$(git ls-files -- $1 | grep -E '\.(h|cpp)$' | xargs -r grep -HnE "^[[:space:]]*#[[:space:]]*include[[:space:]]+\"($2)" 2>/dev/null)
    if [ -n "$hits" ]; then
        printf '%s\n%s\n\n' "$3:" "$hits"
        status=1
    fi
}

editors='picture_editor|segment_editor|show_editor|live_play|converters'
complain 'platform/' "core/|output/|$editors/|app/" "platform/ includes a higher floor"
complain 'core/' "output/|$editors/|app/|[a-z_]+/windows/" "core/ includes a higher floor or a window"
complain 'output/' "$editors/|app/" "output/ includes a higher floor"
for e in ${editors//|/ }; do
    others=$(tr '|' '\n' <<<"$editors" | grep -vx "$e" | paste -sd'|')
    complain "$e/" "app/|($others)/" "$e/ includes the shell or another editor or live window folder"
    complain ":(glob)$e/*.cpp :(glob)$e/*.h :(glob)$e/[!w]*/**" "[a-z_]+/windows/" "$e/'s widget-free code includes a window"
done
complain ':(glob)output/[!w]*/**' "[a-z_]+/windows/" "the output libraries include a window"
hits=$(git ls-files | grep -E '\.(h|cpp)$' | grep -vE '^(app/|tests/app/|tests/support/AppFixture\.cpp$|bench/)' |
       xargs -r grep -HnE '^[[:space:]]*#[[:space:]]*include[[:space:]]+"app/' 2>/dev/null)
if [ -n "$hits" ]; then
    printf '%s\n%s\n\n' "only the shell and its tests include app/:" "$hits"
    status=1
fi
[ $status -eq 0 ] && echo "floors: every include stays on its floor or below"
exit $status
