#!/usr/bin/env python3
"""Reads the performance form and the route form through the accessibility bus, as a screen
reader does, and fails on a control that takes the keyboard focus but has no name.

Run inside a session bus: accessibleforms.py HOST (the forms' host program). It starts a virtual
display of its own for the host.
"""
import os
import subprocess
import sys
import time

import pyatspi

APPLICATION = "korvalo-accessible-forms"
FORMS = ("Performance", "Route")
EXPECTED_WINDOWS = 3
# How long the host may take to appear on the bus; a slow machine still gets there.
APPEARANCE_SECONDS = 60


def find_application():
    for application in pyatspi.Registry.getDesktop(0):
        if application is not None and application.name == APPLICATION:
            return application
    return None


def forms_of(application):
    """The shown windows of the application named as the forms are: the route form twice, beside
    the performance form and on its own."""
    return [window for window in application
            if window is not None and window.name in FORMS and window.getState().contains(pyatspi.STATE_SHOWING)]


def wait_for_forms():
    deadline = time.monotonic() + APPEARANCE_SECONDS
    while True:
        application = find_application()
        forms = forms_of(application) if application else {}
        if len(forms) == EXPECTED_WINDOWS or time.monotonic() > deadline:
            return forms
        time.sleep(0.2)


def unnamed_controls(node, path, found):
    """Every shown, focusable control below `node` (its path of roles and places) whose name is empty."""
    for index in range(node.childCount):
        child = node.getChildAtIndex(index)
        if child is None:
            continue
        where = path + ["%s %d" % (child.getRoleName(), index)]
        states = child.getState()
        if states.contains(pyatspi.STATE_FOCUSABLE) and states.contains(pyatspi.STATE_SHOWING) and not child.name.strip():
            found.append(" > ".join(where))
        unnamed_controls(child, where, found)
    return found


def start_display():
    """A virtual display on a number that the X server picks itself, so that runs side by side never
    share one."""
    reader, writer = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(writer), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                              pass_fds=(writer,), stderr=subprocess.DEVNULL)
    os.close(writer)
    with os.fdopen(reader) as numbers:
        number = numbers.readline().strip()
    if not number:
        server.kill()
        raise SystemExit("FAIL: the virtual display did not start")
    os.environ["DISPLAY"] = ":" + number
    return server


def main():
    display = start_display()
    try:
        return check_forms(sys.argv[1])
    finally:
        display.terminate()
        display.wait()


def check_forms(host_program):
    host = subprocess.Popen([host_program], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    try:
        if host.stdout.readline().strip() != "ready":
            print("FAIL: the forms' host did not start", file=sys.stderr)
            return 1
        forms = wait_for_forms()
        if len(forms) != EXPECTED_WINDOWS:
            print("FAIL: the bus shows %s, not the performance form and two route forms"
                  % [form.name for form in forms], file=sys.stderr)
            return 1
        failures = 0
        for form in forms:
            controls = unnamed_controls(form, [form.name], [])
            for control in controls:
                print("FAIL: a focusable control has no name: " + control, file=sys.stderr)
            failures += len(controls)
            print("%s form: %d focusable controls read" % (form.name, count_focusable(form)))
        return 1 if failures else 0
    finally:
        host.stdin.close()
        host.wait()


def count_focusable(node):
    count = 0
    for index in range(node.childCount):
        child = node.getChildAtIndex(index)
        if child is not None:
            count += child.getState().contains(pyatspi.STATE_FOCUSABLE) + count_focusable(child)
    return count


if __name__ == "__main__":
    sys.exit(main())
