"""Headless Chromium driven through the DevTools protocol (Debian's chromium and python3-websocket).

`Chromium` starts a browser with a fresh profile and talks to it over one WebSocket; `Page` is a tab
in a context of its own (its storage and service workers start empty) with helpers for what the
browser tests do: a phone's viewport and touches, screenshots as pixels, reloads, script results,
the network off, downloads into a folder."""

import atexit
import base64
import io
import json
import os
import shutil
import subprocess
import tempfile
import time
from pathlib import Path

import websocket
from PIL import Image

CHROMIUM = "/usr/bin/chromium"
FLAGS = [
    "--headless",
    "--disable-gpu",
    "--disable-quic",
    "--no-first-run",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
]

# A phone of 412x915 CSS pixels at ratio 2.625 (1080x2400-class screen).
PHONE = {"width": 412, "height": 915, "deviceScaleFactor": 2.625, "mobile": True,
         "screenOrientation": {"type": "portraitPrimary", "angle": 0}}


class DevToolsError(RuntimeError):
    pass


class Chromium:
    def __init__(self, timeout=30):
        self.timeout = timeout
        self.profile = Path(tempfile.mkdtemp(prefix="tw-chromium-"))
        args = [CHROMIUM, *FLAGS, f"--user-data-dir={self.profile}", "--remote-debugging-port=0"]
        if os.geteuid() == 0:
            args.append("--no-sandbox")  # chromium refuses to run as root with its sandbox
        self.log = open(self.profile / "chromium.log", "wb")
        self.process = subprocess.Popen([*args, "about:blank"], stdin=subprocess.DEVNULL,
                                        stdout=self.log, stderr=subprocess.STDOUT)
        self._ws = websocket.create_connection(self._endpoint(), timeout=timeout,
                                               suppress_origin=True)
        self._next_id = 0
        self._events = []
        # A script that stops on an error leaves no browser behind.
        atexit.register(self.close)

    def _endpoint(self):
        # Chromium writes the port it picked and the browser's path here once it listens.
        active = self.profile / "DevToolsActivePort"
        deadline = time.monotonic() + self.timeout
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                raise DevToolsError(f"chromium exited with {self.process.returncode}: "
                                    + (self.profile / "chromium.log").read_text(errors="replace"))
            if active.exists():
                lines = active.read_text().split()
                if len(lines) == 2:
                    return f"ws://127.0.0.1:{lines[0]}{lines[1]}"
            time.sleep(0.05)
        raise DevToolsError("chromium did not open its DevTools port")

    def call(self, method, session=None, timeout=None, **params):
        """Sends one command and returns its result; events that arrive meanwhile are kept."""
        self._next_id += 1
        message = {"id": self._next_id, "method": method, "params": params}
        if session:
            message["sessionId"] = session
        self._ws.send(json.dumps(message))
        deadline = time.monotonic() + (timeout or self.timeout)
        while True:
            reply = self._receive(deadline, method)
            if reply.get("id") == self._next_id:
                if "error" in reply:
                    raise DevToolsError(f"{method}: {reply['error'].get('message')}")
                return reply.get("result", {})
            if "method" in reply:
                self._events.append(reply)

    def wait_event(self, method, session=None, timeout=None, where=lambda params: True):
        """Returns the params of the first event named method (of session) that satisfies where."""
        deadline = time.monotonic() + (timeout or self.timeout)
        while True:
            for event in self._events:
                if event["method"] == method and event.get("sessionId") == session and where(event["params"]):
                    self._events.remove(event)
                    return event["params"]
            reply = self._receive(deadline, method)
            if "method" in reply:
                self._events.append(reply)

    def drop_events(self, method, session=None):
        self._events = [e for e in self._events if not (e["method"] == method and e.get("sessionId") == session)]

    def _receive(self, deadline, waiting_for):
        left = deadline - time.monotonic()
        if left <= 0:
            raise DevToolsError(f"timed out waiting for {waiting_for}")
        self._ws.settimeout(left)
        try:
            return json.loads(self._ws.recv())
        except websocket.WebSocketTimeoutException:
            raise DevToolsError(f"timed out waiting for {waiting_for}") from None

    def new_page(self, own_context=True, context=None):
        """A tab in a context of its own, whose storage starts empty and goes with it; without one
        (own_context=False) in the profile's default context, where a page can be installed; or
        in `context`, another tab beside a page of that context (its `context`)."""
        if context is not None:
            own_context = False
        if own_context:
            context = self.call("Target.createBrowserContext", disposeOnDetach=True)["browserContextId"]
        target = self.call("Target.createTarget", url="about:blank",
                           **({"browserContextId": context} if context else {}))["targetId"]
        session = self.call("Target.attachToTarget", targetId=target, flatten=True)["sessionId"]
        if context is None:
            context = self.call("Target.getTargetInfo", targetId=target)["targetInfo"]["browserContextId"]
        return Page(self, session, target, context, own_context)

    def downloads_into(self, folder, context):
        """Downloads of the pages of context go into folder; Browser.downloadProgress says when."""
        self.call("Browser.setDownloadBehavior", behavior="allow", downloadPath=str(folder),
                  browserContextId=context, eventsEnabled=True)

    def close(self):
        if self.process.poll() is not None and self.log.closed:
            return
        try:
            self.call("Browser.close", timeout=5)
        except (DevToolsError, websocket.WebSocketException, OSError):
            pass
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        self._ws.close()
        self.log.close()
        shutil.rmtree(self.profile, ignore_errors=True)


class Page:
    def __init__(self, browser, session, target, context, own_context):
        self.browser = browser
        self.own_context = own_context
        self.session = session
        self.target = target
        self.context = context
        for domain in ("Page", "Runtime", "Network"):
            self.call(f"{domain}.enable")

    def call(self, method, timeout=None, **params):
        return self.browser.call(method, session=self.session, timeout=timeout, **params)

    def close(self):
        self.browser.call("Target.closeTarget", targetId=self.target)
        if self.own_context:
            self.browser.call("Target.disposeBrowserContext", browserContextId=self.context)

    # The viewport and input

    def phone(self):
        """The viewport of a phone held upright, with touch instead of a mouse."""
        self.call("Emulation.setDeviceMetricsOverride", **PHONE)
        self.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)

    def touch(self, kind, points):
        """One touch event: kind is start, move or end; points the (x, y) in CSS pixels of every
        finger now on the screen (end with [] lifts them all)."""
        self.call("Input.dispatchTouchEvent", type="touch" + kind.capitalize(),
                  touchPoints=[{"x": x, "y": y, "id": i} for i, (x, y) in enumerate(points)])

    def mouse(self, kind, x, y, modifiers=0):
        """One mouse event: kind is press, move or release (the left button); modifiers 2 is
        Ctrl, 8 Shift."""
        self.call("Input.dispatchMouseEvent", type={"press": "mousePressed", "move": "mouseMoved",
                                                     "release": "mouseReleased"}[kind],
                  x=x, y=y, button="left", buttons=0 if kind == "release" else 1, clickCount=1,
                  modifiers=modifiers)

    def tap(self, x, y):
        self.touch("start", [(x, y)])
        self.frames(2)
        self.touch("end", [])
        self.frames(2)

    def drag(self, start, end, steps=10):
        (x0, y0), (x1, y1) = start, end
        self.touch("start", [start])
        for i in range(1, steps + 1):
            self.frames(1)
            self.touch("move", [(x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps)])
        self.frames(1)
        self.touch("end", [])
        self.frames(2)

    def pinch(self, center, start_gap, end_gap, steps=10):
        """Two fingers on a horizontal line through center, start_gap apart, moved to end_gap."""
        cx, cy = center

        def fingers(gap):
            return [(cx - gap / 2, cy), (cx + gap / 2, cy)]

        self.touch("start", fingers(start_gap))
        for i in range(1, steps + 1):
            self.frames(1)
            self.touch("move", fingers(start_gap + (end_gap - start_gap) * i / steps))
        self.frames(1)
        self.touch("end", [])
        self.frames(2)

    # The page's life and its scripts

    def goto(self, url, wait=True):
        self.browser.drop_events("Page.loadEventFired", self.session)
        self.call("Page.navigate", url=url)
        if wait:
            self.browser.wait_event("Page.loadEventFired", self.session)

    def reload(self):
        self.browser.drop_events("Page.loadEventFired", self.session)
        self.call("Page.reload")
        self.browser.wait_event("Page.loadEventFired", self.session)

    def evaluate(self, expression, timeout=None):
        """The value of a JavaScript expression, a promise's once it resolves."""
        result = self.call("Runtime.evaluate", timeout=timeout, expression=expression,
                           awaitPromise=True, returnByValue=True)
        if "exceptionDetails" in result:
            details = result["exceptionDetails"]
            raise DevToolsError(details.get("exception", {}).get("description") or details.get("text"))
        return result["result"].get("value")

    def wait_for(self, expression, timeout=20):
        """The first truthy value of a JavaScript expression, asked every 50 ms until timeout."""
        deadline = time.monotonic() + timeout
        while True:
            value = self.evaluate(expression)
            if value:
                return value
            if time.monotonic() > deadline:
                raise DevToolsError(f"timed out waiting for {expression}")
            time.sleep(0.05)

    def console(self):
        """The console lines this page has written since the last call."""
        lines = []
        for event in list(self.browser._events):
            if event["method"] == "Runtime.consoleAPICalled" and event.get("sessionId") == self.session:
                self.browser._events.remove(event)
                lines.append(" ".join(str(a.get("value", a.get("description", ""))) for a in event["params"]["args"]))
        return lines

    def frames(self, count=1):
        """Waits until count more frames have been drawn."""
        self.evaluate(f"new Promise(done => {{ let n = {count}; const step = () => --n > 0 ? "
                      f"requestAnimationFrame(step) : done(); requestAnimationFrame(step); }})")

    def screenshot(self):
        """The page as drawn, in device pixels (PIL RGB image)."""
        data = self.call("Page.captureScreenshot", format="png")["data"]
        return Image.open(io.BytesIO(base64.b64decode(data))).convert("RGB")

    def offline(self, off=True):
        """Every request of the page fails as without a network (or works again)."""
        self.call("Network.emulateNetworkConditions", offline=off, latency=0,
                  downloadThroughput=-1, uploadThroughput=-1)

    def throttle(self, bytes_per_second):
        self.call("Network.emulateNetworkConditions", offline=False, latency=20,
                  downloadThroughput=bytes_per_second, uploadThroughput=bytes_per_second)

    def on_new_document(self, source):
        """Runs source in every document the page loads from now on, before its own scripts."""
        self.call("Page.addScriptToEvaluateOnNewDocument", source=source)

    def downloads_into(self, folder):
        self.browser.downloads_into(folder, self.context)

    def wait_download(self, timeout=None):
        """The guid of the next download of this page's context, once it has completed."""
        done = self.browser.wait_event("Browser.downloadProgress", timeout=timeout,
                                       where=lambda p: p["state"] in ("completed", "canceled"))
        if done["state"] != "completed":
            raise DevToolsError("download canceled")
        return done["guid"]
