# Sourced by the end-to-end scripts: varistel.exe under Wine, driven from X11 as a user drives
# it. Set before sourcing: build (the Windows build folder) and prefix_name (a Wine prefix of the
# script's own inside it, so that its clipboard bridge is this display's, whatever ran before).
# A script may define extra_cleanup; it runs on exit, before the Wine session is ended.
e2e_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
wine_run="$e2e_dir/../../scripts/wine-run"
export WINEPREFIX="$build/$prefix_name"
tool=

locate() { "$wine_run" "$build/tests/e2e_locate.exe" "$@" | tr -d '\r'; }
fail() { echo "FAIL: $*" >&2; exit 1; }

# The session outlives the program on purpose (scripts/wine-run); a test ends it itself.
e2e_cleanup() {
  [[ -n "$tool" ]] && kill "$tool" 2>/dev/null
  if declare -F extra_cleanup >/dev/null; then extra_cleanup || true; fi
  wineserver -k 2>/dev/null || true
  [[ -n "${varistel_xvfb_pid:-}" ]] && kill "$varistel_xvfb_pid" 2>/dev/null
  return 0
}
trap e2e_cleanup EXIT

# Ids in definition order.
reprocess=1 import=2 preprocess=3 fill=4 width=5 groups=6 breakColumn=7 breaks=8 rowsPerPage=9
rawGrid=13

# Starts the program and learns where each control is on the screen, by its id.
declare -A at
start_tool() {
  "$wine_run" "$build/varistel.exe" &
  tool=$!
  local controls= id x y
  for _ in $(seq 150); do
    # Read again until the window has made all its controls.
    at=()
    if controls=$(locate controls 2>/dev/null); then
      while read -r id x y; do [[ -n "$id" ]] && at[$id]="$x $y"; done <<<"$controls"
      ((${#at[@]} >= rawGrid)) && return
    fi
    sleep 0.2
  done
  fail "the window did not come up"
}

click() { xdotool mousemove ${at[$1]} click 1; sleep 0.3; }

# Retype an edit box: click it, clear it, type the new value.
retype() {
  click "$1"
  xdotool key End BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace
  xdotool type --delay 50 "$2"
  sleep 0.2
}

# The box's caption and the start of its text, then OK.
expect_box() {
  local box
  box=$(locate messagebox 20) || fail "no message box after $1"
  [[ "$(sed -n 1p <<<"$box")" == "处理成功，请继续。" ]] || fail "caption after $1: $box"
  [[ "$(sed -n 2p <<<"$box")" == "$2"* ]] || fail "text after $1: $box"
  sleep 0.3
}

# The clipboard as X offers it (UTF-8) and as another Windows program of the session reads
# it (CF_TEXT, printed as UTF-8), each against the expected bytes.
expect_x_clipboard() {
  local actual
  actual=$(timeout 10 xclip -selection clipboard -o -t UTF8_STRING 2>&1 | od -An -c) || true
  [[ "$actual" == "$(printf '%s' "$2" | od -An -c)" ]] ||
    fail "X clipboard $1:"$'\n'"$(head -c 2000 <<<"$actual")"
}
expect_windows_clipboard() {
  local actual
  actual=$("$wine_run" "$build/tests/e2e_locate.exe" clipboard 2>&1 | od -An -c) || true
  [[ "$actual" == "$(printf '%s' "$2" | od -An -c)" ]] ||
    fail "Windows clipboard $1:"$'\n'"$(head -c 2000 <<<"$actual")"
}

# Alt+F4 closes the window and ends the program with exit code 0. The window is first
# activated by a click on its background, between the two grids, as a user would.
close_tool() {
  local gx gy status=0
  read -r gx gy <<<"${at[$rawGrid]}"
  xdotool mousemove $((gx - 128 + 252)) $((gy - 192 + 200)) click 1
  sleep 0.5
  xdotool key alt+F4
  for _ in $(seq 100); do kill -0 "$tool" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$tool" 2>/dev/null && fail "Alt+F4 did not end the program"
  wait "$tool" || status=$?
  tool=
  [[ $status -eq 0 ]] || fail "exit code $status"
}
