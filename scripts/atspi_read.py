#!/usr/bin/python3
"""Reads Vellomark's window from outside through AT-SPI, as a screen reader does.

Usage: atspi_read.py ROWS_FILE

ROWS_FILE holds the rows the list must show, one a line (`vellomark --list`). Prints
what it reads and exits non-zero when the window does not tell assistive technology
what it should: the list's rows, the button's name, the scroll bars' names and values,
and which background the preview shows, also after a row is chosen with keys sent
through AT-SPI. The list has the keyboard from the start; the controls beside the
preview (the slide shapes, the whole-slide toggle, the own-picture button and the colours
check box) are read by name with their state.
"""

import sys
import time

import pyatspi

APPLICATION = "vellomark"
TIMEOUT = 20.0
KEYSYMS = {"End": 0xFF57, "Up": 0xFF52}  # X keysyms
# The controls beside the preview: name, and whether it is checked at start-up with the
# settings' defaults (None: not a checkable control).
SLIDE_CONTROLS = (
    ("4:3 slides", True),
    ("16:9 slides", False),
    ("Whole slide", False),
    ("Your own picture", None),
    ("Design from the picture", True),
)

problems = []


def check(condition, text):
    if not condition:
        problems.append(text)
        print(f"  WRONG: {text}")


def wait_for(read, what):
    """Reads until read() gives a true value, or gives up after TIMEOUT seconds."""
    deadline = time.monotonic() + TIMEOUT
    while True:
        try:
            value = read()
        except Exception:  # the application may not have registered all of itself yet
            value = None
        if value or time.monotonic() > deadline:
            if not value:
                sys.exit(f"atspi_read: gave up waiting for {what}")
            return value
        time.sleep(0.2)


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.name == APPLICATION:
            return app
    return None


def find(root, role, name):
    return pyatspi.findDescendant(root, lambda a: a.getRole() == role and a.name == name)


def rows_of(tree):
    table = tree.queryTable()
    return [table.getAccessibleAt(row, 0).name for row in range(table.nRows)]


def bar_reading(bar):
    value = bar.queryValue()
    return value.minimumValue, value.currentValue, value.maximumValue


def read_bars(root):
    readings = {}
    for name in ("Scroll the preview horizontally", "Scroll the preview vertically"):
        bar = find(root, pyatspi.ROLE_SCROLL_BAR, name)
        check(bar is not None, f"no scroll bar named '{name}'")
        if bar is None:
            continue
        low, current, high = bar_reading(bar)
        print(f"scroll bar '{name}': value {current:g} of {low:g} to {high:g}")
        readings[name] = (bar, low, current, high)
    return readings


def read_preview(root):
    viewport = find(root, pyatspi.ROLE_PANEL, "Preview")
    picture = find(root, pyatspi.ROLE_IMAGE, "Background picture")
    check(viewport is not None, "no panel named 'Preview'")
    check(picture is not None, "no image named 'Background picture'")
    if viewport is not None:
        print(f"preview '{viewport.name}' ({viewport.getRoleName()}): {viewport.description}")
    if picture is not None:
        print(f"picture '{picture.name}' ({picture.getRoleName()}): {picture.description}")
    return viewport, picture


def find_named(root, name):
    return pyatspi.findDescendant(root, lambda a: a.name == name)


def read_slide_controls(root):
    for name, checked in SLIDE_CONTROLS:
        control = find_named(root, name)
        check(control is not None, f"no control named '{name}'")
        if control is None:
            continue
        states = control.getState()
        is_checked = states.contains(pyatspi.STATE_CHECKED)
        state = "" if checked is None else (", checked" if is_checked else ", not checked")
        tip = f": {control.description}" if control.description else ""
        print(f"{control.getRoleName()} '{name}'{state}{tip}")
        check(states.contains(pyatspi.STATE_FOCUSABLE), f"'{name}' cannot take the keyboard")
        if checked is not None:
            check(is_checked == checked,
                  f"'{name}' should be {'checked' if checked else 'not checked'} at start-up")


def press(key):
    pyatspi.Registry.generateKeyboardEvent(KEYSYMS[key], None, pyatspi.KEY_SYM)
    time.sleep(0.05)


def main():
    with open(sys.argv[1], encoding="utf-8") as rows_file:
        expected_rows = [line.rstrip("\n") for line in rows_file if line.strip()]

    app = wait_for(application, f"the application '{APPLICATION}' on the AT-SPI bus")
    window = wait_for(lambda: app[0], "its window")
    print(f"application '{app.name}', window '{window.name}' ({window.getRoleName()})")

    tree = wait_for(lambda: find(window, pyatspi.ROLE_TREE, "Backgrounds"),
                    "the list named 'Backgrounds'")
    rows = rows_of(tree)
    print(f"list '{tree.name}' ({tree.getRoleName()}): {tree.description}; {len(rows)} rows:")
    for row in rows:
        print(f"  {row}")
    check(rows == expected_rows, "the list's rows are not those of 'vellomark --list'")

    button = find(window, pyatspi.ROLE_PUSH_BUTTON, "Start Creating Template")
    check(button is not None, "no push button named 'Start Creating Template'")
    if button is not None:
        print(f"button '{button.name}': {button.description}")

    viewport, picture = read_preview(window)
    first = f"Shows {expected_rows[0]}"
    for shown in (viewport, picture):
        check(shown is None or shown.description == first,
              f"the preview should say '{first}' at start-up")

    readings = read_bars(window)
    for name, (_, low, current, high) in readings.items():
        check(low == 0 and current == 0 and high > 0,
              f"'{name}' should stand at 0 of a range from 0 to more than 0")
    read_slide_controls(window)

    # The list has the keyboard at start-up. Choose row 25 as a screen reader user does,
    # with keys sent through the AT-SPI registry: End to the last row, Up one row back.
    wait_for(lambda: tree.getState().contains(pyatspi.STATE_FOCUSED), "the list's focus")
    print("the list has the keyboard focus")
    chosen = 25
    press("End")
    for _ in range(len(expected_rows) - chosen):
        press("Up")
    wanted = f"Shows {expected_rows[chosen - 1]}"
    if viewport is not None:
        wait_for(lambda: viewport.description == wanted, f"the preview to say '{wanted}'")
    table = tree.queryTable()
    chosen_rows = [table.getAccessibleAt(row, 0).name for row in table.getSelectedRows()]
    print(f"after End and {len(expected_rows) - chosen} times Up the list has chosen {chosen_rows}:")
    check(chosen_rows == [expected_rows[chosen - 1]], f"row {chosen} is not the chosen row")
    viewport, picture = read_preview(window)
    for shown in (viewport, picture):
        check(shown is None or shown.description == wanted, f"the preview should say '{wanted}'")
    readings = read_bars(window)

    # Scroll the preview through the horizontal bar's value, as a screen reader can.
    horizontal = readings.get("Scroll the preview horizontally")
    if horizontal is not None:
        bar, _, _, high = horizontal
        target = float(int(high // 2))
        bar.queryValue().currentValue = target
        wait_for(lambda: bar.queryValue().currentValue == target,
                 f"the horizontal bar to take the value {target:g}")
        print(f"set the horizontal bar to {target:g}: it reads {bar_reading(bar)[1]:g}")

    if problems:
        print(f"atspi_read: {len(problems)} problem(s)")
        return 1
    print("atspi_read: the window reads as expected")
    return 0


if __name__ == "__main__":
    sys.exit(main())
