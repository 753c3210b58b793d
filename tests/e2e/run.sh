#!/usr/bin/env bash
# The tool as a new user meets it: start it, copy a table, import it, lay it out with the
# settings it opens with, then with settings typed in, and close it with Alt+F4.
#   tests/e2e/run.sh BUILD_DIR      (needs DISPLAY, xclip and xdotool)
set -euo pipefail
build=$(cd "$1" && pwd)
prefix_name=wineprefix-e2e
source "$(dirname "$0")/lib.sh"

start_tool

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
expect_x_clipboard "after preprocessing" "$expected"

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
expect_x_clipboard "after reprocessing" "$expected"

close_tool
echo "end to end: passed"
