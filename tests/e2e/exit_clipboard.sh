#!/usr/bin/env bash
# What Varistel put on the clipboard is still there after it has ended, for X and for the
# other Windows programs of the session: the result of 数据预处理, and a block of the raw grid
# copied with Ctrl+C. Each time Varistel is closed with Alt+F4 and the clipboard read 5 s later.
#   tests/e2e/exit_clipboard.sh BUILD_DIR      (needs DISPLAY, xclip and xdotool)
set -euo pipefail
build=$(cd "$1" && pwd)
prefix_name=wineprefix-e2e-exit
source "$(dirname "$0")/lib.sh"

table='名称\t数量\t地区\r\n苹果\t1,234\t北区\r\n香蕉 大\t\t北区\r\n梨\t5\t南区\r\n'

# The export of 数据预处理, placed when the box appears.
start_tool
printf "$table" | xclip -selection clipboard -i
click $import
click $preprocess
expect_box "preprocessing" "信息已经复制到剪贴板"
expected=$'名称\t数量\t地区\t\t名称\t数量\t地区\n苹果\t1,234\t北区\t\t\t\t\n香蕉大\t\t北区\t\t\t\t'
for _ in $(seq 44); do expected+=$'\n\t\t\t\t\t\t'; done
expected+=$'\n梨\t5\t南区\t\t\t\t'
expect_x_clipboard "before Varistel ended" "$expected"
close_tool
sleep 5
expect_x_clipboard "5 s after 数据预处理 and Alt+F4" "$expected"
expect_windows_clipboard "5 s after 数据预处理 and Alt+F4" "$expected"

# The raw grid's own copy: every cell of the table dragged over with the mouse, then Ctrl+C.
# Cells are 40 by 24 pixels inside a 2-pixel frame; nothing is stripped, an empty cell is a space.
start_tool
printf "$table" | xclip -selection clipboard -i
click $import
read -r left top _ <<<"$(locate rect $rawGrid)"
cell() { echo $((left + 2 + 40 * $2 + 20)) $((top + 2 + 24 * $1 + 12)); }
xdotool mousemove $(cell 0 0) mousedown 1
sleep 0.2
xdotool mousemove $(cell 1 1) sleep 0.1 mousemove $(cell 3 2) sleep 0.2 mouseup 1
sleep 0.3
xdotool key ctrl+c
sleep 0.5
expected=$'名称\t数量\t地区\n苹果\t1,234\t北区\n香蕉 大\t \t北区\n梨\t5\t南区'
expect_x_clipboard "after Ctrl+C, before Varistel ended" "$expected"
close_tool
sleep 5
expect_x_clipboard "5 s after Ctrl+C and Alt+F4" "$expected"
expect_windows_clipboard "5 s after Ctrl+C and Alt+F4" "$expected"
echo "clipboard after exit: passed"
