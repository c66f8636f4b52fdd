"""The program in a web page, in headless Chromium: the start question both
ways, the cube against Mesa's, the keys, the mouse, fullscreen, the end, the
reader's boxes, the title and the frame rate, and the page's size.

Run by tests/web/run.sh, which sets VARNGL_WEB_DIR (the web build: the page
and the fixed frames' page beside Data/) and VARNGL_MESA_FRAMES (a folder of
the fixed frames drawn by the desktop build with Mesa)."""

import base64
import glob
import gzip
import os
import shutil
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Browser, BrowserError, PageServer  # noqa: E402

WEB_DIR = os.environ.get("VARNGL_WEB_DIR", "build/web")
MESA_FRAMES = os.environ.get("VARNGL_MESA_FRAMES", "")

START_QUESTION = ("Start FullScreen?", "Would You Like To Run In Fullscreen Mode?")
PAGE_FILES = ("index.html", "varngl.js", "varngl.wasm")
PAGE_BUDGET = 250 * 1024  # bytes, gzipped, all files of the page but the pictures

# How near a frame of the page must come to Mesa's: at least 99% of the
# pixels within 3 levels in every channel (a pixel on a texel's edge may take
# the neighbouring texel under nearest sampling, one on the cube's outline
# may be covered by one rasteriser and not the other), the mean difference at
# most 0.25 of a level; the untextured frames test the lighting alone, and
# there 99.9% of the pixels are within 1 level.
NEAR_LEVELS, NEAR_SHARE, MEAN_LIMIT = 3, 0.99, 0.25
UNTEXTURED_LEVELS, UNTEXTURED_SHARE = 1, 0.999

BOX = "document.getElementById('box')"
STATUS = "document.getElementById('status').textContent"


def read_ppm(data):
    magic, size, depth, pixels = data.split(b"\n", 3)
    width, height = map(int, size.split())
    assert magic == b"P6" and depth == b"255" and len(pixels) == width * height * 3
    return width, height, pixels


def png_pixels(png):
    """RGB bytes of a PNG screenshot, through ImageMagick's convert."""
    import subprocess
    out = subprocess.run(["convert", "png:-", "-depth", "8", "ppm:-"], input=png, stdout=subprocess.PIPE,
                         check=True).stdout
    return read_ppm(out)


def difference(a, b):
    """Per pixel, the largest channel difference; a histogram and the mean."""
    counts = [0] * 256
    total = 0
    for i in range(0, len(a), 3):
        d = max(abs(a[i] - b[i]), abs(a[i + 1] - b[i + 1]), abs(a[i + 2] - b[i + 2]))
        counts[d] += 1
        total += abs(a[i] - b[i]) + abs(a[i + 1] - b[i + 1]) + abs(a[i + 2] - b[i + 2])
    return counts, total / len(a)


def share_within(counts, levels):
    return sum(counts[: levels + 1]) / sum(counts)


def describe(counts):
    """The histogram in bands, for the report."""
    bands = [(0, 0), (1, 1), (2, 3), (4, 7), (8, 15), (16, 63), (64, 255)]
    parts = []
    for low, high in bands:
        n = sum(counts[low: high + 1])
        if n:
            parts.append("%s: %d" % (str(low) if low == high else "%d-%d" % (low, high), n))
    top = max(i for i, n in enumerate(counts) if n)
    return "max %d; %s" % (top, ", ".join(parts))


class PageTest(unittest.TestCase):
    """One browser for all, a fresh page for each test."""

    @classmethod
    def setUpClass(cls):
        cls.server = PageServer(WEB_DIR)
        cls.browser = Browser(1024, 900)

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        cls.server.close()

    def setUp(self):
        self.page = self.browser
        self.extra_server = None

    def tearDown(self):
        if self.extra_server:
            self.extra_server.close()
        self.page.open("about:blank")

    # ---------------------------------------------------------------- helpers
    def start(self, url=None):
        self.page.console.clear()
        self.page.open(url or self.server.url)
        self.wait_for_box(*START_QUESTION)

    def wait_for_box(self, caption, text):
        self.page.wait_for(BOX + ".open", 20, "the box " + caption)
        shown = self.page.evaluate("[%s.querySelector('.box-caption').textContent, %s.querySelector('.box-text')"
                                   ".textContent, [...%s.querySelectorAll('button')].map(b => b.textContent)]"
                                   % (BOX, BOX, BOX))
        self.assertEqual(shown[:2], [caption, text])
        return shown[2]

    def answer(self, key):
        """Presses `key` in the box shown; waits until it has gone (another may follow at once)."""
        shown = BOX + ".open && %s.querySelector('.box-text').textContent" % BOX
        before = self.page.evaluate(shown)
        self.page.key(key)
        self.page.wait_for("(%s) !== %r" % (shown, before), 5, "the box to close")

    def drawing(self):
        """Waits for the frame-rate title: the program draws."""
        return self.page.wait_for("document.title.startsWith('FPS: ') && document.title", 10, "the FPS title")

    def canvas_rect(self):
        return self.page.evaluate("(() => { const r = document.getElementById('canvas').getBoundingClientRect();"
                                  " return [r.x, r.y, r.width, r.height]; })()")

    def fullscreen(self):
        return self.page.evaluate("document.fullscreenElement && document.fullscreenElement.id") == "screen"

    def canvas_pixels(self):
        """The canvas as shown: a screenshot of its area, at its own size."""
        x, y, w, h = self.canvas_rect()
        width, height, pixels = png_pixels(self.page.screenshot((x, y, w, h)))
        self.assertEqual((width, height), (640, 480))
        return pixels

    def face_brightness(self, pixels, rows=None):
        """Mean brightness of the square around the centre of the unturned cube's front face."""
        top, bottom = rows or (190, 290)
        total = 0
        for y in range(top, bottom):
            for x in range(270, 370):
                i = (y * 640 + x) * 3
                total += pixels[i] + pixels[i + 1] + pixels[i + 2]
        return total / ((bottom - top) * 100 * 3)

    def mesa_frame(self, name):
        with open(os.path.join(MESA_FRAMES, name + ".ppm"), "rb") as f:
            return read_ppm(f.read())[2]

    def assert_near_mesa(self, name, pixels):
        counts, mean = difference(pixels, self.mesa_frame(name))
        print("  %s against Mesa: %s; mean %.3f" % (name, describe(counts), mean))
        if name.endswith("untextured") or "untextured" in name:
            self.assertGreaterEqual(share_within(counts, UNTEXTURED_LEVELS), UNTEXTURED_SHARE, name)
        self.assertGreaterEqual(share_within(counts, NEAR_LEVELS), NEAR_SHARE, name)
        self.assertLessEqual(mean, MEAN_LIMIT, name)

    def still(self, seconds=0.5):
        first = self.canvas_pixels()
        time.sleep(seconds)
        return first == self.canvas_pixels()

    def ended(self):
        return self.page.wait_for("document.title === 'varngl (ended)' && " + STATUS, 10, "the program's end")

    def serve_copy(self, change):
        """A copy of the page whose Data/ `change(data_folder)` has altered, served on its own port."""
        folder = tempfile.mkdtemp(prefix="varngl-page-")
        self.addCleanup(shutil.rmtree, folder, True)
        for name in PAGE_FILES:
            shutil.copy(os.path.join(WEB_DIR, name), folder)
        shutil.copytree(os.path.join(WEB_DIR, "Data"), os.path.join(folder, "Data"))
        change(os.path.join(folder, "Data"))
        self.extra_server = PageServer(folder)
        return self.extra_server.url

    # ---------------------------------------------------------------- the tests
    def test_start_question_no_opens_a_window_with_the_frame_rate_title(self):
        self.start()
        self.assertEqual(self.page.evaluate("[...%s.querySelectorAll('button')].map(b => b.textContent)" % BOX),
                         ["Yes", "No"])
        self.answer("Escape")
        title = self.drawing()
        self.assertRegex(title, r"^FPS: \d+$")
        self.assertFalse(self.fullscreen())
        self.assertEqual(self.page.evaluate("document.querySelector('#caption span').textContent"), title)
        self.assertFalse(self.page.evaluate("document.getElementById('caption').hidden"))
        self.assertEqual(self.canvas_rect()[2:], [640, 480])

    def test_start_question_yes_goes_fullscreen_and_escape_reaches_the_program(self):
        self.start()
        self.answer("Return")
        self.drawing()
        self.assertTrue(self.fullscreen())
        # Scaled to the screen, its aspect kept; no caption, no cursor.
        screen = self.page.evaluate("[innerWidth, innerHeight]")
        x, y, w, h = self.canvas_rect()
        self.assertAlmostEqual(w / h, 640 / 480, delta=0.01)
        self.assertTrue(abs(w - screen[0]) <= 1 or abs(h - screen[1]) <= 1, (w, h, screen))
        self.assertTrue(self.page.evaluate("document.getElementById('caption').hidden"))
        self.assertEqual(self.page.evaluate("document.getElementById('canvas').style.cursor"), "none")
        self.page.key("Escape")
        self.assertEqual(self.ended(), "varngl has ended (exit status 0).")
        self.assertFalse(self.fullscreen())

    def frames_of(self, page, names):
        """Runs `page` to its end and compares each frame it wrote with Mesa's."""
        self.assertGreaterEqual(len(names), 5)
        self.page.open(self.server.url + page)
        self.assertEqual(self.ended(), "varngl has ended (exit status 0).")
        for name in names:
            data = base64.b64decode(self.page.evaluate(
                "(() => { const a = FS.readFile('/%s.ppm'); let s = '';"
                " for (let i = 0; i < a.length; i += 8192) s += String.fromCharCode.apply(null, a.subarray(i, i + 8192));"
                " return btoa(s); })()" % name))
            self.assert_near_mesa(name, read_ppm(data)[2])

    def mesa_names(self, scenes):
        names = sorted(os.path.basename(p)[:-4] for p in glob.glob(os.path.join(MESA_FRAMES, "*.ppm")))
        return [n for n in names if n.startswith("gl_") == scenes]

    def test_the_cube_is_drawn_as_mesa_draws_it(self):
        # The program's scene code at fixed angles, lights and pictures.
        self.frames_of("fixed_frames.html", self.mesa_names(scenes=False))

    def test_opengl_beyond_the_program_is_drawn_as_mesa_draws_it(self):
        # Texture formats and environments, primitives, flat shading, lights,
        # materials, depth functions, culling, blending.
        self.frames_of("gl_scenes.html", self.mesa_names(scenes=True))

    def test_the_program_shows_mesas_first_frame_and_left_right_step_the_pictures(self):
        self.start()
        self.answer("Escape")
        self.drawing()
        self.assert_near_mesa("start_clouds", self.canvas_pixels())
        for key, picture in (("Right", "concrete"), ("Right", "dirt"), ("Left", "concrete"), ("Left", "clouds"),
                             ("Left", "water")):
            self.page.key(key)
            time.sleep(0.3)
            self.assert_near_mesa("start_" + picture, self.canvas_pixels())

    def test_up_spins_the_cube_and_down_stops_it(self):
        self.start()
        self.answer("Escape")
        self.drawing()
        self.assertTrue(self.still())
        self.page.key("Up")
        time.sleep(0.3)
        self.assertFalse(self.still(0.3))
        self.page.key("Down")
        time.sleep(0.3)
        self.assertTrue(self.still())

    def test_the_left_button_lowers_the_light(self):
        # The light stands 4 above the face's middle and 2 in front of it,
        # and sinks while the button is held. Coming down to the face's
        # height it lights the face more head-on: the face brightens; far
        # below it, it lights the bottom of the face more than the top, and
        # the face darkens again. The picture stays the same.
        self.start()
        self.answer("Escape")
        self.drawing()
        x, y, w, h = self.canvas_rect()
        tilt = lambda p: self.face_brightness(p, (190, 210)) / self.face_brightness(p, (270, 290))
        before = self.canvas_pixels()
        self.page.mouse("mousePressed", x + w / 2, y + h / 2)
        try:
            time.sleep(3)  # about 180 frames: from 4 to about 2.2
            middle = self.canvas_pixels()
            time.sleep(8)  # to about -2.6
            after = self.canvas_pixels()
        finally:
            self.page.mouse("mouseReleased", x + w / 2, y + h / 2)
        print("  face brightness %.1f, %.1f, %.1f; top to bottom %.3f, %.3f, %.3f" % (
            self.face_brightness(before), self.face_brightness(middle), self.face_brightness(after),
            tilt(before), tilt(middle), tilt(after)))
        self.assertGreater(self.face_brightness(middle), self.face_brightness(before) * 1.1)
        self.assertLess(self.face_brightness(after), self.face_brightness(middle) * 0.97)
        self.assertLess(tilt(after) / tilt(before), 0.85)
        self.assertTrue(self.still(), "the light stops when the button is released")

    def test_f1_goes_fullscreen_and_back(self):
        self.start()
        self.answer("Escape")
        self.drawing()
        self.assertFalse(self.fullscreen())
        self.page.key("F1")
        self.page.wait_for("!!document.fullscreenElement", 5, "fullscreen")
        self.drawing()
        self.assertTrue(self.page.evaluate("document.getElementById('caption').hidden"))
        self.page.key("F1")
        self.page.wait_for("!document.fullscreenElement", 5, "the window again")
        self.assertFalse(self.page.evaluate("document.getElementById('caption').hidden"))
        self.assertEqual(self.canvas_rect()[2:], [640, 480])
        self.assert_near_mesa("start_clouds", self.canvas_pixels())

    def test_escape_ends_the_program_and_the_page_says_so(self):
        self.start()
        self.answer("Escape")
        self.drawing()
        self.page.key("Escape")
        self.assertEqual(self.ended(), "varngl has ended (exit status 0).")
        self.assertTrue(self.page.evaluate("document.getElementById('window').hidden"))

    def test_a_damaged_picture_gets_the_readers_box(self):
        def damage(data):
            with open(os.path.join(data, "dirt.bmp"), "r+b") as f:
                f.truncate(100)  # the header promises pixels that are not there
        self.start(self.serve_copy(damage))
        self.answer("Escape")
        self.assertEqual(self.wait_for_box("Error", "Corrupt or truncated DIB file."), ["OK"])
        self.answer("Return")
        self.drawing()
        self.assert_near_mesa("start_clouds", self.canvas_pixels())
        # The damaged picture's slot shows the lit grey cube.
        self.page.key("Right")
        self.page.key("Right")
        time.sleep(0.3)
        self.assert_near_mesa("start_untextured", self.canvas_pixels())

    def test_no_pictures_get_the_programs_warning_and_the_grey_cube(self):
        self.start(self.serve_copy(lambda data: [os.remove(p) for p in glob.glob(os.path.join(data, "*.bmp"))]))
        self.answer("Escape")
        self.assertEqual(self.wait_for_box("Warning", "Texture Loading Failed."), ["OK"])
        self.answer("Return")
        self.drawing()
        self.assert_near_mesa("start_untextured", self.canvas_pixels())

    def test_the_frame_rate_is_the_displays(self):
        # The title counts the frames drawn; the page counts the display's
        # frames over the same seconds.
        self.start()
        self.answer("Escape")
        self.drawing()
        self.page.evaluate("window.frames_seen = 0; (function tick() { ++frames_seen; requestAnimationFrame(tick); })(); 0")
        start = time.monotonic()
        rates = []
        last = self.page.evaluate("document.title")
        while len(rates) < 3 and time.monotonic() - start < 10:
            title = self.page.evaluate("document.title")
            if title != last:
                rates.append(int(title.split()[1]))
                last = title
            time.sleep(0.05)
        display = self.page.evaluate("frames_seen") / (time.monotonic() - start)
        print("  frame rate: title %s, display %.1f frames a second" % (rates, display))
        self.assertEqual(len(rates), 3)
        for rate in rates:
            self.assertLessEqual(rate, display + 2)
            self.assertGreaterEqual(rate, display * 0.8)

    def test_the_page_fits_its_budget(self):
        sizes = {}
        for name in PAGE_FILES:
            with open(os.path.join(WEB_DIR, name), "rb") as f:
                sizes[name] = len(gzip.compress(f.read(), 9))
        print("  page, gzipped: %s; %d bytes in all" % (
            ", ".join("%s %d" % item for item in sizes.items()), sum(sizes.values())))
        self.assertLessEqual(sum(sizes.values()), PAGE_BUDGET)


if __name__ == "__main__":
    result = unittest.main(exit=False, verbosity=2).result
    failed = len(result.failures) + len(result.errors)
    print("web: %d passed, %d failed" % (result.testsRun - failed - len(result.skipped), failed))
    sys.exit(1 if failed else 0)
