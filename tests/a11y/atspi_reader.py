"""Reads a running app the way a screen reader does: through AT-SPI on the
accessibility bus, with Debian's pyatspi. Objects may vanish between two calls
while a screen changes, so every wait retries until its time is up."""

import time

import pyatspi
from gi.repository import GLib

# Roles a person operates: each must have a name that says what it is or does.
CONTROL_ROLES = {
    pyatspi.ROLE_PUSH_BUTTON,
    pyatspi.ROLE_TOGGLE_BUTTON,
    pyatspi.ROLE_CHECK_BOX,
    pyatspi.ROLE_RADIO_BUTTON,
    pyatspi.ROLE_ENTRY,
    pyatspi.ROLE_PASSWORD_TEXT,
    pyatspi.ROLE_TEXT,
    pyatspi.ROLE_SPIN_BUTTON,
    pyatspi.ROLE_COMBO_BOX,
    pyatspi.ROLE_SLIDER,
    pyatspi.ROLE_LIST_ITEM,
    pyatspi.ROLE_PAGE_TAB,
    pyatspi.ROLE_LINK,
}
INPUT_ROLES = {pyatspi.ROLE_ENTRY, pyatspi.ROLE_PASSWORD_TEXT, pyatspi.ROLE_TEXT}


def pump():
    """Delivers the accessibility events that have arrived."""
    context = GLib.MainContext.default()
    while context.iteration(False):
        pass


def wait_for(condition, what, timeout=30.0):
    """Polls `condition` until it answers something true, and returns that."""
    deadline = time.monotonic() + timeout
    last_error = None
    while True:
        pump()
        try:
            result = condition()
            if result:
                return result
        except Exception as error:  # noqa: BLE001 - objects vanish mid-change
            last_error = error
        if time.monotonic() > deadline:
            detail = f" (last error: {last_error})" if last_error else ""
            raise TimeoutError(f"timed out waiting for {what}{detail}")
        time.sleep(0.05)


def app_of_process(pid):
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def children(node):
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield child


def walk(node):
    """Every object below `node`, parents before their children."""
    for child in children(node):
        yield child
        yield from walk(child)


def is_showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def find_all(root, role=None, name=None):
    return [n for n in walk(root)
            if (role is None or n.getRole() == role) and (name is None or n.name == name)]


def find(root, role=None, name=None):
    """The one shown object of that role and name, or None."""
    found = [n for n in find_all(root, role, name) if is_showing(n)]
    return found[0] if len(found) == 1 else None


def type_into(node, text):
    node.queryEditableText().setTextContents(text)


def describe(node):
    return f"{node.getRoleName()} '{node.name}'"


def understandable(name):
    """A name a person can make sense of: words, not an icon's private glyph or a class name."""
    text = (name or "").strip()
    if not text or not any(c.isalnum() for c in text):
        return False
    if any(0xE000 <= ord(c) <= 0xF8FF for c in text):
        return False
    return "::" not in text and "_" not in text


def audit(window):
    """What a screen reader would stumble over in `window`: hidden objects still
    listed, and controls without a name a person understands. Two parts of Qt's
    own are left out of the first check: the menu bar's menus (a closed menu is
    listed, not shown, as menus are everywhere) and the clear button a text input
    holds while it is empty."""
    problems = []

    def visit(node, where):
        for child in children(node):
            role = child.getRole()
            here = f"{where} > {describe(child)}"
            if role == pyatspi.ROLE_MENU_BAR:
                continue
            if node.getRole() in INPUT_ROLES and not is_showing(child):
                continue  # Qt's line edit keeps its clear button, hidden while empty
            if not is_showing(child):
                problems.append(f"not shown but listed: {here}")
                continue
            if role in CONTROL_ROLES and not understandable(child.name):
                problems.append(f"no understandable name: {here}")
            elif any(0xE000 <= ord(c) <= 0xF8FF for c in child.name or ""):
                problems.append(f"an icon glyph in the name: {here}")
            visit(child, describe(child))

    visit(window, describe(window))
    return problems


class EventLog:
    """Accessibility events of one process, as a screen reader hears them."""

    def __init__(self, pid, *event_types):
        self.pid = pid
        self.heard = []  # (type, source name, any_data)
        self._types = event_types
        pyatspi.Registry.registerEventListener(self._on_event, *event_types)

    def close(self):
        pyatspi.Registry.deregisterEventListener(self._on_event, *self._types)

    def _on_event(self, event):
        try:
            if event.host_application.get_process_id() != self.pid:
                return
            data = event.any_data if isinstance(event.any_data, str) else None
            self.heard.append((event.type, event.source.name, data))
        except Exception:  # noqa: BLE001 - the source may be gone already
            pass

    def wait_for(self, predicate, what, timeout=30.0):
        return wait_for(lambda: [e for e in self.heard if predicate(*e)], what, timeout)
