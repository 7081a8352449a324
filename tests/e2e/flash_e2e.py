#!/usr/bin/env python3
"""The Flash page of a play, played by the Ruffle Flash emulator in headless
Chromium: the movie's first still must show at the movie's place in the page,
with the player bar under it when the movie has buttons.

Usage: flash_e2e.py PITCHLORE_CLI RUFFLE_DIR [SHOTS_DIR]
With SHOTS_DIR the screenshots are kept there (two moments, with and without
the bar); otherwise they go to a scratch folder.
"""
import functools
import http.server
import json
import os
import re
import shutil
import socketserver
import subprocess
import sys
import tempfile
import threading
import time

from pathlib import Path

PLAY = """type Drill
category Flash
name Movie test
field 13
sequence
text
Start.
end
o7 100 150 color red
d4 260 320 color blue
sequence
text
Run.
end
o7 200 250
"""

CHROMIUM_FLAGS = [
    "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
    "--hide-scrollbars", "--window-size=1000,800",
]

# Ruffle plays the page's object and embed tags once its script is in the page;
# the served copy gets it (and a note of where the movie ends up) after <head>.
INJECTED = """<script>
window.RufflePlayer = window.RufflePlayer || {};
window.RufflePlayer.config = {autoplay: "on", unmuteOverlay: "hidden", splashScreen: false,
  contextMenu: "off", letterbox: "off", warnOnUnsupportedContent: false, showSwfDownload: false};
// Tells the server when the movie has started, so it can hold the page's
// load event (and the screenshot) until the movie has played a while.
function watchMovie() {
  var players = document.querySelectorAll("ruffle-object, ruffle-embed");
  if (players.length == 0) { setTimeout(watchMovie, 20); return; }
  var api = players[0].ruffle ? players[0].ruffle() : players[0];
  if (api.metadata) { fetch("/started"); return; }
  players[0].addEventListener("loadedmetadata", function() { fetch("/started"); });
}
document.addEventListener("DOMContentLoaded", watchMovie);
function noteMovie() {
  var r = document.querySelector("ruffle-object, ruffle-embed").getBoundingClientRect();
  document.body.setAttribute("data-movie", JSON.stringify({x: r.left, y: r.top, w: r.width, h: r.height}));
}
window.addEventListener("load", noteMovie);
</script>
<script src="/ruffle/ruffle.js"></script>
"""


STARTED = threading.Event()
PIXEL = bytes.fromhex("47494638396101000100800000ffffff00000021f90401000000002c00000000010001000002024401003b")


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".swf": "application/x-shockwave-flash",
                      ".js": "text/javascript"}

    def __init__(self, *args, ruffle=None, **kwargs):
        self.ruffle = ruffle
        super().__init__(*args, **kwargs)

    def translate_path(self, path):
        if path.startswith("/ruffle/"):
            return str(Path(self.ruffle) / path[len("/ruffle/"):].split("?")[0])
        return super().translate_path(path)

    def do_GET(self):
        if self.path == "/started":
            STARTED.set()
            self.send_response(204)
            self.end_headers()
            return
        if self.path.startswith("/wait/"):
            # Holds the page's load event (and so the screenshot) back until
            # the movie has played for the time asked.
            STARTED.wait(timeout=30)
            time.sleep(int(self.path[len("/wait/"):]) / 1000)
            self.send_response(200)
            self.send_header("Content-Type", "image/gif")
            self.send_header("Content-Length", str(len(PIXEL)))
            self.end_headers()
            self.wfile.write(PIXEL)
            return
        if self.path.split("?")[0].endswith(".html"):
            STARTED.clear()
            page = Path(self.translate_path(self.path)).read_bytes().decode("cp1252")
            page = re.sub("<head>", "<head>\n" + INJECTED, page, count=1, flags=re.I)
            wait = re.search(r"[?&]wait=(\d+)", self.path)
            if wait:
                page = page.replace("</body>", f'<img src="/wait/{wait.group(1)}" width="1" height="1"></body>')
            body = page.encode("utf-8")
            self.send_response(200)
            self.send_header("Content-Type", "text/html; charset=utf-8")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)
            return
        super().do_GET()

    def log_message(self, *args):
        pass

    def handle(self):
        # The browser drops connections it no longer needs when the page is done.
        try:
            super().handle()
        except (ConnectionResetError, BrokenPipeError):
            pass


def run(cmd, **kwargs):
    result = subprocess.run(cmd, capture_output=True, text=True, timeout=120, **kwargs)
    if result.returncode != 0:
        raise SystemExit(f"failed: {' '.join(map(str, cmd))}\n{result.stdout}\n{result.stderr}")
    return result.stdout


def chromium(url, profile, *extra, wait):
    """Loads the page, whose load event the server holds back for `wait` ms
    while the movie plays, then dumps the page or takes the screenshot."""
    return run(["chromium", *CHROMIUM_FLAGS, f"--user-data-dir={profile}", *extra, f"{url}?wait={wait}"])


def read_png(path):
    """RGB pixels of a PNG as the screenshot writes it (8-bit RGB or RGBA)."""
    import struct
    import zlib
    data = Path(path).read_bytes()
    pos, chunks = 8, []
    width = height = colour = 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and colour in (2, 6), (depth, colour)
        elif kind == b"IDAT":
            chunks.append(body)
        pos += 12 + length
    raw = zlib.decompress(b"".join(chunks))
    n = 3 if colour == 2 else 4
    stride = width * n
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - n] if i >= n else 0
            b = prev[i]
            c = prev[i - n] if i >= n else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return lambda x, y: tuple(rows[y][x * n:x * n + 3])


def fill_near(picture, cx, cy, wanted):
    """A pixel of the wanted colour within the symbol cell around (cx, cy)."""
    for dy in range(-10, 11):
        for dx in range(-10, 11):
            if wanted(picture(cx + dx, cy + dy)):
                return cx + dx, cy + dy
    raise SystemExit(f"the still has no such fill near ({cx}, {cy})")


def close(a, b, tolerance):
    return all(abs(p - q) <= tolerance for p, q in zip(a, b))


def main():
    cli, ruffle = sys.argv[1], sys.argv[2]
    shots = Path(sys.argv[3]) if len(sys.argv) > 3 else None
    failures = []
    with tempfile.TemporaryDirectory() as scratch:
        scratch = Path(scratch)
        env = dict(os.environ, HOME=str(scratch), XDG_RUNTIME_DIR=str(scratch / "run"),
                   XDG_CONFIG_HOME=str(scratch / "config"), XDG_DATA_HOME=str(scratch / "data"),
                   QT_QPA_PLATFORM="offscreen")
        (scratch / "run").mkdir(mode=0o700)
        source = scratch / "source"
        source.mkdir()
        (source / "movie-test.txt").write_text(PLAY)
        run([cli, "samples", source, "-o", scratch / "play.bak", "--kvt", scratch / "kvt"], env=env)
        (scratch / "plays").mkdir()
        run([cli, "import", scratch / "play.bak", "--into", scratch / "plays"], env=env)
        kvt = next((scratch / "kvt").glob("*.kvt"))
        run([cli, "render", kvt, "--seq", "1", "-o", scratch / "still.png"], env=env)
        still = read_png(scratch / "still.png")

        site = scratch / "site"
        site.mkdir()
        for name, extra in (("bar", ["--buttons", "FF0000"]), ("plain", ["--no-buttons"])):
            run([cli, "export", scratch / "plays", "Drill", "Flash", "Movie test",
                 "-o", site / f"{name}.swf", "--html", "--delays", "500,10,300,500", *extra], env=env)
            assert (site / f"{name}.html").exists() and (site / name / "movie_test.swf").exists()

        handler = functools.partial(Handler, directory=str(site), ruffle=ruffle)
        with socketserver.ThreadingTCPServer(("127.0.0.1", 0), handler) as server:
            threading.Thread(target=server.serve_forever, daemon=True).start()
            port = server.server_address[1]
            for name, buttons in (("bar", True), ("plain", False)):
                url = f"http://127.0.0.1:{port}/{name}.html"
                profile = scratch / f"profile-{name}"
                # One load gives the page (where the movie is) and the
                # screenshot 1.5 s into the first still, which shows for 5 s.
                shot = scratch / f"{name}-start.png"
                dom = chromium(url, profile, "--dump-dom", f"--screenshot={shot}", wait=1500)
                found = re.search(r'data-movie="([^"]*)"', dom)
                if not found:
                    failures.append(f"{name}: Ruffle did not take the movie over")
                    continue
                rect = json.loads(found.group(1).replace("&quot;", '"'))
                x0, y0 = round(rect["x"]), round(rect["y"])
                if round(rect["w"]) != 369 or round(rect["h"]) != (495 if buttons else 465):
                    failures.append(f"{name}: movie of {rect['w']} x {rect['h']}")
                if shots:
                    # A later moment, in the second sequence, only for looking at.
                    later = scratch / f"{name}-later.png"
                    chromium(url, scratch / f"profile-{name}-later", f"--screenshot={later}", wait=6500)
                    shots.mkdir(parents=True, exist_ok=True)
                    shutil.copy(shot, shots / shot.name)
                    shutil.copy(later, shots / later.name)
                seen = read_png(shot)
                # The field and the fills of the red and the blue player
                # of the first still, where the movie shows them.
                probes = [("field", (300, 80)),
                          ("red player", fill_near(still, 100, 150, lambda c: c[0] > 200 and c[1] < 80 and c[2] < 80)),
                          ("blue player", fill_near(still, 260, 320, lambda c: c[2] > 200 and c[0] < 80 and c[1] < 80))]
                for what, (px, py) in probes:
                    want, got = still(px, py), seen(x0 + px, y0 + py)
                    if not close(want, got, 24):
                        failures.append(f"{name}: {what} at ({px}, {py}) is {got}, not {want}")
                if buttons:
                    # The bar under the picture: light at its top, red at its bottom.
                    top, bottom = seen(x0 + 184, y0 + 466), seen(x0 + 184, y0 + 493)
                    if not (min(top) > 200 and bottom[0] > 200 and bottom[1] < 80 and bottom[2] < 80):
                        failures.append(f"{name}: the bar is {top} at the top and {bottom} at the bottom")
    for f in failures:
        print(f)
    print(f"{0 if failures else 1} passed, {len(failures) and 1} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
