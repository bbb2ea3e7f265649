"""The real program seen as a screen reader sees it: through the AT-SPI
accessibility bus that on_a11y_bus.sh starts beside a private X screen.

Program starts the program and finds it on the bus, finds its objects by
role and accessible name (or description), reads their texts, presses
buttons and types into boxes through AT-SPI's actions and editable texts,
and keeps every event the program sends, as a screen reader hears them.
Anything that does not come within its time raises Failure."""

import os
import subprocess
import tempfile
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402


class Failure(Exception):
    pass


class Event:
    def __init__(self, kind, role, name, description, data):
        self.kind, self.role, self.name, self.description, self.data = kind, role, name, description, data

    def __repr__(self):
        return f"{self.kind} from {self.role} {self.name!r} ({self.description!r}): {self.data!r}"


def _safe(call, default=""):
    try:
        value = call()
        return default if value is None else value
    except GLib.Error:
        return default


class Program:
    def __init__(self, path=None, pid=None, wait=90):
        """Starts the program at path, or attaches to the running one of pid."""
        if "DBUS_SESSION_BUS_ADDRESS" not in os.environ or "DISPLAY" not in os.environ:
            raise Failure("no accessibility bus: run through on_a11y_bus.sh")
        self.events = []
        self._listener = Atspi.EventListener.new(self._heard)
        for kind in ("object:", "window:", "focus:"):
            self._listener.register(kind)
        self._home = None
        if path is not None:
            self._home = tempfile.TemporaryDirectory()
            env = dict(os.environ, LC_ALL="en_US.UTF-8", QT_QPA_PLATFORM="xcb",
                       HOME=self._home.name, XDG_CONFIG_HOME=self._home.name + "/config",
                       XDG_RUNTIME_DIR=self._home.name)
            env.pop("QT_SCALE_FACTOR", None)
            if env.get("ASAN_OPTIONS"):
                supp = os.path.join(os.path.dirname(os.path.abspath(__file__)), "asan.supp")
                env["ASAN_OPTIONS"] += ":suppressions=" + supp
            self.process = subprocess.Popen([path], env=env)
            self.pid = self.process.pid
        else:
            self.process, self.pid = None, pid
        self.app = self.wait_for(self._find_app, wait, "the program on the accessibility bus")
        self.main = self.wait_for(lambda: self.window("Tamsel Saver Calculator"), wait, "the calculator's window")

    def close(self):
        for kind in ("object:", "window:", "focus:"):
            self._listener.deregister(kind)
        if self.process is not None and self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        if self._home is not None:
            self._home.cleanup()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    # What the bus says, as it says it.
    def _heard(self, event):
        source = event.source
        data = event.any_data
        if isinstance(data, Atspi.Accessible):
            data = _safe(data.get_name)
        self.events.append(Event(event.type, _safe(source.get_role_name), _safe(source.get_name),
                                 _safe(source.get_description), data))

    def pump(self, seconds=0.0):
        context = GLib.MainContext.default()
        end = time.monotonic() + seconds
        while True:
            while context.iteration(False):
                pass
            if time.monotonic() >= end:
                return
            time.sleep(0.01)

    def wait_for(self, found, seconds, what):
        end = time.monotonic() + seconds
        while True:
            self.pump()
            value = found()
            if value:
                return value
            if self.process is not None and self.process.poll() is not None:
                raise Failure(f"the program ended ({self.process.returncode}) while waiting for {what}")
            if time.monotonic() >= end:
                raise Failure(f"no {what} within {seconds}s")
            self.pump(0.05)

    def _find_app(self):
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            if app is not None and _safe(app.get_process_id, 0) == self.pid:
                return app
        return None

    # Finding objects.
    def window(self, title):
        for i in range(self.app.get_child_count()):
            w = self.app.get_child_at_index(i)
            if w is not None and _safe(w.get_name) == title:
                return w
        return None

    def find(self, root, role, name=None, description=None):
        """The first object under root (depth first) of the role whose name
        and description are as given (None: any)."""
        stack = [root]
        while stack:
            o = stack.pop()
            if (_safe(o.get_role_name) == role and (name is None or _safe(o.get_name) == name)
                    and (description is None or _safe(o.get_description) == description)):
                return o
            for i in range(_safe(o.get_child_count, 0) - 1, -1, -1):
                child = o.get_child_at_index(i)
                if child is not None:
                    stack.append(child)
        return None

    def must_find(self, root, role, name=None, description=None):
        found = self.find(root, role, name, description)
        if found is None:
            what = " ".join(f"{k} {v!r}" for k, v in (("named", name), ("described as", description)) if v)
            raise Failure(f"no {role} {what} in {_safe(root.get_name)!r}")
        return found

    # Reading and acting, through the interfaces a screen reader uses.
    @staticmethod
    def text(o):
        if "Text" not in _safe(o.get_interfaces, []):
            return None
        return Atspi.Text.get_text(o, 0, Atspi.Text.get_character_count(o))

    def press(self, o):
        if "Action" not in _safe(o.get_interfaces, []):
            raise Failure(f"{_safe(o.get_name)!r} has no action")
        names = [Atspi.Action.get_action_name(o, i) for i in range(Atspi.Action.get_n_actions(o))]
        for wanted in ("Press", "Toggle"):
            if wanted in names:
                Atspi.Action.do_action(o, names.index(wanted))
                self.pump(0.2)
                return
        raise Failure(f"{_safe(o.get_name)!r} can not be pressed: {names}")

    def type_into(self, o, text):
        """Types the text over what the box holds, through AT-SPI's editable
        text: what an on-screen keyboard or a speech input does."""
        if "EditableText" not in _safe(o.get_interfaces, []):
            raise Failure(f"{_safe(o.get_name)!r} can not be typed into")
        length = Atspi.Text.get_character_count(o)
        if length:
            Atspi.EditableText.delete_text(o, 0, length)
        Atspi.EditableText.insert_text(o, 0, text, len(text))
        self.pump(0.2)

    def focus(self, o):
        """Moves the keyboard focus to the object, as a screen reader does."""
        if not Atspi.Component.grab_focus(o):
            raise Failure(f"{_safe(o.get_name)!r} does not take the focus")
        self.pump(0.2)

    def keys(self, *keys, window="Tamsel Saver Calculator", text=None):
        """Real key presses (xdotool key names), or the keys of a text, sent to
        the program's window of that title; they go to its focused box."""
        ids = subprocess.run(["xdotool", "search", "--pid", str(self.pid), "--name", f"^{window}"],
                             capture_output=True, text=True).stdout.split()
        if not ids:
            raise Failure(f"no X window {window!r}")
        if keys:
            subprocess.run(["xdotool", "key", "--window", ids[0], *keys], check=True)
        if text is not None:
            subprocess.run(["xdotool", "type", "--window", ids[0], text], check=True)
        self.pump(0.2)

    # The waits are long because a loaded machine (the sanitizers' build beside
    # this suite, on two cores) can take that long; a test that passes does
    # not wait them out.
    def heard(self, kind, seconds=30, **wanted):
        """Waits for an event of the kind (a prefix) whose fields are as
        given; returns it."""
        def match():
            for e in self.events:
                if e.kind.startswith(kind) and all(getattr(e, k) == v for k, v in wanted.items()):
                    return e
            return None
        try:
            return self.wait_for(match, seconds, f"{kind} event with {wanted}")
        except Failure as failure:
            said = "\n  ".join(repr(e) for e in self.events if e.kind.startswith(kind)) or "none"
            raise Failure(f"{failure}; heard of that kind:\n  {said}") from None
