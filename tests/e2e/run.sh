#!/usr/bin/env bash
# The tool as a new user meets it: start it, copy a table, import it, lay it out with the
# settings it opens with, then with settings typed in, and close it with Alt+F4.
#   tests/e2e/run.sh BUILD_DIR      (needs DISPLAY, xclip and xdotool)
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
wine_run="$here/../../scripts/wine-run"
# A prefix of its own: its clipboard bridge to X is then this display's, whatever ran before.
export WINEPREFIX="$build/wineprefix-e2e"
locate() { "$wine_run" "$build/tests/e2e_locate.exe" "$@" | tr -d '\r'; }
fail() { echo "FAIL: $*" >&2; exit 1; }

"$wine_run" "$build/varistel.exe" &
tool=$!
trap 'kill $tool 2>/dev/null || true; wineserver -k 2>/dev/null || true' EXIT

# Where each control is on the screen, by its id once the window is up.
declare -A at
for _ in $(seq 100); do
  if controls=$(locate controls 2>/dev/null) && [[ -n "$controls" ]]; then break; fi
  sleep 0.2
done
[[ -n "${controls:-}" ]] || fail "the window did not come up"
while read -r id x y; do at[$id]="$x $y"; done <<<"$controls"
click() { xdotool mousemove ${at[$1]} click 1; sleep 0.3; }
# Ids in definition order.
reprocess=1 import=2 preprocess=3 fill=4 width=5 groups=6 breakColumn=7 breaks=8 rowsPerPage=9

# Retype an edit box: click it, clear it, type the new value.
retype() {
  click "$1"
  xdotool key End BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace
  xdotool type --delay 50 "$2"
  sleep 0.2
}

# The box's caption and text, then OK.
expect_box() {
  local box
  box=$(locate messagebox 20) || fail "no message box after $1"
  [[ "$(sed -n 1p <<<"$box")" == "处理成功，请继续。" ]] || fail "caption after $1: $box"
  [[ "$(sed -n 2p <<<"$box")" == "$2"* ]] || fail "text after $1: $box"
  sleep 0.3
}

expect_clipboard() {
  local actual
  actual=$(xclip -selection clipboard -o | od -An -c)
  [[ "$actual" == "$(printf '%s' "$2" | od -An -c)" ]] ||
    fail "clipboard after $1:"$'\n'"$(xclip -selection clipboard -o | od -c | head -40)"
}

# A table as a spreadsheet copies it: CR LF rows, a title row, a comma, an empty cell.
printf '名称\t数量\t地区\r\n苹果\t1,234\t北区\r\n香蕉 大\t\t北区\r\n梨\t5\t南区\r\n桃\t6\t南区\r\n' |
  xclip -selection clipboard -i
click $import

# As the window opens: 2 groups, 46 rows a page, a new page when column 3 changes, filled.
click $preprocess
expect_box "preprocessing" "信息已经复制到剪贴板，请把数据粘贴到Excel"
expected=$'名称\t数量\t地区\t\t名称\t数量\t地区\n苹果\t1,234\t北区\t\t\t\t\n香蕉大\t\t北区\t\t\t\t'
for _ in $(seq 44); do expected+=$'\n\t\t\t\t\t\t'; done
expected+=$'\n梨\t5\t南区\t\t\t\t\n桃\t6\t南区\t\t\t\t'
expect_clipboard "preprocessing" "$expected"

# Three groups of two rows, no page breaks; the fill box ticked off and on again.
retype $groups 3
retype $rowsPerPage 2
retype $width 60
click $breaks
click $fill
click $fill
click $reprocess
expect_box "reprocessing" "信息已经复制到剪贴板，请把刚才处理好格式的区域中"
expected=$'名称\t数量\t地区\t\t名称\t数量\t地区\t\t名称\t数量\t地区\n'
expected+=$'苹果\t1,234\t北区\t\t梨\t5\t南区\t\t\t\t\n香蕉大\t\t北区\t\t桃\t6\t南区\t\t\t\t'
expect_clipboard "reprocessing" "$expected"

# Alt+F4 closes the window and ends the program with exit code 0. The window is first
# activated by a click on its background, between the two grids, as a user would.
read -r gx gy <<<"${at[13]}"
xdotool mousemove $((gx - 128 + 252)) $((gy - 192 + 200)) click 1
sleep 0.5
xdotool key alt+F4
for _ in $(seq 100); do kill -0 $tool 2>/dev/null || break; sleep 0.1; done
kill -0 $tool 2>/dev/null && fail "Alt+F4 did not end the program"
status=0
wait $tool || status=$?
[[ $status -eq 0 ]] || fail "exit code $status"
echo "end to end: passed"
