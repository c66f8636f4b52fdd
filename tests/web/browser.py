"""Headless Chromium driven through its DevTools protocol over a pipe
(--remote-debugging-pipe: JSON messages ended by a NUL byte on file
descriptors 3 and 4), with Python's standard library alone, and the page
served from a folder on the loopback interface.

Input goes through Input.dispatchKeyEvent and Input.dispatchMouseEvent: the
page gets trusted events, which count as the user's gestures (fullscreen
needs one)."""

import base64
import functools
import http.server
import json
import os
import shutil
import socketserver
import subprocess
import tempfile
import threading
import time


class BrowserError(Exception):
    pass


def find_chromium():
    """Chromium from VARNGL_CHROMIUM or the PATH."""
    for name in (os.environ.get("VARNGL_CHROMIUM"), "chromium", "chromium-browser", "google-chrome"):
        if name and shutil.which(name):
            return shutil.which(name)
    return None


class _QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map, **{".wasm": "application/wasm"})

    def log_message(self, *args):
        pass


class PageServer:
    """Serves `folder` on 127.0.0.1, on a free port, as python3 -m http.server does."""

    def __init__(self, folder):
        handler = functools.partial(_QuietHandler, directory=folder)
        self.httpd = socketserver.ThreadingTCPServer(("127.0.0.1", 0), handler)
        self.httpd.daemon_threads = True
        self.url = "http://127.0.0.1:%d/" % self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()


# The keys the tests press: DOM key, code, Windows virtual key.
KEYS = {
    "Return": ("Enter", "Enter", 13),
    "Escape": ("Escape", "Escape", 27),
    "Up": ("ArrowUp", "ArrowUp", 38),
    "Down": ("ArrowDown", "ArrowDown", 40),
    "Left": ("ArrowLeft", "ArrowLeft", 37),
    "Right": ("ArrowRight", "ArrowRight", 39),
    "F1": ("F1", "F1", 112),
}


class Browser:
    """One headless Chromium with one page, torn down by close()."""

    def __init__(self, width=1024, height=768):
        chromium = find_chromium()
        if chromium is None:
            raise BrowserError("chromium not found (Debian: bash tools/setup-debian.sh --web)")
        self.profile = tempfile.mkdtemp(prefix="varngl-chromium-")
        args = [chromium, "--headless", "--remote-debugging-pipe", "--user-data-dir=" + self.profile,
                "--no-first-run", "--no-default-browser-check", "--disable-background-networking",
                "--disable-component-update", "--disable-sync", "--disable-quic", "--disable-extensions",
                # WebGL on the CPU: ANGLE over SwiftShader, the same on every machine.
                "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                "--window-size=%d,%d" % (width, height), "--force-device-scale-factor=1",
                "--hide-scrollbars", "about:blank"]
        # Chromium's sandbox does not start as root; users are not root.
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            args.insert(1, "--no-sandbox")
        to_browser, self._write = os.pipe()
        self._read, from_browser = os.pipe()

        def pipes_at_3_and_4():
            a, b = os.dup(to_browser), os.dup(from_browser)
            os.dup2(a, 3)
            os.dup2(b, 4)

        self.log_path = os.path.join(self.profile, "chromium.log")
        with open(self.log_path, "w") as log:
            self.process = subprocess.Popen(args, preexec_fn=pipes_at_3_and_4, pass_fds=(3, 4),
                                            stdin=subprocess.DEVNULL, stdout=log, stderr=log,
                                            start_new_session=True)
        os.close(to_browser)
        os.close(from_browser)
        self._next_id = 0
        self._buffer = b""
        self._events = []
        self.console = []  # the page's console messages, as text
        self.session = None
        try:
            targets = self.call("Target.getTargets")["targetInfos"]
            page = next(t for t in targets if t["type"] == "page")
            self.session = self.call("Target.attachToTarget", {"targetId": page["targetId"], "flatten": True})[
                "sessionId"]
            for domain in ("Page", "Runtime"):
                self.call(domain + ".enable")
            # The page has the focus, as the one a user looks at.
            self.call("Emulation.setFocusEmulationEnabled", {"enabled": True})
            self.call("Page.bringToFront")
        except Exception:
            self.close()
            raise

    # ---------------------------------------------------------------- protocol
    def _receive(self, deadline):
        while b"\0" not in self._buffer:
            if time.monotonic() > deadline:
                raise BrowserError("no answer from chromium in time")
            import select
            ready, _, _ = select.select([self._read], [], [], 0.5)
            if ready:
                chunk = os.read(self._read, 1 << 20)
                if not chunk:
                    raise BrowserError("chromium closed its pipe: " + self.log_tail())
                self._buffer += chunk
        message, self._buffer = self._buffer.split(b"\0", 1)
        return json.loads(message)

    def _note(self, message):
        if message.get("method") == "Runtime.consoleAPICalled":
            args = message["params"].get("args", [])
            self.console.append(" ".join(str(a.get("value", a.get("description", ""))) for a in args))
        elif message.get("method") == "Runtime.exceptionThrown":
            details = message["params"]["exceptionDetails"]
            self.console.append("exception: " + details.get("exception", {}).get("description", details["text"]))
        self._events.append(message)

    def call(self, method, params=None, timeout=30):
        self._next_id += 1
        message = {"id": self._next_id, "method": method, "params": params or {}}
        if self.session and not method.startswith(("Target.", "Browser.")):
            message["sessionId"] = self.session
        os.write(self._write, json.dumps(message).encode() + b"\0")
        deadline = time.monotonic() + timeout
        while True:
            answer = self._receive(deadline)
            if answer.get("id") == self._next_id:
                if "error" in answer:
                    raise BrowserError("%s: %s" % (method, answer["error"].get("message")))
                return answer.get("result", {})
            self._note(answer)

    def pump(self, seconds=0.0):
        """Reads what the browser sent meanwhile (console messages)."""
        deadline = time.monotonic() + seconds
        while True:
            import select
            left = max(0.0, deadline - time.monotonic())
            ready, _, _ = select.select([self._read], [], [], left)
            if ready:
                chunk = os.read(self._read, 1 << 20)
                if not chunk:
                    return
                self._buffer += chunk
                while b"\0" in self._buffer:
                    message, self._buffer = self._buffer.split(b"\0", 1)
                    self._note(json.loads(message))
            if time.monotonic() >= deadline:
                return

    def log_tail(self):
        try:
            with open(self.log_path) as f:
                return f.read()[-2000:]
        except OSError:
            return ""

    # ---------------------------------------------------------------- the page
    def open(self, url):
        """Navigates and waits until the new page has loaded."""
        self.call("Page.navigate", {"url": url})
        self.wait_for("location.href === %s && document.readyState === 'complete'" % json.dumps(url), 20,
                      "the page " + url)

    def evaluate(self, expression, await_promise=False):
        result = self.call("Runtime.evaluate", {"expression": expression, "returnByValue": True,
                                                "awaitPromise": await_promise})
        if "exceptionDetails" in result:
            raise BrowserError("%s: %s" % (expression, result["exceptionDetails"].get("text")))
        return result["result"].get("value")

    def wait_for(self, expression, seconds=20, what=None):
        """The expression's value once it is truthy; BrowserError after `seconds`."""
        deadline = time.monotonic() + seconds
        value = None
        while time.monotonic() < deadline:
            try:
                value = self.evaluate(expression)
            except BrowserError as e:  # the page is not there yet, or not as far
                value = str(e)
            else:
                if value:
                    return value
            time.sleep(0.05)
        raise BrowserError("waited %g s for %s (last: %r); console: %s" % (
            seconds, what or expression, value, self.console[-10:]))

    def key(self, name, hold=0.05):
        key, code, vk = KEYS[name]
        base = {"key": key, "code": code, "windowsVirtualKeyCode": vk, "nativeVirtualKeyCode": vk}
        down = dict(base, type="rawKeyDown" if name not in ("Return",) else "keyDown")
        if name == "Return":
            down["text"] = "\r"
        self.call("Input.dispatchKeyEvent", down)
        time.sleep(hold)
        self.call("Input.dispatchKeyEvent", dict(base, type="keyUp"))

    def mouse(self, kind, x, y, button="left"):
        """kind: mousePressed, mouseReleased or mouseMoved, at page coordinates."""
        params = {"type": kind, "x": x, "y": y, "button": button if kind != "mouseMoved" else "none",
                  "clickCount": 1 if kind != "mouseMoved" else 0}
        if kind == "mouseMoved" and button:
            params["buttons"] = 1
        self.call("Input.dispatchMouseEvent", params)

    def click(self, x, y):
        self.mouse("mousePressed", x, y)
        self.mouse("mouseReleased", x, y)

    def screenshot(self, clip=None):
        """PNG bytes of the page (or of clip: x, y, width, height)."""
        params = {"format": "png"}
        if clip:
            params["clip"] = {"x": clip[0], "y": clip[1], "width": clip[2], "height": clip[3], "scale": 1}
        return base64.b64decode(self.call("Page.captureScreenshot", params)["data"])

    def close(self):
        try:
            if self.process.poll() is None:
                try:
                    self.call("Browser.close", timeout=5)
                except (BrowserError, OSError):
                    pass
                try:
                    self.process.wait(5)
                except subprocess.TimeoutExpired:
                    pass
        finally:
            if self.process.poll() is None:
                os.killpg(self.process.pid, 9)
                self.process.wait()
            for fd in (self._read, self._write):
                try:
                    os.close(fd)
                except OSError:
                    pass
            shutil.rmtree(self.profile, ignore_errors=True)
