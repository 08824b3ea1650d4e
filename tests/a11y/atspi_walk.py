#!/usr/bin/env python3
"""Walks the editor's accessibility tree over AT-SPI, as a screen reader does.

Run inside a private D-Bus session and an X server (run-atspi-walk.sh does
both). Starts the accessibility bus, the editor on a copy of the small demo
database, logs in through the login dialog's fields and buttons, presses every
ribbon page button through its accessible action and checks on each page:
every control has a name, every label's text can be read, every button offers
an action; the counts read with their values and the filter boxes are found by
their column's name. Then opens the "Laporan" drop-down, finds its items and
presses "Beban mengajar Dosen di Fakultas"; in the preview that opens, the
"Ekspor" menu's formats are found and pressable. Exit 0 when all holds, 1 with
the problems listed.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

import pyatspi
from gi.repository import Gio, GLib

CONTROL_ROLES = {
    pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON, pyatspi.ROLE_CHECK_BOX,
    pyatspi.ROLE_RADIO_BUTTON, pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_TEXT,
    pyatspi.ROLE_PASSWORD_TEXT, pyatspi.ROLE_SPIN_BUTTON, pyatspi.ROLE_TABLE,
    pyatspi.ROLE_TREE_TABLE, pyatspi.ROLE_TREE, pyatspi.ROLE_LIST, pyatspi.ROLE_PAGE_TAB_LIST,
    pyatspi.ROLE_PROGRESS_BAR,
}
BUTTON_ROLES = {pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON, pyatspi.ROLE_CHECK_BOX,
                pyatspi.ROLE_RADIO_BUTTON}
MANY_CELLS = {pyatspi.ROLE_TABLE, pyatspi.ROLE_TREE_TABLE, pyatspi.ROLE_TREE, pyatspi.ROLE_LIST}

# Ribbon page button -> a name shown only on that page.
PAGES = [
    ("Program Studi", "qryPst"), ("Mata Kuliah", "qryMK"), ("Kurikulum", "qryKur"),
    ("Dosen", "qryDsn"), ("Ruangan", "qryRuang"), ("Hari dan Jam", "qryHariNama"),
    ("Kelas", "Jenis Kelas"), ("Cek Bentrok", "Daftar bentrok"),
]


def showing(node):
    try:
        return node.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:
        return False


def walk(node, depth=0):
    """Every showing node under node (a table's first cells only)."""
    if node is None or depth > 60 or not showing(node):
        return
    yield node
    count = node.childCount
    if node.getRole() in MANY_CELLS:
        count = min(count, 40)
    for i in range(count):
        try:
            child = node.getChildAtIndex(i)
        except Exception:
            continue
        yield from walk(child, depth + 1)


def text_of(node):
    try:
        t = node.queryText()
        return t.getText(0, t.characterCount)
    except NotImplementedError:
        return ""


def describe(node):
    return "%s '%s'" % (node.getRoleName(), node.name)


DUMP_ROOT = []


def dump(root):
    """The showing tree, one node a line, for a failure's report."""
    lines = []
    for node in walk(root):
        lines.append("%s '%s'" % (node.getRoleName(), node.name))
    return "\n".join(lines[:400])


def wait_for(what, probe, timeout=90.0):
    end = time.time() + timeout
    while time.time() < end:
        found = probe()
        if found:
            return found
        time.sleep(0.25)
    tree = dump(DUMP_ROOT[0]) if DUMP_ROOT else ""
    raise SystemExit("timed out waiting for %s\n%s" % (what, tree))


def find(root, role=None, name=None, pattern=None):
    for node in walk(root):
        if role is not None and node.getRole() != role:
            continue
        if name is not None and node.name != name:
            continue
        if pattern is not None and not re.match(pattern, node.name or ""):
            continue
        return node
    return None


def act(node):
    """Runs the node's first action (press, toggle, click) as a screen reader does."""
    action = node.queryAction()
    if action.nActions == 0:
        raise SystemExit("no action on " + describe(node))
    action.doAction(0)


def ribbon_button(app, caption):
    """A page button: Qt shows a checkable button as a check box or toggle button."""
    for role in (pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_TOGGLE_BUTTON, pyatspi.ROLE_PUSH_BUTTON):
        button = find(app, role=role, name=caption)
        if button is not None:
            return button
    return None


def menu_button(root, caption):
    """A drop-down button by its name (its open menu carries the same name)."""
    for node in walk(root):
        if node.name == caption and node.getRole() not in (pyatspi.ROLE_MENU,
                                                            pyatspi.ROLE_POPUP_MENU):
            return node
    return None


def action_names(node):
    try:
        action = node.queryAction()
    except NotImplementedError:
        return []
    return [action.getName(i) for i in range(action.nActions)]


def press(node):
    """Runs the node's "Press" (its first action when it has none by that name)."""
    action = node.queryAction()
    for i in range(action.nActions):
        if action.getName(i).lower() == "press":
            action.doAction(i)
            return
    act(node)


def open_menu(app, caption, item_names):
    """Opens a drop-down through its accessible action and finds its items, as a
    screen reader does; a list of problems, and the items found by name."""
    problems, items = [], {}
    button = menu_button(app, caption)
    if button is None:
        return ["menu button '%s' not found" % caption], items
    press(button)
    for name in item_names:
        try:
            item = wait_for("menu item '%s'" % name,
                            lambda: find(app, role=pyatspi.ROLE_MENU_ITEM, name=name), timeout=20)
        except SystemExit as e:
            problems.append("item '%s' of '%s' not in the tree (%s)" % (name, caption, e))
            continue
        if not action_names(item):
            problems.append("item '%s' of '%s' cannot be pressed" % (name, caption))
        items[name] = item
    return problems, items


def problems_on(root):
    out = []
    for node in walk(root):
        role = node.getRole()
        name = (node.name or "").strip()
        if role in CONTROL_ROLES and not name:
            out.append("no name: " + describe(node))
        if role == pyatspi.ROLE_LABEL:
            text = " ".join(text_of(node).split())
            if text and text not in " ".join(name.split()):
                out.append("label text '%s' hidden behind name '%s'" % (text, name))
        if role in BUTTON_ROLES and node.getState().contains(pyatspi.STATE_ENABLED):
            try:
                if node.queryAction().nActions == 0:
                    out.append("no action: " + describe(node))
            except NotImplementedError:
                out.append("no action: " + describe(node))
    return out


def accessibility_bus_ready():
    """True once the session bus answers for the accessibility bus's address:
    an editor started earlier would find no bus and never offer its tree."""
    try:
        session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        reply = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress",
                                  None, GLib.VariantType.new("(s)"), Gio.DBusCallFlags.NONE, 2000, None)
        return bool(reply.unpack()[0])
    except GLib.Error:
        return False


def registry_ready():
    try:
        pyatspi.Registry.getDesktop(0).childCount
        return True
    except Exception:
        return False


def application(name_part):
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and name_part in (app.name or "").lower():
            return app
    return None


def main():
    editor, fixture = sys.argv[1], sys.argv[2]
    data = tempfile.mkdtemp(prefix="kidora-atspi-")
    os.makedirs(os.path.join(data, "QEL"))
    shutil.copy(fixture, os.path.join(data, "QEL", "kidora-demo.sqlite"))
    env = dict(os.environ, XDG_DATA_HOME=data, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
               QT_ACCESSIBILITY="1", QT_QPA_PLATFORM="xcb")
    proc = None
    try:
        # Asking for its address starts the accessibility bus (D-Bus activation).
        wait_for("the accessibility bus", accessibility_bus_ready, timeout=30)
        wait_for("the accessibility registry", registry_ready, timeout=30)
        # An editor that came up while the registry was still starting is not
        # listed; such a start is repeated rather than waited on.
        app = None
        for attempt in range(3):
            proc = subprocess.Popen([editor], env=env, stdout=subprocess.DEVNULL,
                                    stderr=subprocess.DEVNULL)
            try:
                app = wait_for("the editor on the accessibility bus",
                               lambda: application("kidora"), timeout=30)
                break
            except SystemExit:
                proc.kill()
                proc.wait()
                proc = None
        if app is None:
            raise SystemExit("the editor never appeared on the accessibility bus")
        DUMP_ROOT.append(app)
        # The login dialog: fields by their names, the button by its action.
        user = wait_for("the login field 'User ID'",
                        lambda: find(app, role=pyatspi.ROLE_TEXT, name="User ID"))
        user.queryEditableText().setTextContents("ADMIN")
        password = find(app, role=pyatspi.ROLE_PASSWORD_TEXT, name="Password") \
            or find(app, role=pyatspi.ROLE_TEXT, name="Password")
        password.queryEditableText().setTextContents("admin123")
        act(find(app, role=pyatspi.ROLE_PUSH_BUTTON, name="Login"))
        wait_for("the main window", lambda: find(app, pattern=r"^Jumlah: [\d.]+$"))

        problems = []
        for caption, marker in PAGES:
            button = ribbon_button(app, caption)
            if button is None:
                problems.append("ribbon button '%s' not found" % caption)
                continue
            act(button)
            try:
                wait_for("page " + caption, lambda: find(app, name=marker), timeout=20)
            except SystemExit as e:
                problems.append("pressing '%s' did not show its page (%s)" % (caption, e))
                continue
            problems += ["%s: %s" % (caption, p) for p in problems_on(app)]
            print("page %-14s read" % caption)

        # The class page: its count reads its value, the filter row opens from the
        # navigator and each box is found by its column's name.
        act(ribbon_button(app, "Kelas"))
        count = wait_for("the class count", lambda: find(app, pattern=r"^Jumlah: [\d.]+$"))
        print("count reads:", count.name)
        filter_button = find(app, name="Filter data")
        if filter_button is None:
            problems.append("navigator button 'Filter data' not found")
        else:
            act(filter_button)
            box = wait_for("filter box 'Filter Kelas'",
                           lambda: find(app, role=pyatspi.ROLE_TEXT, name="Filter Kelas"), timeout=20)
            box.queryEditableText().setTextContents("zzz-nothing")
            wait_for("the count after filtering", lambda: find(app, name="Jumlah: 0"), timeout=20)
            print("filter box found and typed into:", box.name)
        versi = find(app, role=pyatspi.ROLE_LABEL, pattern=r"^v\d")
        if versi is None:
            problems.append("status panel 'versi' does not read its version")

        # The "Laporan" drop-down: its items are in the tree while it is open and
        # one is pressed; the report's preview opens, and its "Ekspor" menu
        # offers the formats, each pressable.
        report = "Beban mengajar Dosen di Fakultas"
        found, items = open_menu(app, "Laporan", ["Kidora per-Kelas Fakultas", report, "Kidora..."])
        problems += found
        if report in items:
            press(items[report])
            try:
                preview = wait_for("the preview of '%s'" % report,
                                   lambda: find(app, name=report + " - Preview"), timeout=60)
                print("report pressed through its menu item:", preview.name)
                found, _ = open_menu(preview, "Ekspor",
                                     ["PDF...", "HTML...", "RTF...", "Spreadsheet XML..."])
                problems += found
                if not found:
                    print("preview's 'Ekspor' menu offers its formats")
            except SystemExit as e:
                problems.append("pressing '%s' showed no preview (%s)" % (report, e))

        if problems:
            print("\n".join(problems))
            return 1
        print("accessibility walk: no problems")
        return 0
    finally:
        if proc is not None:
            proc.kill()
            proc.wait()
        shutil.rmtree(data, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
