#!/usr/bin/python3
"""The browser build's figures in headless Chromium on this machine (bench/README.md lists them).

    /usr/bin/python3 bench/bench_web.py [--runs N] [--seconds S] [--site build-web/site]

Needs the browser build (scripts/web --build-only) and the native one (build/tintwhirl, which
writes the store that puts the level scene on its busiest course). Prints one line per figure:

- start: navigation to the first drawn frame (window.tintwhirl.ready), a first visit with empty
  caches from a server of its own on 127.0.0.1, median and range of N runs;
- transfer: the site's files as a plain server sends them and compressed (gzip -9, as a server
  that compresses would send them), in all and the code and content the loader fetches;
- frames: the level scene (level 1, and level 15, the busiest course) and a coloring page at
  1080x2400 (a 412x915 phone at 2.625) for S seconds each: the time between frames (what the
  player sees: 16.7 ms is 60 fps) and the program's own work in a frame, median and 95th
  percentile;
- export: what SAVE & SHARE costs the frames after the tap (the encoders run on the main thread
  in the browser): the three longest frames of the two seconds after it, in their order.
"""

import argparse
import base64
import gzip
import json
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

REPO = Path(__file__).resolve().parents[1]
sys.path.insert(0, str(REPO / "tests" / "web"))
sys.path.insert(0, str(REPO / "web"))
from chromium import Chromium  # noqa: E402
from serve import StaticServer  # noqa: E402


def percentile(values, p):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(len(ordered) * p))]


def transfer(site):
    listing = json.loads((site / "files.json").read_text())
    names = [f["url"] for f in listing["files"]] + ["files.json", "sw.js"]
    raw = {n: (site / n).stat().st_size for n in names}
    packed = {n: len(gzip.compress((site / n).read_bytes(), 9)) for n in names}
    loaded = listing["load"]
    mb = 1e6
    print(f"transfer: all {len(names)} files {sum(raw.values()) / mb:.2f} MB, gzip {sum(packed.values()) / mb:.2f} MB; "
          + ", ".join(f"{n} {raw[n] / mb:.2f} -> {packed[n] / mb:.2f}" for n in loaded))


def first_frames(browser, site, runs):
    times = []
    for _ in range(runs):
        with StaticServer(site) as server:
            page = browser.new_page()
            page.phone()
            page.goto(server.url, wait=False)
            times.append(page.wait_for("window.tintwhirl ? window.tintwhirl.ready.then(() => performance.now()) : 0",
                                       timeout=60))
            page.close()
    print(f"start: first frame {statistics.median(times):.0f} ms after navigation "
          f"(median of {runs}; {min(times):.0f}-{max(times):.0f})")


def store_at_level(level):
    """The data directory's store with LEVEL_INDEX = level, as the page's journal lays it into /data."""
    with tempfile.TemporaryDirectory() as folder:
        tool = REPO / "build" / "tintwhirl"
        subprocess.run([str(tool), "prefs", "--data-dir", folder, "set", "LEVEL_INDEX", "int", str(level)],
                       check=True, stdout=subprocess.DEVNULL)
        files = {}
        for f in Path(folder).iterdir():
            if f.name.startswith("prefs.sqlite"):
                files["/data/" + f.name] = base64.b64encode(f.read_bytes()).decode()
    return json.dumps(files)


def report(label, times):
    work, interval = times["work"], times["interval"]
    print(f"frames: {label}: between frames median {statistics.median(interval):.1f} ms, "
          f"95th percentile {percentile(interval, 0.95):.1f} ms; the program's work median "
          f"{statistics.median(work):.1f} ms, 95th percentile {percentile(work, 0.95):.1f} ms ({len(work)} frames)")


def measure(page, seconds):
    """The frames of the next `seconds`."""
    page.evaluate("window.tintwhirl.frameTimes()")
    page.evaluate(f"new Promise(done => setTimeout(done, {seconds * 1000}))", timeout=seconds + 30)
    return page.evaluate("window.tintwhirl.frameTimes()")


def tap(page, name):
    rect = page.wait_for(f"window.tintwhirl.screenRect({json.dumps(name)})")
    page.tap(rect["x"] + rect["width"] / 2, rect["y"] + rect["height"] / 2)


def level_frames(browser, server, seconds, level):
    page = browser.new_page()
    page.phone()
    if level > 1:
        page.on_new_document(f"localStorage.setItem('tintwhirl-journal', {json.dumps(store_at_level(level))});")
    page.goto(server.url + "?scene=levels")
    page.evaluate("window.tintwhirl.ready", timeout=60)
    page.frames(120)  # past the start and the course's build
    report(f"level {level}", measure(page, seconds))
    page.close()


def coloring_frames(browser, server, seconds):
    page = browser.new_page()
    page.phone()
    page.goto(server.url + "?scene=coloring")
    page.evaluate("window.tintwhirl.ready", timeout=60)
    tap(page, "StartButton")
    tap(page, "Color_1")
    tap(page, "BucketButton")
    rect = page.wait_for("window.tintwhirl.screenRect('CB_GM_SET/_1')")
    page.tap(rect["x"] + rect["width"] * 0.5, rect["y"] + rect["height"] * 0.5)
    page.frames(60)
    report("coloring page", measure(page, seconds))
    # A brush stroke back and forth across the page for as long: painting frames.
    tap(page, "BrushButton")
    page.evaluate("window.tintwhirl.frameTimes()")
    left, width = rect["x"] + 10, rect["width"] - 20
    page.touch("start", [(left, rect["y"] + rect["height"] / 2)])
    started = time.monotonic()
    while time.monotonic() - started < seconds:
        phase = (time.monotonic() - started) % 2.0
        x = left + width * (phase if phase < 1 else 2 - phase)
        page.touch("move", [(x, rect["y"] + rect["height"] * (0.4 + 0.2 * phase / 2))])
        page.frames(1)
    page.touch("end", [])
    report("coloring page, a brush stroke going on", page.evaluate("window.tintwhirl.frameTimes()"))
    with tempfile.TemporaryDirectory() as folder:
        page.downloads_into(folder)
        page.frames(30)
        page.evaluate("window.tintwhirl.frameTimes()")
        tap(page, "ExportButton")
        page.evaluate("new Promise(done => setTimeout(done, 2000))")
        work = page.evaluate("window.tintwhirl.frameTimes()")["work"]
        # The three longest in their order: the tap's (capture and crop), the next (the JPEG
        # encoded, written and offered) and the share's a second later (the PNG encoded).
        longest = sorted(sorted(range(len(work)), key=lambda i: work[i], reverse=True)[:3])
        print("export: the frames of SAVE & SHARE " + ", ".join(f"{work[i]:.0f}" for i in longest)
              + f" ms (frames {', '.join(str(i - longest[0]) for i in longest)} after the tap's; "
              + f"the median frame {statistics.median(work):.1f} ms)")
    page.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--site", type=Path, default=REPO / "build-web" / "site")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--seconds", type=int, default=10)
    args = parser.parse_args()
    if not (args.site / "files.json").exists():
        sys.exit(f"bench_web: {args.site} is not built (scripts/web --build-only)")
    transfer(args.site)
    browser = Chromium(timeout=60)
    try:
        first_frames(browser, args.site, args.runs)
        with StaticServer(args.site) as server:
            level_frames(browser, server, args.seconds, 1)
            level_frames(browser, server, args.seconds, 15)
            coloring_frames(browser, server, args.seconds)
    finally:
        browser.close()


if __name__ == "__main__":
    main()
