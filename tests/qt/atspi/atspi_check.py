"""The field read by a real AT-SPI client: its role, name, text (unfilled
mask positions as blanks), description, the text-changed events while typing
with real X key events, and the notification of an event-mode refusal."""
import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

failures = []


def check(what, actual, expected):
    print(f"{what}: {actual!r}")
    if actual != expected:
        failures.append(f"{what}: {actual!r}, expected {expected!r}")


def pump(seconds):
    context = GLib.MainContext.default()
    end = time.time() + seconds
    while time.time() < end:
        context.iteration(False)
        time.sleep(0.01)


def find(node, test, depth=0):
    if depth > 12:
        return None
    if test(node):
        return node
    for i in range(node.childCount):
        found = find(node[i], test, depth + 1)
        if found is not None:
            return found
    return None


def application(name, seconds):
    end = time.time() + seconds
    while time.time() < end:
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop[i]
            if app is not None and app.name == name:
                return app
        pump(0.2)
    return None


env = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1")
form = subprocess.Popen([sys.argv[1]], env=env, stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
try:
    if form.stdout.readline().strip() != "ready":
        sys.exit("the form did not start")
    app = application(os.path.basename(sys.argv[1]), 20)
    if app is None:
        sys.exit("the form is not on the accessibility bus")
    date = find(app, lambda n: n.getRoleName() == "text" and n.name == "Fecha de la visita:")
    if date is None:
        sys.exit("no text object named after the date field's label")
    check("role", date.getRoleName(), "text")
    check("name", date.name, "Fecha de la visita:")
    check("description", date.description, "Fecha, día/mes/año, desde 01/02/1998 hasta 28/02/1998")
    check("text when empty", date.queryText().getText(0, -1), "  /  /    ")

    events = []

    def on_event(e):
        if e.source is not None and e.source.name in ("Fecha de la visita:", "") or e.type.startswith("object:state-changed:showing"):
            text = e.any_data if isinstance(e.any_data, str) else ""
            events.append((e.type, e.source.name if e.source else "", e.detail1, text, e.source.getRoleName() if e.source else ""))

    for kind in ("object:text-changed", "object:text-caret-moved", "object:state-changed:showing"):
        pyatspi.Registry.registerEventListener(on_event, kind)
    pump(0.5)
    subprocess.run(["xdotool", "type", "--delay", "80", "0102"], check=True)
    pump(1.0)
    subprocess.run(["xdotool", "key", "BackSpace"], check=True)
    pump(0.5)
    for e in events:
        print("event", e)
    typed = [(e[2], e[3]) for e in events if e[0] == "object:text-changed:insert"]
    removed = [(e[2], e[3]) for e in events if e[0] == "object:text-changed:delete"]
    check("characters inserted while typing", typed, [(0, "0"), (1, "1"), (3, "0"), (4, "2")])
    check("character removed by Backspace", removed, [(4, "2")])
    check("text after typing", date.queryText().getText(0, -1), "01/0 /    ")

    # An entry outside February 1998, and Tab: refused in event mode.
    events.clear()
    subprocess.run(["xdotool", "type", "--delay", "80", "21990"], check=True)
    pump(0.5)
    subprocess.run(["xdotool", "key", "Tab"], check=True)
    pump(1.5)
    refusal = "Rango: 01/02/1998 ... 28/02/1998"  # both bounds set: the range message
    shown = [e for e in events if e[0].startswith("object:state-changed:showing") and e[2] == 1]
    for e in shown:
        print("shown", e)
    check("refusal notification shown", [(e[1], e[4]) for e in shown], [(refusal, "notification")])
    check("description after the refusal", date.description.endswith(refusal), True)
finally:
    form.stdin.close()
    form.wait(timeout=20)
check("the form's exit status", form.returncode, 0)

if failures:
    print("FAILED:\n  " + "\n  ".join(failures))
    sys.exit(1)
print("passed")
