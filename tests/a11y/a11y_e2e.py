"""The app as a screen reader user meets it: a fresh device is paired with the
Core simulator and walked through its screens by name over the accessibility
bus, while a second reader reads the whole tree in a tight loop. On every screen
each control has a role and a name a person understands, and nothing hidden is
listed; the status lines the app announces reach the bus; queue cards say their
marks and whose card each button acts on. The app must survive it all.

Run by run-a11y-test, which provides the session bus, the accessibility bus and
the display. Usage: a11y_e2e.py <vorn-registration> <vorn-core-sim> <work dir>"""

import json
import os
import socket
import subprocess
import sys
import time
import urllib.request

import atspi_reader as ax
import pyatspi

HERE = os.path.dirname(os.path.abspath(__file__))
PAIRING_CODE = "12345678"
STATION_PIN = "2468"
WATCHDOG_PORT = 8586  # stations always ask the watchdog there


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Run:
    """The processes of one run, stopped by their PID at the end."""

    def __init__(self, app_path, sim_path, work):
        self.work = work
        self.failures = []
        self.core_port = free_port()
        self.sim = subprocess.Popen(
            [sim_path, "--port", str(self.core_port), "--pairing-code", PAIRING_CODE,
             "--pin", STATION_PIN, "--no-announce"],
            stdout=open(os.path.join(work, "sim.log"), "w"), stderr=subprocess.STDOUT)
        try:
            ax.wait_for(lambda: self._listening(self.core_port) and self._listening(WATCHDOG_PORT),
                        "the Core simulator")
        except BaseException:
            # Left running, it would hold the watchdog's port for every later test.
            self.sim.kill()
            self.sim.wait()
            raise
        env = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                   QT_ACCESSIBILITY="1")
        self.app = subprocess.Popen([app_path], env=env,
                                    stdout=open(os.path.join(work, "app.log"), "w"),
                                    stderr=subprocess.STDOUT)
        self.reader = None
        self.stop_file = os.path.join(work, "stop-reading")
        self.root = None
        self.window = None

    def find_app(self):
        self.root = ax.wait_for(lambda: self.alive() and ax.app_of_process(self.app.pid),
                                "the app on the bus", 60)
        self.window = ax.wait_for(lambda: next(ax.children(self.root), None), "the app's window")

    @staticmethod
    def _listening(port):
        with socket.socket() as s:
            return s.connect_ex(("127.0.0.1", port)) == 0

    def sim_control(self, path, body=None):
        data = json.dumps(body).encode() if body is not None else b""
        request = urllib.request.Request(f"http://127.0.0.1:{WATCHDOG_PORT}{path}", data=data,
                                         method="POST")
        with urllib.request.urlopen(request, timeout=10) as answer:
            return answer.read()

    # -- the tight-loop reader ------------------------------------------------

    def start_reading(self):
        if os.path.exists(self.stop_file):
            os.remove(self.stop_file)
        self.reader = subprocess.Popen(
            ["/usr/bin/python3", os.path.join(HERE, "read_tree_loop.py"), str(self.app.pid),
             self.stop_file], stdout=subprocess.PIPE, text=True)

    def stop_reading(self):
        open(self.stop_file, "w").close()
        passes = int(self.reader.communicate(timeout=120)[0].strip() or 0)
        self.reader = None
        return passes

    # -- checks ---------------------------------------------------------------

    def check(self, ok, message):
        if not ok:
            self.failures.append(message)
            print(f"FAIL: {message}", flush=True)

    def alive(self):
        return self.app.poll() is None

    def finish(self):
        if self.reader is not None:
            self.stop_reading()
        for process in (self.app, self.sim):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(timeout=15)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()


def dump(node, depth=0):
    for child in ax.children(node):
        state = "" if ax.is_showing(child) else " [hidden]"
        print(f"{'  ' * depth}{ax.describe(child)} desc='{child.description}'{state}")
        dump(child, depth + 1)


# -- the screens a fresh device passes through ---------------------------------


def shown(run, role, name, timeout=30.0):
    return ax.wait_for(lambda: ax.find(run.window, role, name), f"{role} '{name}'", timeout)


def press(run, role, name, timeout=30.0):
    """Presses the one shown control of that role and name as soon as there is one
    (a page being rebuilt may drop the object found a moment before)."""
    def attempt():
        node = ax.find(run.window, role, name)
        return node is not None and node.queryAction().doAction(0)
    ax.wait_for(attempt, f"{role} '{name}' to press", timeout)


def audit(run, screen, settle=10.0):
    """Audits the screen once it has settled: a page sliding in or a phase fading
    over shows and hides widgets for a moment, so what persists is what counts."""
    problems = []
    deadline = time.monotonic() + settle
    while True:
        try:
            problems = ax.audit(run.window)
        except Exception as error:  # noqa: BLE001 - an object gone mid-walk
            problems = [f"the tree changed while it was read: {error}"]
        if not problems or time.monotonic() > deadline:
            break
        time.sleep(0.2)
    for problem in problems:
        run.check(False, f"{screen}: {problem}")
    print(f"{screen}: {len(problems)} problem(s)", flush=True)


def absent(run, screen, role, name):
    run.check(not ax.find_all(run.window, role, name), f"{screen}: lists {role} '{name}'")


def mode_select(run):
    shown(run, pyatspi.ROLE_PUSH_BUTTON, "Coordinated")
    audit(run, "mode select")
    press(run, pyatspi.ROLE_PUSH_BUTTON, "Coordinated")


def start_screen(run):
    shown(run, pyatspi.ROLE_PUSH_BUTTON, "Enter the address manually")
    audit(run, "start screen, looking for the Core")
    absent(run, "start screen", pyatspi.ROLE_PUSH_BUTTON, "Open Local Network Settings")
    absent(run, "start screen", pyatspi.ROLE_PUSH_BUTTON, "Pair")
    press(run, pyatspi.ROLE_PUSH_BUTTON, "Enter the address manually")
    address = shown(run, pyatspi.ROLE_TEXT, "Core address")
    audit(run, "start screen, manual entry")

    ax.type_into(address, f"127.0.0.1:{run.core_port}")
    press(run, pyatspi.ROLE_PUSH_BUTTON, "Connect")
    code = shown(run, pyatspi.ROLE_PASSWORD_TEXT, "Pairing code")
    audit(run, "start screen, pairing")
    absent(run, "pairing", pyatspi.ROLE_PUSH_BUTTON, "Connect")
    absent(run, "pairing", pyatspi.ROLE_PUSH_BUTTON, "Relaunch the Core")
    ax.type_into(code, PAIRING_CODE)
    press(run, pyatspi.ROLE_PUSH_BUTTON, "Pair")
    shown(run, pyatspi.ROLE_PUSH_BUTTON, "Camera Station")
    audit(run, "start screen, choosing the station")
    absent(run, "choosing the station", pyatspi.ROLE_PASSWORD_TEXT, "Pairing code")
    press(run, pyatspi.ROLE_PUSH_BUTTON, "Camera Station")


def queue_station(run, screen):
    cards = ax.wait_for(lambda: queue_cards(run), f"{screen}: the queue's cards")
    audit(run, screen)
    for card in cards:
        buttons = [c for c in ax.children(card) if c.getRole() == pyatspi.ROLE_PUSH_BUTTON]
        guest = card.name.split(". ", 1)[-1].split(",")[0]
        run.check(len(buttons) == 1 and buttons[0].name.endswith(f" for {guest}"),
                  f"{screen}: the button of '{card.name}' does not name the guest: "
                  f"{[b.name for b in buttons]}")
    return cards


def queue_cards(run):
    """The queue's cards: buttons named "<place>. <guest>" that hold one button."""
    found = []
    for node in ax.find_all(run.window, pyatspi.ROLE_PUSH_BUTTON):
        head = node.name.split(". ", 1)[0]
        if head.isdigit() and ax.is_showing(node):
            found.append(node)
    return found


def close_page(run, button, marker, page):
    """Presses `button` and waits until the page's `marker` button has gone."""
    press(run, pyatspi.ROLE_PUSH_BUTTON, button)
    ax.wait_for(lambda: ax.find(run.window, pyatspi.ROLE_PUSH_BUTTON, marker) is None,
                f"{page} to close")


def detail_page(run, card):
    press(run, pyatspi.ROLE_PUSH_BUTTON, card)
    shown(run, pyatspi.ROLE_PUSH_BUTTON, "Done")
    audit(run, "detail page")
    email = shown(run, pyatspi.ROLE_PUSH_BUTTON, "Email")
    run.check("@" in email.description, f"the detail page's Email row does not say the address: "
              f"'{email.description}'")
    close_page(run, "Done", "Done", "the detail page")


def edit_page(run):
    """The desk's pencil on a card opens the guest's edit page."""
    def first_pencil():
        pencils = [n for n in ax.find_all(run.window, pyatspi.ROLE_PUSH_BUTTON)
                   if (n.name or "").startswith("Edit ") and ax.is_showing(n)]
        return pencils[0] if pencils else None
    pencil = ax.wait_for(first_pencil, "a card's edit button")
    pencil.queryAction().doAction(0)
    shown(run, pyatspi.ROLE_PUSH_BUTTON, "Save")
    audit(run, "edit page")
    shown(run, pyatspi.ROLE_TEXT, "First name")
    close_page(run, "Cancel", "Save", "the edit page")


def walk_in_form(run):
    press(run, pyatspi.ROLE_PUSH_BUTTON, "+ Walk-In")
    shown(run, pyatspi.ROLE_PUSH_BUTTON, "Cancel")
    audit(run, "walk-in form")
    close_page(run, "Cancel", "Cancel", "the walk-in form")


def open_settings(run):
    press(run, pyatspi.ROLE_PUSH_BUTTON, "Settings")
    shown(run, pyatspi.ROLE_PUSH_BUTTON, "Done")
    audit(run, "settings")


def switch_station(run, to):
    press(run, pyatspi.ROLE_PUSH_BUTTON, "Station")
    shown(run, pyatspi.ROLE_PUSH_BUTTON, to)
    audit(run, "settings, station")
    press(run, pyatspi.ROLE_PUSH_BUTTON, to)
    press(run, pyatspi.ROLE_PUSH_BUTTON, "Back")
    press(run, pyatspi.ROLE_PUSH_BUTTON, "Done")


def heard_announcement(run, events, what, containing):
    """An announcement whose text holds `containing` reached the bus, from the object
    that now bears it as its name, with the name change that goes with it."""
    try:
        heard = events.wait_for(
            lambda kind, source, data: kind == "object:announcement" and containing in (data or ""),
            f"the announcement of {what}")
    except TimeoutError as error:
        run.check(False, str(error))
        return
    _, source, text = heard[0]
    print(f"announced ({what}): '{text}'", flush=True)
    run.check(source == text, f"{what}: the announced '{text}' is not its source's name '{source}'")
    run.check(any(k.startswith("object:property-change:accessible-name") and s == text
                  for k, s, _ in events.heard),
              f"{what}: no name change to '{text}' on the bus")


def announcements(run, events):
    """The status lines the app announces reach the bus: the cloud banner, a refused
    search, and the kiosk's notice."""
    run.sim_control("/sim/cloud", {"state": "offline"})
    heard_announcement(run, events, "the cloud banner", "can\u2019t reach")

    run.sim_control("/sim/cloud", {"state": "connected"})
    run.sim_control("/sim/lookup", {"refusal": "Try again in a minute."})
    search = shown(run, pyatspi.ROLE_TEXT, "Search name, code, email or phone")
    ax.type_into(search, "Holly Winter")
    heard_announcement(run, events, "the refused search", "Try again in a minute.")
    run.sim_control("/sim/lookup", {})

    run.sim_control("/sim/cloud", {"state": "offline"})
    open_settings(run)
    switch_station(run, "Self Check-In")
    audit(run, "kiosk")
    # The notice stands on the page where a guest looks for their booking, and is
    # heard when that page shows.
    press(run, pyatspi.ROLE_PUSH_BUTTON, "Tap to Check In")
    heard_announcement(run, events, "the kiosk's notice", "Online bookings")
    audit(run, "kiosk, finding a booking")


# The stations not walked through above, each audited as it first shows.
OTHER_STATIONS = ["Host Station", "Elf Station", "Checkout Station", "Santa Display", "Overview",
                  "Entitlements", "Customer Data"]


def scenario(run):
    events = ax.EventLog(run.app.pid, "object:announcement",
                         "object:property-change:accessible-name")
    run.start_reading()
    mode_select(run)
    start_screen(run)
    cards = queue_station(run, "camera station")
    run.check(any(", " in card.name for card in cards),
              "no card of the camera queue says its marks (the event has retakes and VIPs)")
    detail_page(run, cards[0].name)
    walk_in_form(run)
    open_settings(run)
    switch_station(run, "Preview Station")
    queue_station(run, "preview station")
    for label in OTHER_STATIONS:
        open_settings(run)
        switch_station(run, label)
        audit(run, label)
        if label == "Host Station":
            edit_page(run)
    open_settings(run)
    switch_station(run, "Camera Station")
    queue_station(run, "camera station, again")
    passes = run.stop_reading()
    print(f"the tree was read whole {passes} times while the screens changed", flush=True)
    run.check(passes > 0, "the tight-loop reader never read the whole tree")
    run.check(run.alive(), "the app did not survive its tree being read")
    announcements(run, events)
    events.close()


def main():
    app_path, sim_path, work = sys.argv[1:4]
    run = Run(app_path, sim_path, work)
    try:
        run.find_app()
        if os.environ.get("VORN_A11Y_DUMP"):
            dump(run.window)
        else:
            scenario(run)
    except Exception as error:  # noqa: BLE001 - reported as a failure with the app's state
        run.check(False, f"{type(error).__name__}: {error}")
    finally:
        crashed = run.app.poll()
        run.finish()
    if crashed is not None:
        run.check(False, f"the app ended by itself with status {crashed}")
        with open(os.path.join(work, "app.log")) as log:
            print(log.read()[-4000:])
    if run.failures:
        print(f"{len(run.failures)} failure(s)")
        return 1
    print("all accessibility checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
