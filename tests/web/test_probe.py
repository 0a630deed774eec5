"""The browser build's groundwork in real Chromium: the probe program (web/probe) on a phone's
viewport, from a server of the test's own on 127.0.0.1."""

import os
import sys
import tempfile
import time
import unittest
from pathlib import Path

from PIL import Image

from chromium import PHONE, Chromium

REPO = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(REPO / "web"))
from serve import StaticServer  # noqa: E402

SITE = Path(os.environ.get("TW_WEB_SITE", REPO / "build-web"))
RATIO = PHONE["deviceScaleFactor"]
BACKGROUND = (0x23, 0x26, 0x5A)


def is_red(pixel):
    r, g, b = pixel
    return r > 200 and g < 90 and b < 90


def device(x, y):
    return round(x * RATIO), round(y * RATIO)


class BrowserTest(unittest.TestCase):
    # Each test has a server of its own on a port the OS picks, so a new origin too.
    own_context = True

    @classmethod
    def setUpClass(cls):
        if not (SITE / "files.json").exists():
            raise unittest.SkipTest(f"{SITE} is not built (scripts/web --build-only)")
        cls.browser = Chromium()

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()

    def setUp(self):
        self.server = StaticServer(SITE).start()
        self.page = self.browser.new_page(self.own_context)
        self.page.phone()

    def tearDown(self):
        self.page.close()
        self.server.stop()

    def open(self, query=""):
        self.page.goto(self.server.url + query)
        return self.started()

    def started(self):
        """Waits for the first frame and for the loading screen to be gone; returns the state."""
        self.page.evaluate("window.tintwhirl.ready.then(() => new Promise(done => { const loading = "
                           "document.getElementById('loading'); const check = () => loading.hidden ? "
                           "done() : setTimeout(check, 20); check(); }))")
        return self.state()

    def state(self):
        return self.page.evaluate("window.tintwhirl.state()")


class ProbeTest(BrowserTest):
    def test_screen_is_the_viewport_at_the_pixel_ratio_and_every_library_runs(self):
        state = self.open()
        self.assertEqual(state["screen"]["cssWidth"], PHONE["width"])
        self.assertEqual(state["screen"]["cssHeight"], PHONE["height"])
        self.assertEqual(state["screen"]["width"], int(PHONE["width"] * RATIO))
        self.assertEqual(state["screen"]["height"], int(PHONE["height"] * RATIO))
        libraries = state["libraries"]
        self.assertEqual(libraries["png"], "192x192")
        self.assertEqual(libraries["svg"], "512x512")
        self.assertGreater(libraries["ttfTextWidth"], 100)
        self.assertGreater(libraries["jpegBytes"], 300)
        # A ball dropped from 10 m has fallen about g/2 in one second.
        self.assertAlmostEqual(libraries["bulletBallHeight"], 10 - 9.81 / 2, delta=0.2)
        self.assertRegex(libraries["sqlite"], r"^3\.\d+\.\d+$")
        self.assertRegex(libraries["sdl"], r"^2\.\d+\.\d+$")
        self.assertTrue(all(libraries[k] for k in ("fmt", "spdlog", "json", "cli11")))
        self.assertIs(libraries["fmtErrorCaught"], True)
        shot = self.page.screenshot()
        self.assertEqual(shot.getpixel(device(200, 800)), BACKGROUND)

    def test_a_rotation_keeps_the_screen_portrait_and_sizes_it_anew(self):
        self.open()
        landscape = {**PHONE, "width": PHONE["height"], "height": PHONE["width"],
                     "screenOrientation": {"type": "landscapePrimary", "angle": 90}}
        for metrics, css in [(landscape, (int(PHONE["width"] * 9 / 16), PHONE["width"])),
                             (PHONE, (PHONE["width"], PHONE["height"]))]:
            self.page.call("Emulation.setDeviceMetricsOverride", **metrics)
            self.page.frames(3)
            screen = self.state()["screen"]
            self.assertEqual((screen["cssWidth"], screen["cssHeight"]), css)
            self.assertEqual((screen["width"], screen["height"]), (int(css[0] * RATIO), int(css[1] * RATIO)))

    def test_a_tap_and_a_drag_paint_under_the_finger(self):
        self.open()
        self.page.tap(100, 600)
        self.page.drag((80, 800), (330, 800))
        state = self.state()
        downs = [e for e in state["events"] if e["type"] == "down"]
        self.assertEqual(len(downs), 2)
        self.assertAlmostEqual(downs[0]["x"], 100 * RATIO, delta=2)
        self.assertAlmostEqual(downs[0]["y"], 600 * RATIO, delta=2)
        moves = [e for e in state["events"] if e["type"] == "move"]
        self.assertGreaterEqual(len(moves), 5)
        self.assertAlmostEqual(moves[-1]["x"], 330 * RATIO, delta=2)
        shot = self.page.screenshot()
        for point in [(100, 600), (80, 800), (205, 800), (330, 800)]:
            self.assertTrue(is_red(shot.getpixel(device(*point))), point)
        self.assertEqual(shot.getpixel(device(205, 700)), BACKGROUND)

    def test_two_fingers_pinch_and_paint_nothing(self):
        self.open()
        self.page.pinch((206, 700), 80, 240)
        state = self.state()
        self.assertEqual(state["maxFingers"], 2)
        self.assertEqual(state["fingersDown"], 0)
        self.assertAlmostEqual(state["pinch"]["start"], 80 * RATIO, delta=3)
        self.assertAlmostEqual(state["pinch"]["end"], 240 * RATIO, delta=3)
        self.assertEqual(state["marks"], 0)

    def test_what_was_painted_survives_a_reload(self):
        self.open()
        self.page.tap(100, 600)
        self.page.tap(300, 700)
        self.assertTrue(self.page.evaluate("window.tintwhirl.flush()"))
        # Written to IndexedDB, so the journal of unfinished writes is empty: the reload reads it.
        self.assertIsNone(self.page.evaluate("localStorage.getItem('tintwhirl-journal')"))
        self.page.reload()
        state = self.started()
        self.assertEqual(state["restoredMarks"], 2)
        self.assertEqual(state["taps"], 2)
        self.assertEqual(state["storeError"], "")
        shot = self.page.screenshot()
        self.assertTrue(is_red(shot.getpixel(device(100, 600))))
        self.assertTrue(is_red(shot.getpixel(device(300, 700))))

    def test_a_reload_right_after_a_tap_loses_nothing(self):
        self.open()
        self.page.touch("start", [(100, 600)])
        self.page.frames(2)
        self.page.touch("end", [])
        self.page.frames(1)  # the tap is stored; its write to IndexedDB has only begun
        self.page.reload()
        state = self.started()
        self.assertEqual((state["restoredMarks"], state["taps"]), (1, 1))

    def test_url_parameters_are_the_programs_options(self):
        self.open("?background=204080")
        self.assertEqual(self.page.screenshot().getpixel(device(200, 800)), (0x20, 0x40, 0x80))
        # One the program does not know: its complaint on the loading screen, which stays.
        self.page.goto(self.server.url + "?colour=red")
        status = self.page.evaluate("new Promise(done => { const check = () => { const text = document"
                                    ".getElementById('status').textContent; text.includes('--colour') ? "
                                    "done(text) : setTimeout(check, 50); }; check(); })", timeout=20)
        self.assertIn("not expected", status)
        self.assertFalse(self.page.evaluate("document.getElementById('loading').hidden"))

    def test_the_frame_downloads_as_a_jpeg(self):
        self.open()
        self.page.tap(200, 650)
        with tempfile.TemporaryDirectory() as folder:
            self.page.downloads_into(folder)
            self.page.evaluate("Module._tintwhirl_probe_download()")
            self.page.wait_download()
            jpeg = Image.open(Path(folder) / "probe-frame.jpg")
            self.assertEqual(jpeg.format, "JPEG")
            state = self.state()
            self.assertEqual(jpeg.size, (state["screen"]["width"], state["screen"]["height"]))
            self.assertTrue(is_red(jpeg.convert("RGB").getpixel(device(200, 650))))

    def test_refused_storage_is_said_once_and_play_goes_on(self):
        self.page.on_new_document("Object.defineProperty(window, 'indexedDB', { value: undefined });")
        self.open()
        self.page.tap(150, 650)
        self.assertFalse(self.page.evaluate("window.tintwhirl.flush()"))
        notice = self.page.evaluate("[document.getElementById('notice').hidden, document.getElementById('notice').textContent]")
        self.assertFalse(notice[0])
        self.assertIn("does not keep your progress", notice[1])
        self.assertFalse(self.page.evaluate("window.tintwhirl.storageKept()"))
        self.assertEqual(self.state()["taps"], 1)
        self.assertTrue(is_red(self.page.screenshot().getpixel(device(150, 650))))


class PageTest(BrowserTest):
    own_context = False  # a context of its own is private browsing, where nothing installs
    def test_installable_and_starts_with_the_network_off(self):
        self.open()
        manifest = self.page.call("Page.getAppManifest")
        self.assertEqual(manifest["errors"], [])
        self.assertTrue(manifest["url"].endswith("/manifest.webmanifest"))
        self.assertEqual(self.page.call("Page.getInstallabilityErrors")["installabilityErrors"], [])
        self.assertTrue(self.page.evaluate("navigator.serviceWorker.ready.then(r => !!r.active)"))
        self.page.tap(120, 640)
        self.assertTrue(self.page.evaluate("window.tintwhirl.flush()"))
        # The network goes away twice over: the browser is offline and the server is gone.
        self.server.stop()
        self.page.offline()
        self.page.reload()
        self.started()
        self.assertTrue(self.page.evaluate("navigator.serviceWorker.controller !== null"))
        self.assertEqual(self.state()["restoredMarks"], 1)
        self.assertTrue(is_red(self.page.screenshot().getpixel(device(120, 640))))

    def test_the_loading_screen_shows_progress_until_the_first_frame(self):
        self.page.throttle(4_000_000)
        self.page.goto(self.server.url, wait=False)
        seen = set()
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline and not self.page.evaluate(
                "!!window.tintwhirl && document.getElementById('loading').classList.contains('done')"):
            seen.add(int(self.page.evaluate("document.getElementById('bar')?.getAttribute('aria-valuenow') ?? 0")))
            time.sleep(0.05)
        self.assertTrue(any(0 < p < 100 for p in seen), sorted(seen))
        self.assertEqual(self.page.evaluate("document.getElementById('bar').getAttribute('aria-valuenow')"), "100")


if __name__ == "__main__":
    unittest.main()
