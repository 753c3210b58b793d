#!/usr/bin/python3
"""A table copied in LibreOffice Calc, laid out by varistel.exe under Wine, pasted back into Calc
after Varistel has ended, and every cell read back and compared with the layout the rules give.

    tests/e2e/calc_roundtrip.py BUILD_DIR

Uses the X display in DISPLAY, or an Xvfb of its own when there is none. Whatever it starts
(Xvfb, Calc, the Wine session of its prefix) it stops again, also when a case fails.
/usr/bin/python3: the uno module is Debian's python3-uno.
"""

import os
import signal
import socket
import subprocess
import sys
import threading
import time
from contextlib import ExitStack
from pathlib import Path

import uno

HERE = Path(__file__).resolve().parent
WINE_RUN = HERE.parent.parent / "scripts" / "wine-run"

# Ids of the window's controls, in definition order.
(REPROCESS, IMPORT, PREPROCESS, FILL, WIDTH, GROUPS, BREAK_COLUMN, BREAKS,
 ROWS_PER_PAGE) = range(1, 10)
RAW_GRID = 13

# The window opens with these.
DEFAULTS = dict(groups=2, rows_per_page=46, break_column=3, breaks=True, fill=True)

# Seconds between Varistel's end and the paste, a user's move to the spreadsheet: longer than
# Wine took to end a session that had no program left.
AFTER_EXIT = 5

# Typed into Calc as a user types; a title row, texts GBK holds, numbers, an empty cell, a comma,
# spaces to be stripped, and runs in column 3: 3 北区, 2 南区, 8 东区, 2 西区.
TABLE = [
    ["名称", "数量", "地区", "备注"],
    ["苹果", "12", "北区", "红 色"],
    ["香蕉 大", "3.5", "北区", ""],
    ["梨", "7", "北区", "北京,上海"],
    ["桃", "100", "南区", "甜"],
    ["李子", "", "南区", "酸"],
    ["葡萄", "15", "东区", "紫"],
    ["西瓜", "2", "东区", "大"],
    ["橙子", "9", "东区", "酸甜"],
    ["柿子", "4", "东区", "软"],
    ["芒果", "6", "东区", "黄"],
    ["荔枝", "20", "东区", "鲜"],
    ["龙眼", "8", "东区", "干 果"],
    ["山楂", "5", "东区", "红"],
    ["枣", "30", "西区", "干"],
    ["柚子", "1", "西区", "大"],
]

# (name, button, settings typed in, column width typed in). Together they cover a break in group 0
# with and without fill, a break in a later group, a page filled to its last group, no breaks.
CALC_CASES = [
    ("数据预处理: 2 groups of 3, breaks, fill", PREPROCESS,
     dict(groups=2, rows_per_page=3, break_column=3, breaks=True, fill=True), 30),
    ("数据再处理: 3 groups of 3, breaks, no fill", REPROCESS,
     dict(groups=3, rows_per_page=3, break_column=3, breaks=True, fill=False), 50),
    ("数据再处理: 4 groups of 2, no breaks", REPROCESS,
     dict(groups=4, rows_per_page=2, break_column=1, breaks=False, fill=True), 40),
]

# What other spreadsheets put on the clipboard for a cell with a line break or a TAB (Calc 7.4
# itself copies them as a space): the field in quotes, inner quotes doubled.
QUOTED_TEXT = '名称\t备注\t地区\n"第一行\n第二 行"\t"甲\t""乙"""\t北区\n梨\t5\t北区\n'
QUOTED_TABLE = [
    ["名称", "备注", "地区"],
    ["第一行\n第二 行", '甲\t"乙"', "北区"],
    ["梨", "5", "北区"],
]


def expected_layout(table, groups, rows_per_page, break_column, breaks, fill):
    """The result grid as the layout rules give it, with every space removed."""
    title, data = table[0], table[1:]
    width = len(title)
    pages = []  # (one list of rows per group, rows on the page)
    page, group = [[] for _ in range(groups)], 0

    def finish(padded):
        pages.append((page, rows_per_page if padded else len(page[0])))

    for index, row in enumerate(data):
        key = break_column - 1
        if index > 0 and breaks and row[key] != data[index - 1][key]:
            finish(padded=fill and group == 0)
            page, group = [[] for _ in range(groups)], 0
        elif len(page[group]) == rows_per_page:
            group += 1
            if group == groups:
                finish(padded=False)
                page, group = [[] for _ in range(groups)], 0
        page[group].append(row)
    if data:
        finish(padded=False)

    def line(cells_of_group):
        cells = []
        for g in range(groups):
            if g:
                cells.append("")
            cells += cells_of_group(g)
        return cells

    result = [line(lambda g: title)]
    for rows, height in pages:
        for r in range(height):
            result.append(line(lambda g: rows[g][r] if r < len(rows[g]) else [""] * width))
    return [[cell.replace(" ", "") for cell in row] for row in result]


def trimmed(grid):
    """Without trailing empty rows and columns, which a sheet cannot tell from absent ones."""
    grid = [list(row) for row in grid]
    while grid and not any(grid[-1]):
        grid.pop()
    width = max((i + 1 for row in grid for i, cell in enumerate(row) if cell), default=0)
    return [row[:width] + [""] * (width - len(row[:width])) for row in grid]


def differences(expected, actual):
    expected, actual = trimmed(expected), trimmed(actual)
    found = []
    if len(expected) != len(actual) or (expected and len(expected[0]) != len(actual[0])):
        found.append(f"size {len(actual)}x{len(actual[0]) if actual else 0}, "
                     f"expected {len(expected)}x{len(expected[0]) if expected else 0}")
    for r in range(max(len(expected), len(actual))):
        for c in range(max(len(expected[0]) if expected else 0, len(actual[0]) if actual else 0)):
            want = expected[r][c] if r < len(expected) and c < len(expected[r]) else ""
            got = actual[r][c] if r < len(actual) and c < len(actual[r]) else ""
            if want != got:
                found.append(f"row {r} column {c}: {shown(got)}, expected {shown(want)}")
    return found


def shown(text, limit=60):
    return repr(text) if len(text) <= limit else repr(text[:limit]) + f"... ({len(text)} chars)"


def run(*command, timeout=30, **kwargs):
    return subprocess.run(command, check=True, timeout=timeout, capture_output=True, text=True,
                          **kwargs).stdout


def wait_for(what, seconds, probe, interval=0.2):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        value = probe()
        if value:
            return value
        time.sleep(interval)
    raise AssertionError(f"{what}: not within {seconds} s")


def has_display():
    return "DISPLAY" in os.environ and subprocess.run(
        ["xdpyinfo"], capture_output=True).returncode == 0


def start_xvfb(stack):
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24",
                             "-nolisten", "tcp"], pass_fds=[write_end],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    stack.callback(stop, xvfb)
    os.close(write_end)
    with os.fdopen(read_end) as display:
        os.environ["DISPLAY"] = ":" + display.readline().strip()


def stop(process, group=False):
    if process.poll() is not None:
        return
    kill = (lambda s: os.killpg(process.pid, s)) if group else process.send_signal
    kill(signal.SIGTERM)
    try:
        process.wait(5)
    except subprocess.TimeoutExpired:
        kill(signal.SIGKILL)
        process.wait(5)


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Calc:
    """LibreOffice Calc on the display, with a profile of its own, driven through UNO."""

    def __init__(self, stack, profile):
        subprocess.run(["rm", "-rf", str(profile)], check=True)
        port = free_port()
        env = dict(os.environ, LC_ALL="C.UTF-8", SAL_USE_VCLPLUGIN="gen")
        self.process = subprocess.Popen(
            ["soffice", "--calc", "--norestore", "--nologo", "--nolockcheck",
             f"-env:UserInstallation={profile.as_uri()}",
             f"--accept=socket,host=127.0.0.1,port={port};urp;"],
            env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
        stack.callback(stop, self.process, True)
        stack.callback(self.quit)
        local = uno.getComponentContext()
        resolver = local.ServiceManager.createInstanceWithContext(
            "com.sun.star.bridge.UnoUrlResolver", local)
        url = f"uno:socket,host=127.0.0.1,port={port};urp;StarOffice.ComponentContext"

        def connect():
            try:
                return resolver.resolve(url)
            except Exception:
                return None

        self.context = wait_for("Calc's UNO connection", 90, connect, 0.5)
        manager = self.context.ServiceManager
        self.desktop = manager.createInstanceWithContext("com.sun.star.frame.Desktop", self.context)
        self.dispatcher = manager.createInstanceWithContext("com.sun.star.frame.DispatchHelper",
                                                            self.context)
        self.document = self.desktop.loadComponentFromURL("private:factory/scalc", "_blank", 0, ())
        self.controller = self.document.CurrentController
        self.pastes = 0

    def quit(self):
        try:
            self.document.setModified(False)
            self.desktop.terminate()
        except Exception:
            pass  # the process is stopped in any case

    def dispatch(self, command):
        self.dispatcher.executeDispatch(self.controller.Frame, command, "", 0, ())

    def type_table(self, table):
        sheet = self.document.Sheets.getByIndex(0)
        for r, row in enumerate(table):
            for c, text in enumerate(row):
                if text:
                    sheet.getCellByPosition(c, r).setFormula(text)
        self.source = sheet.getCellRangeByPosition(0, 0, len(table[0]) - 1, len(table) - 1)

    def copy_table(self):
        self.controller.setActiveSheet(self.source.Spreadsheet)
        self.controller.select(self.source)
        self.dispatch(".uno:Copy")

    def paste_into_new_sheet(self):
        """Pastes at A1 of a new sheet, accepts the Text Import dialog and reads every cell."""
        self.pastes += 1
        sheets = self.document.Sheets
        name = f"粘贴{self.pastes}"
        sheets.insertNewByName(name, sheets.Count)
        sheet = sheets.getByName(name)
        self.controller.setActiveSheet(sheet)
        self.controller.select(sheet.getCellByPosition(0, 0))
        paste = threading.Thread(target=self.dispatch, args=(".uno:Paste",), daemon=True)
        paste.start()

        def dialog():
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name",
                                    "^Text Import$"], capture_output=True, text=True).stdout
            return found.split()[0] if found.split() else None

        window = wait_for("Calc's Text Import dialog", 20, dialog)
        # Its defaults are what a user accepts here: separated by TAB, " around texts. Without
        # a window manager the dialog gets the keys only once it has the focus.
        run("xdotool", "windowfocus", "--sync", window)
        time.sleep(0.3)
        run("xdotool", "key", "--clearmodifiers", "Return")
        wait_for("the Text Import dialog to close", 10, lambda: dialog() is None)
        paste.join(20)

        def cells():
            cursor = sheet.createCursor()
            cursor.gotoEndOfUsedArea(False)
            end = cursor.RangeAddress
            grid = [[sheet.getCellByPosition(c, r).getString() for c in range(end.EndColumn + 1)]
                    for r in range(end.EndRow + 1)]
            return grid if any(any(row) for row in grid) else None

        return wait_for("the pasted cells", 10, cells)


class Varistel:
    """varistel.exe under Wine, driven from X11 as a user does."""

    def __init__(self, build):
        self.build = build
        self.process = None

    def locate(self, *args, timeout=30):
        return run(str(WINE_RUN), str(self.build / "tests" / "e2e_locate.exe"), *args,
                   timeout=timeout).replace("\r", "")

    def prepare(self):
        """The prefix and its session, made on the first run and kept in the build folder."""
        subprocess.run([str(WINE_RUN), str(self.build / "tests" / "e2e_locate.exe"), "controls"],
                       capture_output=True, timeout=300)

    def start(self):
        self.process = subprocess.Popen([str(WINE_RUN), str(self.build / "varistel.exe")])

        # The list is read again until the window has made every control it has.
        def controls():
            try:
                lines = self.locate("controls").splitlines()
            except subprocess.SubprocessError:
                return None
            at = {int(line.split()[0]): tuple(line.split()[1:]) for line in lines}
            return at if all(control in at for control in range(1, RAW_GRID + 1)) else None

        self.at = wait_for("Varistel's window", 60, controls)

    def click(self, control):
        run("xdotool", "mousemove", *self.at[control], "click", "1")
        time.sleep(0.3)

    def retype(self, control, value):
        self.click(control)
        run("xdotool", "key", "End", *["BackSpace"] * 6)
        run("xdotool", "type", "--delay", "50", str(value))
        time.sleep(0.2)

    def enter_settings(self, settings, width):
        self.retype(WIDTH, width)
        self.retype(GROUPS, settings["groups"])
        self.retype(ROWS_PER_PAGE, settings["rows_per_page"])
        self.retype(BREAK_COLUMN, settings["break_column"])
        for box, name in ((BREAKS, "breaks"), (FILL, "fill")):
            if settings[name] != DEFAULTS[name]:
                self.click(box)

    def press(self, button):
        """Clicks 数据预处理 or 数据再处理 and closes the box that reports the clipboard."""
        self.click(button)
        caption, text = (self.locate("messagebox", "30", timeout=60).splitlines() + ["", ""])[:2]
        if caption != "处理成功，请继续。" or "剪贴板" not in text:
            raise AssertionError(f"box after the button: {caption!r} {text!r}")
        time.sleep(0.3)

    def close(self):
        """Alt+F4 once the window is active (a click on its background between the grids)."""
        x, y = (int(v) for v in self.at[RAW_GRID])
        run("xdotool", "mousemove", str(x - 128 + 252), str(y - 192 + 200), "click", "1")
        time.sleep(0.5)
        run("xdotool", "key", "alt+F4")
        try:
            status = self.process.wait(15)
        except subprocess.TimeoutExpired:
            raise AssertionError("Alt+F4 did not end Varistel")
        finally:
            self.kill()
        if status != 0:
            raise AssertionError(f"Varistel's exit code {status}")

    def kill(self):
        if self.process and self.process.poll() is None:
            self.process.kill()
            self.process.wait(10)
        self.process = None


def main():
    build = Path(sys.argv[1]).resolve()
    os.environ["WINEPREFIX"] = str(build / "wineprefix-calc")
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("stopped"))
    failed = []
    with ExitStack() as stack:
        if not has_display():
            start_xvfb(stack)
        # The session outlives Varistel on purpose (scripts/wine-run); the test ends it itself.
        stack.callback(subprocess.run, ["wineserver", "-k"], capture_output=True)
        started = time.monotonic()
        tool = Varistel(build)
        stack.callback(tool.kill)
        tool.prepare()
        print(f"Wine session up in {time.monotonic() - started:.1f} s", flush=True)
        calc = Calc(stack, build / "calc-profile")
        calc.type_table(TABLE)
        print(f"Calc up in {time.monotonic() - started:.1f} s", flush=True)

        def case(name, prepare, act, expected):
            begun = time.monotonic()
            try:
                prepare()
                tool.start()
                tool.click(IMPORT)
                time.sleep(0.5)
                act()
                tool.close()
                time.sleep(AFTER_EXIT)
                found = differences(expected, calc.paste_into_new_sheet())
            except (AssertionError, subprocess.SubprocessError) as error:
                found = [str(error)]
                tool.kill()
            print(f"{'FAIL' if found else 'ok  '} {name} ({time.monotonic() - begun:.1f} s)",
                  flush=True)
            for line in found[:12]:
                print("     " + line)
            if found:
                failed.append(name)

        for name, button, settings, width in CALC_CASES:
            def act(button=button, settings=settings, width=width):
                if button == REPROCESS:
                    tool.press(PREPROCESS)  # as the window's own steps: first the layout
                tool.enter_settings(settings, width)
                tool.press(button)
            case(name, calc.copy_table, act, expected_layout(TABLE, **settings))

        def put_quoted():
            subprocess.run(["xclip", "-selection", "clipboard", "-i"], input=QUOTED_TEXT,
                           text=True, check=True, timeout=10, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
        case("quoted cells with a line break and a TAB, 数据预处理", put_quoted,
             lambda: tool.press(PREPROCESS), expected_layout(QUOTED_TABLE, **DEFAULTS))
        print(f"all cases in {time.monotonic() - started:.1f} s")
    if failed:
        sys.exit(f"{len(failed)} of {len(CALC_CASES) + 1} cases failed")


if __name__ == "__main__":
    main()
