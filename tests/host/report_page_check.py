#!/usr/bin/env python3
"""The report page of real logs, checked for real.

For every log in the real-logs folder: `vokt-host report` must succeed (its
figures agree with the plug-in's summary), and the page must be valid UTF-8,
of a reasonable size, stand alone (no script, no reference outside the page)
and hold SVG charts that each parse as XML and draw something.

One page (hg7t.log when there, else the largest log's) is then opened in
headless Chromium: it must load without a console message, its DOM must hold
the charts, and a screenshot must show the band colours and the periods'
shading.

Exit 77 (the test's SKIP_RETURN_CODE) when the logs or Chromium are absent.
"""
import argparse
import glob
import os
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
import zlib

SKIP = 77
MAX_PAGE_BYTES = 600 * 1024  # a 2,156-QSO log gives about 180 KB
# The band colours of the charts and the periods' shading (report_page.cpp).
BAND_COLOURS = {"80m": (0x1F, 0x5F, 0xAE), "40m": (0x2C, 0xA2, 0x5F), "20m": (0xF0, 0xA0, 0x20),
                "15m": (0xD7, 0x30, 0x1F), "10m": (0x7B, 0x3F, 0xA0)}
PERIOD_SHADE = (0xDC, 0xEB, 0xFA)
FORBIDDEN = [b"http:", b"https:", b"<script", b"src=", b"<link", b"@import", b"url(", b"<iframe", b"<object"]


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def run(command, timeout, **kwargs):
    """Runs a command in its own process group; the whole group goes on timeout."""
    process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, start_new_session=True,
                               **kwargs)
    try:
        out, err = process.communicate(timeout=timeout)
    except subprocess.TimeoutExpired:
        os.killpg(process.pid, signal.SIGKILL)
        process.communicate()
        fail("timed out after %d s: %s" % (timeout, " ".join(command)))
    return process.returncode, out, err


def check_page(path):
    data = open(path, "rb").read()
    name = os.path.basename(path)
    if len(data) > MAX_PAGE_BYTES:
        fail("%s: %d bytes, more than %d" % (name, len(data), MAX_PAGE_BYTES))
    try:
        text = data.decode("utf-8")
    except UnicodeDecodeError as e:
        fail("%s: not valid UTF-8: %s" % (name, e))
    lower = data.lower()
    for word in FORBIDDEN:
        if word in lower:
            fail("%s: holds %r (the page must stand alone)" % (name, word.decode()))
    svgs = re.findall(r"<svg\b.*?</svg>", text, re.S)
    if len(svgs) != text.count("<svg"):
        fail("%s: an <svg> without its end" % name)
    if len(svgs) < 4:
        fail("%s: %d charts, at least 4 expected" % (name, len(svgs)))
    for i, svg in enumerate(svgs):
        try:
            root = ET.fromstring(svg)
        except ET.ParseError as e:
            fail("%s: SVG %d is not well-formed XML: %s" % (name, i + 1, e))
        drawn = [e for e in root.iter() if e.tag in ("rect", "polyline", "polygon", "path", "line")]
        if not drawn:
            fail("%s: SVG %d draws nothing" % (name, i + 1))
    return data, len(svgs)


def png_pixels(path):
    """How many pixels of each RGB colour an 8-bit RGB or RGBA PNG (no interlace) has."""
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        fail("%s is not a PNG" % path)
    pos, idat, width, height, channels = 8, b"", 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (2, 6) or interlace:
                fail("screenshot PNG of a kind this check does not read (depth %d colour %d)" % (depth, colour))
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    colours = {}
    previous = bytearray(stride)
    at = 0
    for _ in range(height):
        kind = raw[at]
        line = bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for x in range(stride):
            a = line[x - channels] if x >= channels else 0
            b = previous[x]
            c = previous[x - channels] if x >= channels else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                predictor = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[x] = (line[x] + predictor) & 255
        for x in range(0, stride, channels):
            key = bytes(line[x:x + 3])
            colours[key] = colours.get(key, 0) + 1
        previous = line
    return colours


def chromium_check(chromium, page, svg_count, out_dir):
    profile = tempfile.mkdtemp(prefix="report-chromium-", dir=out_dir)
    base = [chromium, "--headless", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage", "--no-first-run",
            "--no-default-browser-check", "--user-data-dir=" + profile, "--enable-logging=stderr", "--v=0"]
    url = "file://" + os.path.abspath(page)
    try:
        code, dom, err = run(base + ["--dump-dom", url], timeout=240)
        if code != 0:
            fail("chromium --dump-dom exited with %d:\n%s" % (code, err.decode("utf-8", "replace")[-3000:]))
        console = [line for line in err.decode("utf-8", "replace").splitlines() if ":CONSOLE" in line]
        if console:
            fail("the page logged to the console:\n" + "\n".join(console))
        dom = dom.decode("utf-8", "replace")
        if "</html>" not in dom or dom.count("<svg") != svg_count:
            fail("the DOM Chromium built holds %d charts, the page %d" % (dom.count("<svg"), svg_count))
        if dom.count("<rect") < 100 or "<polyline" not in dom:
            fail("the DOM holds %d rects and %d polylines: the charts are not there" %
                 (dom.count("<rect"), dom.count("<polyline")))

        shot = os.path.join(out_dir, "report.png")
        if os.path.exists(shot):
            os.remove(shot)
        code, _, err = run(base + ["--hide-scrollbars", "--window-size=1100,1500", "--screenshot=" + shot, url],
                           timeout=240)
        if code != 0 or not os.path.exists(shot):
            fail("chromium --screenshot failed (%d):\n%s" % (code, err.decode("utf-8", "replace")[-3000:]))
        # The bars and the shading cover thousands of pixels; the swatches of
        # the HTML tables a few hundred.
        colours = png_pixels(shot)
        bands = [band for band, rgb in BAND_COLOURS.items() if colours.get(bytes(rgb), 0) >= 2000]
        shade = colours.get(bytes(PERIOD_SHADE), 0)
        if len(bands) < 2 or shade < 10000:
            fail("the screenshot shows the bars of bands %s and %d pixels of period shading: the charts were not "
                 "drawn" % (bands, shade))
        print("chromium: %s loads without a console message; %d charts; the screenshot shows bands %s" %
              (os.path.basename(page), svg_count, ", ".join(bands)))
    finally:
        shutil.rmtree(profile, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--host", required=True, help="the vokt-host program")
    parser.add_argument("--logs", required=True, help="the folder of real logs")
    parser.add_argument("--chromium", default="", help="the Chromium program")
    parser.add_argument("--out", required=True, help="a folder for the pages")
    parser.add_argument("--cty", default="/usr/share/hamradio-files/cty.dat")
    args = parser.parse_args()

    logs = sorted(glob.glob(os.path.join(args.logs, "*.log")))
    if not logs:
        print("SKIP: no real logs (*.log) in %s (set STATS_REAL_LOGS_DIR)" % args.logs)
        return SKIP
    if not os.path.exists(args.cty):
        print("SKIP: no country file %s" % args.cty)
        return SKIP
    os.makedirs(args.out, exist_ok=True)
    pages = {}
    for log in logs:
        name = os.path.splitext(os.path.basename(log))[0]
        page = os.path.join(args.out, name + ".html")
        if os.path.exists(page):
            os.remove(page)
        work = os.path.join(args.out, "work-" + name)
        code, out, err = run([args.host, "report", log, "--html", page, "--workdir", work, "--cty", args.cty],
                             timeout=300)
        if code != 0:
            fail("vokt-host report %s exited with %d:\n%s%s" % (log, code, out.decode("utf-8", "replace"),
                                                                 err.decode("utf-8", "replace")[-3000:]))
        data, svg_count = check_page(page)
        pages[name] = (page, svg_count, os.path.getsize(log))
        print("%s: %d bytes, %d charts, each well-formed XML; %s" %
              (name, len(data), svg_count, out.decode("utf-8", "replace").splitlines()[0]))

    chromium = args.chromium or shutil.which("chromium") or shutil.which("chromium-browser")
    if not chromium or not os.path.exists(chromium):
        print("SKIP: no Chromium (scripts/install-packages installs Debian's chromium); the pages were checked "
              "without it")
        return SKIP
    chosen = "hg7t" if "hg7t" in pages else max(pages, key=lambda n: pages[n][2])
    chromium_check(chromium, pages[chosen][0], pages[chosen][1], args.out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
