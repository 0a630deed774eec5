"""The app in real Chromium: a phone's viewport, real touches through the DevTools protocol, from a
server of the test's own on 127.0.0.1 (each test a fresh origin and storage)."""

import json
import os
import re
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

SITE = Path(os.environ.get("TW_WEB_SITE", REPO / "build-web" / "site"))
RATIO = PHONE["deviceScaleFactor"]
NOW = "2026-05-03T15:30:00"


def is_red(pixel):
    r, g, b = pixel
    return r > 200 and g < 90 and b < 90


def is_blue(pixel):
    r, g, b = pixel
    return b > 180 and r < 90


def device(x, y):
    return round(x * RATIO), round(y * RATIO)


def centre(rect):
    return rect["x"] + rect["width"] / 2, rect["y"] + rect["height"] / 2


class BrowserTest(unittest.TestCase):
    own_context = True  # a context of its own: storage and service workers start empty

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
        self.page.evaluate("window.tintwhirl.ready", timeout=30)
        self.page.wait_for("document.getElementById('loading').hidden")
        return self.state()

    def state(self):
        return self.page.evaluate("window.tintwhirl.state()")

    def pref(self, key):
        entry = self.state()["prefs"].get(key)
        return entry["value"] if entry else None

    def rect(self, name, timeout=10):
        """The object's rectangle in CSS pixels, once it is on the screen."""
        return self.page.wait_for(f"window.tintwhirl.screenRect({json.dumps(name)})", timeout)

    def settled(self, name):
        """The object's rectangle once it has stopped moving (a list that was flung)."""
        last = self.rect(name)
        while True:
            self.page.frames(3)
            now = self.rect(name)
            if now == last:
                return now
            last = now

    def tap(self, name):
        x, y = centre(self.rect(name))
        self.page.tap(x, y)
        return x, y

    def pixel(self, x, y):
        return self.page.screenshot().getpixel(device(x, y))

    # The coloring book's way to a page, as a player's fingers go.

    def open_page(self, picture="7", colour="Color_1"):
        """From the home screen: the book, START, the thumbnail (the strip dragged until it shows),
        the colour and the bucket. The page's rectangle."""
        self.tap("ColoringBookButton")
        self.tap("StartButton")
        strip = self.rect("ThumbnailStrip")
        thumb = f"Frame/{picture}"
        for _ in range(10):
            r = self.settled(thumb)
            if strip["x"] <= r["x"] and r["x"] + r["width"] <= strip["x"] + strip["width"]:
                break
            # Drawn towards the strip's middle by at most its width, then held still so that the
            # list does not fly on when the finger lifts.
            y = strip["y"] + strip["height"] / 2
            shift = max(-strip["width"] + 20, min(strip["width"] - 20, centre(strip)[0] - centre(r)[0]))
            start = centre(strip)[0] - shift / 2
            self.page.touch("start", [(start, y)])
            for i in range(1, 11):
                self.page.frames(1)
                self.page.touch("move", [(start + shift * i / 10, y)])
            self.page.frames(10)
            self.page.touch("end", [])
        self.tap(thumb)
        self.tap(colour)
        self.tap("BucketButton")
        return self.rect(f"CB_GM_SET/{picture}")


class AppTest(BrowserTest):
    def test_the_screen_is_the_phone_at_its_pixel_ratio_and_laid_out_for_it(self):
        self.open()
        canvas = self.page.evaluate("[Module.canvas.width, Module.canvas.height]")
        self.assertEqual(canvas, [1080, 2400])
        card = self.rect("LevelGameButton")
        self.assertTrue(0 < card["x"] and card["x"] + card["width"] < PHONE["width"], card)
        self.assertTrue(is_blue(self.pixel(*centre(card))))
        self.tap("LevelGameButton")
        self.rect("SlidingControl")
        self.assertIn("[info] TRUE 7", self.page.console())  # the device layout of a 1080x2400 phone

    def test_a_rotation_keeps_the_screen_portrait_and_lays_it_out_anew(self):
        self.open()
        landscape = {**PHONE, "width": PHONE["height"], "height": PHONE["width"],
                     "screenOrientation": {"type": "landscapePrimary", "angle": 90}}
        column = PHONE["width"] * 9 / 16  # a landscape viewport shows a 9:16 column in its middle
        for metrics, left, width, size in [(landscape, (PHONE["height"] - column) / 2, column, [608, 1080]),
                                           (PHONE, 0, PHONE["width"], [1080, 2400])]:
            self.page.call("Emulation.setDeviceMetricsOverride", **metrics)
            self.page.frames(5)
            self.assertEqual(self.page.evaluate("[Module.canvas.width, Module.canvas.height]"), size)
            card = self.rect("LevelGameButton")
            self.assertTrue(left < card["x"] and card["x"] + card["width"] < left + width, (card, left, width))
            self.assertTrue(is_blue(self.pixel(*centre(card))))

    def test_a_bucket_fill_is_on_the_page_and_a_reload_right_after_another_keeps_both(self):
        self.open()
        page = self.open_page()
        apple = (page["x"] + page["width"] * 0.5, page["y"] + page["height"] * 0.55)
        self.page.tap(*apple)
        self.page.frames(3)
        self.assertTrue(is_red(self.pixel(*apple)))
        # Then the page around the apple, blue, with a reload one frame after the fill: before
        # IndexedDB has it, so the save's journal carries it over.
        self.tap("Color_7")
        corner = (page["x"] + page["width"] * 0.05, page["y"] + page["height"] * 0.95)
        self.page.touch("start", [corner])
        self.page.frames(2)
        self.page.touch("end", [])
        self.page.frames(1)
        self.page.reload()
        self.started()
        self.open_page()
        self.page.frames(3)
        shot = self.page.screenshot()
        self.assertTrue(is_red(shot.getpixel(device(*apple))))
        self.assertTrue(is_blue(shot.getpixel(device(*corner))), shot.getpixel(device(*corner)))

    def test_a_drag_completes_the_tutorial_and_a_reload_right_after_keeps_the_level(self):
        self.open("?scene=levels")
        self.assertIsNone(self.pref("LEVEL_INDEX"))
        self.page.frames(10)
        self.page.drag((206, 600), (300, 600))
        level = self.page.wait_for(
            "(s => s.LEVEL_INDEX && s.LEVEL_INDEX.value)(window.tintwhirl.state().prefs)", timeout=30)
        self.page.reload()
        self.started()
        self.assertGreaterEqual(level, 2)
        self.assertGreaterEqual(self.pref("LEVEL_INDEX"), level)

    def test_a_desktop_browsers_mouse_is_the_finger(self):
        self.page.call("Emulation.setDeviceMetricsOverride", width=1280, height=800, deviceScaleFactor=1,
                       mobile=False)
        self.page.call("Emulation.setTouchEmulationEnabled", enabled=False)
        self.open("?scene=levels")
        self.page.frames(10)
        column = self.page.evaluate("(r => [r.left, r.width])(Module.canvas.getBoundingClientRect())")
        x0, y = column[0] + column[1] * 0.4, 500
        self.page.mouse("press", x0, y)
        for i in range(1, 11):
            self.page.frames(1)
            self.page.mouse("move", x0 + column[1] * 0.03 * i, y)
        self.page.mouse("release", x0 + column[1] * 0.3, y)
        self.assertGreaterEqual(self.page.wait_for(
            "(s => s.LEVEL_INDEX && s.LEVEL_INDEX.value)(window.tintwhirl.state().prefs)", timeout=30), 2)

    def test_two_fingers_pinch_the_page_and_paint_nothing(self):
        self.open()
        page = self.open_page()
        self.page.pinch(centre(page), 40, 160)
        self.page.frames(3)
        zoomed = self.rect("CB_GM_SET/7")
        self.assertGreater(zoomed["width"], page["width"] * 1.5)
        self.assertAlmostEqual(zoomed["width"] / page["width"], zoomed["height"] / page["height"], delta=0.01)
        shot = self.page.screenshot()
        self.assertFalse(any(is_red(shot.getpixel(device(x, centre(page)[1]))) for x in range(60, 350, 10)))

    def test_the_sound_switch_survives_a_reload(self):
        self.open("?scene=levels")
        self.assertIsNone(self.pref("SOUND_ON"))
        self.tap("SettingButton")
        self.tap("SoundButton")
        self.assertEqual(self.pref("SOUND_ON"), 1)
        self.tap("SettingCloseButton")
        self.page.reload()
        self.started()
        self.assertEqual(self.pref("SOUND_ON"), 1)

    def fill_and_export(self, folder):
        """Fills the open picture's middle, taps SAVE & SHARE and waits for the JPEG's download."""
        self.open(f"?now={NOW}")
        page = self.open_page()
        self.page.tap(*centre(page))
        self.page.downloads_into(folder)
        self.tap("ExportButton")
        self.page.wait_download()

    def test_save_and_share_downloads_the_jpeg_and_then_the_png_where_files_cannot_be_shared(self):
        with tempfile.TemporaryDirectory() as folder:
            self.fill_and_export(folder)
            jpegs = list(Path(folder).glob("*.jpg"))
            self.assertEqual(len(jpegs), 1, list(Path(folder).iterdir()))
            self.assertRegex(jpegs[0].name, r"^ColorBookPhoto_5-3-2026_3-30-\d\d_PM\.jpg$")
            with Image.open(jpegs[0]) as jpeg:
                self.assertEqual(jpeg.format, "JPEG")
                self.assertGreater(min(jpeg.size), 300)
                self.assertTrue(is_red(jpeg.convert("RGB").getpixel((jpeg.width // 2, jpeg.height // 2))))
            self.page.wait_download()  # the share, a second later, as a download
            pngs = list(Path(folder).glob("*.png"))
            self.assertEqual([p.stem for p in pngs], [jpegs[0].stem])
            with Image.open(pngs[0]) as png:
                self.assertEqual(png.format, "PNG")

    def test_save_and_share_hands_the_png_to_the_web_share_api_where_it_takes_files(self):
        self.page.on_new_document("""
            window.sharedFiles = [];
            navigator.canShare = data => !!(data.files && data.files.length);
            navigator.share = async data => {
              const file = data.files[0];
              window.sharedFiles.push({name: file.name, type: file.type, size: file.size,
                                       title: data.title, text: data.text});
            };""")
        with tempfile.TemporaryDirectory() as folder:
            self.fill_and_export(folder)
            shared = self.page.wait_for("window.sharedFiles.length && window.sharedFiles")
            self.assertEqual([p.suffix for p in Path(folder).iterdir()], [".jpg"])
        self.assertEqual(len(shared), 1)
        self.assertRegex(shared[0]["name"], r"^ColorBookPhoto_5-3-2026_3-30-\d\d_PM\.png$")
        self.assertEqual(shared[0]["type"], "image/png")
        self.assertGreater(shared[0]["size"], 1000)
        self.assertEqual(shared[0]["title"], "Share My ArtWork")
        self.assertIn("https://play.google.com/store/apps/details?id=com.tintwhirl.app", shared[0]["text"])

    def test_more_games_opens_the_store_page_in_a_new_tab(self):
        # Recorded instead of opened: no test reaches past this machine.
        self.page.on_new_document("window.opened = []; window.open = (...args) => { window.opened.push(args); };")
        self.open("?scene=coloring")
        self.tap("MoreGamesButton")
        opened = self.page.wait_for("window.opened.length && window.opened")
        self.assertEqual(opened[0][:2], ["https://play.google.com/store/apps/details?id=com.tintwhirl.marbles", "_blank"])

    def test_url_parameters_are_the_pages_options_and_others_are_refused_on_the_loading_screen(self):
        state = self.open("?scene=levels&seed=7")
        names = [o["name"] for o in state["objects"]]
        self.assertIn("SlidingControl", names)
        status = "document.getElementById('status').textContent"
        for query, complaint in [("?data-dir=/tmp", "the page takes ?scene=, ?seed=, ?now= and ?probe-url=, not 'data-dir'"),
                                 ("?now=3%20May", "--now: expected a date and time"),
                                 ("?seed=abc", "--seed"),  # CLI11's exception, caught
                                 ("?scene=nowhere", "no scene 'nowhere'")]:
            self.page.goto(self.server.url + query)
            text = self.page.wait_for(f"{status}.includes('tintwhirl:') && {status}")
            self.assertIn(complaint, text)
            self.assertFalse(self.page.evaluate("document.getElementById('loading').hidden"))

    def test_a_second_tab_leaves_the_first_ones_data_alone(self):
        self.open("?scene=levels")
        self.tap("SettingButton")
        self.tap("SoundButton")
        second = self.browser.new_page(context=self.page.context)
        try:
            second.phone()
            second.goto(self.server.url)
            status = "document.getElementById('status').textContent"
            text = second.wait_for(f"{status}.includes('tintwhirl:') && {status}")
            self.assertIn("Tintwhirl is open in another tab of this browser", text)
        finally:
            second.close()
        # The first tab's data is as it left it, and still its own to save.
        self.assertTrue(self.page.evaluate("window.tintwhirl.flush()"))
        self.page.reload()
        self.started()
        self.assertEqual(self.pref("SOUND_ON"), 1)

    def test_refused_storage_is_said_once_and_play_goes_on(self):
        self.page.on_new_document("Object.defineProperty(window, 'indexedDB', { value: undefined });")
        self.open()
        self.tap("LevelGameButton")
        self.rect("SlidingControl")
        self.assertFalse(self.page.evaluate("window.tintwhirl.flush()"))
        notice = self.page.evaluate("[document.getElementById('notice').hidden, document.getElementById('notice').textContent]")
        self.assertEqual(notice, [False, "This browser does not keep your progress: it is lost when the page closes."])
        self.assertFalse(self.page.evaluate("window.tintwhirl.storageKept()"))


class PageTest(BrowserTest):
    own_context = False  # a context of its own is private browsing, where nothing installs

    def test_installable_and_starts_with_the_network_off_where_it_was_left(self):
        self.open("?scene=levels")
        manifest = self.page.call("Page.getAppManifest")
        self.assertEqual(manifest["errors"], [])
        self.assertTrue(manifest["url"].endswith("/manifest.webmanifest"))
        self.assertEqual(self.page.call("Page.getInstallabilityErrors")["installabilityErrors"], [])
        self.assertTrue(self.page.evaluate("navigator.serviceWorker.ready.then(r => !!r.active)"))
        self.tap("SettingButton")
        self.tap("SoundButton")
        self.assertTrue(self.page.evaluate("window.tintwhirl.flush()"))
        # The network goes away twice over: the browser is offline and the server is gone.
        self.server.stop()
        self.page.offline()
        self.page.reload()
        self.started()
        self.assertTrue(self.page.evaluate("navigator.serviceWorker.controller !== null"))
        self.assertEqual(self.pref("SOUND_ON"), 1)
        self.assertIn("SlidingControl", [o["name"] for o in self.state()["objects"]])

    def test_the_loading_screen_shows_progress_until_the_first_frame(self):
        self.page.throttle(4_000_000)
        self.page.goto(self.server.url, wait=False)
        seen = set()
        deadline = time.monotonic() + 60
        while time.monotonic() < deadline and not self.page.evaluate(
                "!!window.tintwhirl && document.getElementById('loading').classList.contains('done')"):
            seen.add(int(self.page.evaluate("document.getElementById('bar')?.getAttribute('aria-valuenow') ?? 0")))
            time.sleep(0.05)
        self.assertTrue(any(0 < p < 100 for p in seen), sorted(seen))
        self.assertEqual(self.page.evaluate("document.getElementById('bar').getAttribute('aria-valuenow')"), "100")


if __name__ == "__main__":
    unittest.main()
