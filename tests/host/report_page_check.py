#!/usr/bin/env python3
"""The report page of real logs, checked for real.

For every log in the real-logs folder: `vokt-host report` must succeed, its
JSON figures must be those of the plug-in's own summary (`vokt-host replay`):
every band's QSOs, points, DXCC entities and call areas, each band's lists of
multipliers as long as the summary's counts, the totals, dupes, refused QSOs
and the score. The page must be valid UTF-8, of a reasonable size, stand alone
(no script, no reference outside the page) and hold SVG charts that each
parse as XML and draw something.

The comparison of hg7t.log and 7s5s.log (two stations that worked each
other), when both are there, is checked the same way, and its JSON must list
the QSOs between them.

One page (hg7t.log when there, else the largest log's) and the comparison are
then opened in headless Chromium: each must load without a console message,
its DOM must hold the charts, and a screenshot must show the charts' colours
and the periods' shading.

Exit 77 (the test's SKIP_RETURN_CODE) when the logs or Chromium are absent.
"""
import argparse
import glob
import json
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
# The two logs' colours on the comparison's charts (comparison_page.cpp).
LOG_COLOURS = {"first log": (0x1F, 0x5F, 0xAE), "second log": (0xD7, 0x30, 0x1F)}
COMPARED = ("hg7t", "7s5s")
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


def read_summary(text):
    """The plug-in's plain summary as replay prints it: rows by band, totals, dupes, bad QSOs, score."""
    rows, total, dupes, bad, score = {}, None, None, None, None
    header = False
    for line in text.replace("\r", "").splitlines():
        fields = [f.strip() for f in line.split("\t")]
        if fields[0] == "Band":
            header = True
        elif header and len(fields) == 8 and total is None:
            numbers = [int(f) for f in fields[1:]]  # qsos points dxcc K JA VE VK
            if fields[0] == "Total":
                total = numbers
            else:
                rows[fields[0]] = numbers
        elif fields[0] == "Dupe" and len(fields) == 2:
            dupes = int(fields[1])
        elif fields[0] == "Bad QSO" and len(fields) == 2:
            bad = int(fields[1])
        elif line.startswith("Score:"):
            score = int(line.rsplit("=", 1)[1])
    if total is None or score is None or dupes is None or bad is None:
        fail("no summary in the replay's output:\n" + text[-2000:])
    return rows, total, dupes, bad, score


def check_json_against_summary(name, figures, summary):
    rows, total, dupes, bad, score = summary
    expected = {"score": score, "qsos": total[0], "points": total[1], "multipliers": sum(total[2:]), "dupes": dupes,
                "refused": bad}
    for key, value in expected.items():
        if figures[key] != value:
            fail("%s: the JSON's %s is %s, the summary's %s" % (name, key, figures[key], value))
    for band in set(rows) | set(figures["bands"]):
        row = rows.get(band, [0] * 7)
        got = figures["bands"].get(band)
        want = {"qsos": row[0], "points": row[1], "dxcc": row[2], "areas": sum(row[3:])}
        if got != want:
            fail("%s %s: the JSON gives %s, the summary %s" % (name, band, got, want))
        mults = figures["mults"][band]
        if len(mults["dxcc"]) != row[2] or len(mults["areas"]) != sum(row[3:]):
            fail("%s %s: %d entities and %d areas listed, the summary counts %d and %d" %
                 (name, band, len(mults["dxcc"]), len(mults["areas"]), row[2], sum(row[3:])))
    if list(figures["bands"]) != ["80m", "40m", "20m", "15m", "10m"] + [b for b in rows if b not in
                                                                         ("80m", "40m", "20m", "15m", "10m")]:
        fail("%s: the JSON's bands are %s" % (name, list(figures["bands"])))


def check_page(path, least_charts=4):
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
    if len(svgs) < least_charts:
        fail("%s: %d charts, at least %d expected" % (name, len(svgs), least_charts))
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


def chromium_check(chromium, page, svg_count, out_dir, colours, least_rects=100):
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
        if dom.count("<rect") < least_rects or "<polyline" not in dom:
            fail("the DOM holds %d rects and %d polylines: the charts are not there" %
                 (dom.count("<rect"), dom.count("<polyline")))

        shot = os.path.join(out_dir, os.path.splitext(os.path.basename(page))[0] + ".png")
        if os.path.exists(shot):
            os.remove(shot)
        code, _, err = run(base + ["--hide-scrollbars", "--window-size=1100,1500", "--screenshot=" + shot, url],
                           timeout=240)
        if code != 0 or not os.path.exists(shot):
            fail("chromium --screenshot failed (%d):\n%s" % (code, err.decode("utf-8", "replace")[-3000:]))
        # The bars and the shading cover thousands of pixels; the swatches of
        # the HTML tables a few hundred.
        pixels = png_pixels(shot)
        bands = [band for band, rgb in colours.items() if pixels.get(bytes(rgb), 0) >= 2000]
        shade = pixels.get(bytes(PERIOD_SHADE), 0)
        if len(bands) < 2 or shade < 10000:
            fail("the screenshot of %s shows the colours of %s and %d pixels of period shading: the charts were "
                 "not drawn" % (os.path.basename(page), bands, shade))
        print("chromium: %s loads without a console message; %d charts; the screenshot shows %s" %
              (os.path.basename(page), svg_count, ", ".join(bands)))
    finally:
        shutil.rmtree(profile, ignore_errors=True)


def report(args, logs, page, figures, work):
    """Runs vokt-host report on one log, or on two compared; its output."""
    for path in (page, figures):
        if os.path.exists(path):
            os.remove(path)
    command = [args.host, "report", logs[0]] + (["--compare", logs[1]] if len(logs) > 1 else [])
    command += ["--html", page, "--json", figures, "--workdir", work, "--cty", args.cty]
    code, out, err = run(command, timeout=300)
    if code != 0:
        fail("%s exited with %d:\n%s%s" % (" ".join(command), code, out.decode("utf-8", "replace"),
                                            err.decode("utf-8", "replace")[-3000:]))
    return out.decode("utf-8", "replace")


def read_json(path):
    try:
        with open(path, "rb") as f:
            return json.loads(f.read().decode("utf-8"))
    except (UnicodeDecodeError, ValueError) as e:
        fail("%s is not UTF-8 JSON: %s" % (path, e))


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
        figures = os.path.join(args.out, name + ".json")
        out = report(args, [log], page, figures, work)
        data, svg_count = check_page(page)
        code, replayed, err = run([args.host, "replay", log, "--workdir", work + "-replay", "--cty", args.cty],
                                  timeout=300)
        if code != 0:
            fail("vokt-host replay %s exited with %d:\n%s" % (log, code, err.decode("utf-8", "replace")[-3000:]))
        logs = read_json(figures)["logs"]
        if len(logs) != 1:
            fail("%s: %d logs in the JSON of one log" % (name, len(logs)))
        check_json_against_summary(name, logs[0], read_summary(replayed.decode("utf-8", "replace")))
        pages[name] = (page, svg_count, os.path.getsize(log))
        print("%s: %d bytes, %d charts, each well-formed XML; the JSON agrees with the summary; %s" %
              (name, len(data), svg_count, out.splitlines()[0]))

    compared = None
    if all(name in pages for name in COMPARED):
        page = os.path.join(args.out, "-".join(COMPARED) + ".html")
        figures = os.path.join(args.out, "-".join(COMPARED) + ".json")
        paths = [os.path.join(args.logs, name + ".log") for name in COMPARED]
        report(args, paths, page, figures, os.path.join(args.out, "work-compared"))
        data, svg_count = check_page(page, 3)
        both = read_json(figures)
        calls = [entry["call"] for entry in both["logs"]]
        for entry, name in zip(both["logs"], COMPARED):
            single = read_json(os.path.join(args.out, name + ".json"))["logs"][0]
            if entry != single:
                fail("%s: its figures in the comparison are not those of its own report" % name)
        between = both.get("between", [])
        if not between or {q["log"] for q in between} != set(calls) or not any(q["matched"] for q in between):
            fail("the comparison lists the QSOs between %s as %s" % (calls, between))
        compared = (page, svg_count)
        print("%s compared: %d bytes, %d charts, each well-formed XML; %d QSOs between them, %d matched" %
              (" and ".join(calls), len(data), svg_count, len(between), sum(q["matched"] for q in between)))

    chromium = args.chromium or shutil.which("chromium") or shutil.which("chromium-browser")
    if not chromium or not os.path.exists(chromium):
        print("SKIP: no Chromium (scripts/install-packages installs Debian's chromium); the pages were checked "
              "without it")
        return SKIP
    chosen = "hg7t" if "hg7t" in pages else max(pages, key=lambda n: pages[n][2])
    chromium_check(chromium, pages[chosen][0], pages[chosen][1], args.out, BAND_COLOURS)
    if compared:
        chromium_check(chromium, compared[0], compared[1], args.out, LOG_COLOURS, least_rects=50)
    return 0


if __name__ == "__main__":
    sys.exit(main())
