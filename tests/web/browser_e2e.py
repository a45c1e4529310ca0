#!/usr/bin/env python3
"""The web build's page end to end in headless Chromium, driven through the DevTools
protocol: the page served on 127.0.0.1, keys sent as real key events. The intro shows,
Esc starts the game, the arrows steer (and do not scroll the page); a screenshot shows
sky, ground, polygons and the green status text; F11 enters and leaves full screen;
sound reached Web Audio; P pauses and P resumes; Esc then Y ends the game and the page
says so; the log reached the console line by line, its link downloads it, and the
console shows no error.

    browser_e2e.py BUILD_WEB_DIR [--pixel-format 15] [--shot FILE]

Exits 0 passed, 1 failed, 77 skipped (no chromium or no page built, unless
TAVRELO_WEB_REQUIRED is set: then that fails).
"""
import argparse
import base64
import functools
import http.server
import json
import os
import shutil
import socket
import struct
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request
import zlib

CHROMIUM = "/usr/bin/chromium"
SKY, GROUND, GREEN, WHITE = (0, 140, 192), (103, 62, 3), (0, 255, 0), (255, 255, 255)


class Failure(Exception):
    pass


# ---- A WebSocket client, just enough for the DevTools protocol ----------------------

class WebSocket:
    def __init__(self, url):
        assert url.startswith("ws://")
        host_port, path = url[5:].split("/", 1)
        host, port = host_port.split(":")
        self.sock = socket.create_connection((host, int(port)), timeout=30)
        key = base64.b64encode(os.urandom(16)).decode()
        self.sock.sendall((f"GET /{path} HTTP/1.1\r\nHost: {host_port}\r\nUpgrade: websocket\r\n"
                           f"Connection: Upgrade\r\nSec-WebSocket-Key: {key}\r\n"
                           "Sec-WebSocket-Version: 13\r\n\r\n").encode())
        head = b""
        while b"\r\n\r\n" not in head:
            chunk = self.sock.recv(4096)
            if not chunk:
                raise Failure("the DevTools socket closed during the handshake")
            head += chunk
        if b" 101 " not in head.split(b"\r\n", 1)[0]:
            raise Failure("no WebSocket upgrade: " + head.split(b"\r\n", 1)[0].decode())
        self.buffer = head.split(b"\r\n\r\n", 1)[1]

    def send(self, text):
        data = text.encode()
        header = bytes([0x81])
        n = len(data)
        if n < 126:
            header += bytes([0x80 | n])
        elif n < 65536:
            header += bytes([0x80 | 126]) + struct.pack(">H", n)
        else:
            header += bytes([0x80 | 127]) + struct.pack(">Q", n)
        mask = os.urandom(4)
        self.sock.sendall(header + mask + bytes(b ^ mask[i % 4] for i, b in enumerate(data)))

    def _read(self, n):
        while len(self.buffer) < n:
            chunk = self.sock.recv(1 << 20)
            if not chunk:
                raise Failure("the DevTools socket closed")
            self.buffer += chunk
        out, self.buffer = self.buffer[:n], self.buffer[n:]
        return out

    def receive(self):
        message = b""
        while True:
            b0, b1 = self._read(2)
            n = b1 & 0x7F
            if n == 126:
                n = struct.unpack(">H", self._read(2))[0]
            elif n == 127:
                n = struct.unpack(">Q", self._read(8))[0]
            mask = self._read(4) if b1 & 0x80 else None
            payload = self._read(n)
            if mask:
                payload = bytes(b ^ mask[i % 4] for i, b in enumerate(payload))
            opcode = b0 & 0x0F
            if opcode == 8:
                raise Failure("the browser closed the DevTools connection")
            if opcode in (0, 1, 2):
                message += payload
                if b0 & 0x80:
                    return message.decode()


class DevTools:
    """One page target: commands with their answers, events collected as they come."""

    def __init__(self, url):
        self.ws = WebSocket(url)
        self.next_id = 0
        self.events = []

    def call(self, method, **params):
        self.next_id += 1
        self.ws.send(json.dumps({"id": self.next_id, "method": method, "params": params}))
        while True:
            msg = json.loads(self.ws.receive())
            if msg.get("id") == self.next_id:
                if "error" in msg:
                    raise Failure(f"{method}: {msg['error']}")
                return msg.get("result", {})
            if "method" in msg:
                self.events.append(msg)

    def evaluate(self, expression):
        r = self.call("Runtime.evaluate", expression=expression, returnByValue=True)
        if "exceptionDetails" in r:
            raise Failure(f"evaluating {expression}: {r['exceptionDetails']}")
        return r["result"].get("value")

    def screenshot(self):
        data = base64.b64decode(self.call("Page.captureScreenshot", format="png")["data"])
        return Image(data)

    KEYS = {"Escape": ("Escape", 27), "ArrowUp": ("ArrowUp", 38), "ArrowLeft": ("ArrowLeft", 37),
            "KeyP": ("p", 80), "KeyY": ("y", 89), "F11": ("F11", 122)}

    def key_event(self, code, kind):
        key, vk = self.KEYS[code]
        self.call("Input.dispatchKeyEvent", type=kind, code=code, key=key, windowsVirtualKeyCode=vk,
                  nativeVirtualKeyCode=vk)

    def key(self, code, seconds):
        """Holds a key for a while: the game samples the keyboard once per frame."""
        self.key_event(code, "rawKeyDown")
        time.sleep(seconds)
        self.key_event(code, "keyUp")


# ---- Screenshots -------------------------------------------------------------------

class Image:
    """A decoded 8-bit RGB or RGBA PNG."""

    def __init__(self, png):
        if png[:8] != b"\x89PNG\r\n\x1a\n":
            raise Failure("the screenshot is not a PNG")
        pos, idat = 8, b""
        while pos < len(png):
            n, kind = struct.unpack(">I4s", png[pos:pos + 8])
            body = png[pos + 8:pos + 8 + n]
            if kind == b"IHDR":
                self.w, self.h, depth, colour = struct.unpack(">IIBB", body[:10])
                if depth != 8 or colour not in (2, 6):
                    raise Failure(f"unexpected PNG depth {depth} colour type {colour}")
                self.bpp = 3 if colour == 2 else 4
            elif kind == b"IDAT":
                idat += body
            pos += 12 + n
        raw = zlib.decompress(idat)
        stride = self.w * self.bpp
        rows, prev = [], bytearray(stride)
        for y in range(self.h):
            f = raw[y * (stride + 1)]
            line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
            for i in range(stride):
                a = line[i - self.bpp] if i >= self.bpp else 0
                b = prev[i]
                c = prev[i - self.bpp] if i >= self.bpp else 0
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
        self.rows = rows

    def pixel(self, x, y):
        r = self.rows[y]
        return tuple(r[x * self.bpp:x * self.bpp + 3])

    def count_near(self, colour, x0, y0, w, h, tolerance=30):
        n = 0
        for y in range(y0, y0 + h):
            for x in range(x0, x0 + w):
                p = self.pixel(x, y)
                n += all(abs(p[i] - colour[i]) <= tolerance for i in range(3))
        return n

    def any_near(self, colour, *points, tolerance=12):
        return any(all(abs(self.pixel(x, y)[i] - colour[i]) <= tolerance for i in range(3))
                   for x, y in points)


# ---- The run -------------------------------------------------------------------------

def serve(directory):
    handler = functools.partial(Quiet_Handler, directory=directory)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


class Quiet_Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm"}

    def log_message(self, *args):
        pass


def start_chromium(profile):
    args = [CHROMIUM, "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
            "--disable-background-networking", "--disable-component-update", "--disable-sync",
            f"--user-data-dir={profile}", "--remote-debugging-port=0", "--remote-debugging-address=127.0.0.1",
            "--window-size=1024,768", "about:blank"]
    if os.geteuid() == 0:
        args.insert(1, "--no-sandbox")
    proc = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    port_file = os.path.join(profile, "DevToolsActivePort")
    for _ in range(300):
        if os.path.exists(port_file):
            lines = open(port_file).read().split()
            if len(lines) >= 2:
                return proc, int(lines[0])
        if proc.poll() is not None:
            raise Failure(f"chromium exited with status {proc.returncode}")
        time.sleep(0.1)
    raise Failure("chromium did not open its DevTools port")


def wait_until(what, test, tries=100, pause=0.1):
    for _ in range(tries):
        if test():
            return
        time.sleep(pause)
    raise Failure(what)


def press_until(dt, what, code, seconds, test, presses=8, tries=10):
    """Taps a key until the page shows its effect. On a busy machine a frame can take
    longer than a tap, and the game never sees a key pressed and released between two
    of its polls; a player would simply press again."""
    for _ in range(presses):
        dt.key(code, seconds)
        for _ in range(tries):
            if test():
                return
            time.sleep(0.1)
    raise Failure(f"{what} ({page_state(dt)})")


def page_state(dt):
    """What the page was doing, for a failure's message: its animation frames, the game's
    keyboard polls and new pictures in one second, the key events it got, the polls that
    found a key held, and its focus, visibility and full-screen state."""
    try:
        counts = "[Module.tv.frames, Module.tv.polls, Module.tv.presents]"
        before = dt.evaluate(counts)
        time.sleep(1)
        after = dt.evaluate(counts)
        frames, polls, presents = (a - b for a, b in zip(after, before))
        keys = dt.evaluate("[Module.tv.key_downs, Module.tv.key_ups, Module.tv.polls_holding]")
        return (f"{frames} animation frames, {polls} keyboard polls and {presents} new pictures "
                f"in 1 s, {keys[0]} key presses and {keys[1]} releases in all, "
                f"{keys[2]} polls that found a key held, "
                f"focus {dt.evaluate('document.hasFocus()')}, "
                f"{dt.evaluate('document.visibilityState')}, full screen "
                f"{dt.evaluate('document.fullscreenElement !== null')}")
    except Failure as e:
        return f"the page did not answer: {e}"


def console_lines(dt, kind=None):
    out = []
    for e in dt.events:
        if e["method"] == "Runtime.consoleAPICalled" and (kind is None or e["params"]["type"] == kind):
            out.append(" ".join(str(a.get("value", a.get("description", ""))) for a in e["params"]["args"]))
    return out


def errors(dt):
    bad = console_lines(dt, "error")
    for e in dt.events:
        if e["method"] == "Runtime.exceptionThrown":
            bad.append(e["params"]["exceptionDetails"].get("exception", {}).get("description", "exception"))
        if e["method"] == "Log.entryAdded" and e["params"]["entry"]["level"] == "error":
            bad.append(e["params"]["entry"]["text"] + " " + e["params"]["entry"].get("url", ""))
    return bad


def run(dt, url, shot_path):
    dt.call("Runtime.enable")
    dt.call("Log.enable")
    dt.call("Page.enable")
    dt.call("Emulation.setDeviceMetricsOverride", width=1024, height=768, deviceScaleFactor=1, mobile=False)
    dt.call("Page.navigate", url=url)
    wait_until("the page did not load",
               lambda: any(e["method"] == "Page.loadEventFired" for e in dt.events) or dt.call("Runtime.evaluate", expression="1") is None,
               tries=100)

    # The intro: a white page with black text.
    holder = {}

    def intro_shown():
        holder["img"] = dt.screenshot()
        return holder["img"].any_near(WHITE, (1000, 700), (1000, 100))
    wait_until("the intro's white page never showed", intro_shown, tries=150, pause=0.2)
    black = holder["img"].count_near((0, 0, 0), 0, 0, 400, 20, tolerance=60)
    if black < 30:
        raise Failure(f"the intro has no title text ({black} dark pixels)")

    def running():
        holder["img"] = dt.screenshot()
        return holder["img"].any_near(SKY, (1010, 300), (1010, 200), (900, 350))
    press_until(dt, "no sky after leaving the intro", "Escape", 0.15, running, presses=3, tries=50)
    # The game's keys are the game's: the page's default action (scrolling) is prevented.
    dt.evaluate("window.addEventListener('keydown', function(e) {"
                " (window.seen_keys = window.seen_keys || []).push(e.code + ':' + e.defaultPrevented); })")
    # Held, each arrow is its own scan code in what the game reads (Up 200, Left 203).
    for code, scan_code, seconds in (("ArrowUp", 200, 0.8), ("ArrowLeft", 203, 0.3)):
        dt.key_event(code, "rawKeyDown")
        time.sleep(seconds)
        held = dt.evaluate(f"Module.tv.keys[{scan_code}]")
        dt.key_event(code, "keyUp")
        if held != 0x80:
            raise Failure(f"{code} held is not scan code {scan_code} down for the game ({held})")
    seen = dt.evaluate("(window.seen_keys || []).join(' ')")
    if "ArrowUp:true" not in seen or "ArrowUp:false" in seen:
        raise Failure(f"the arrows reached the page's default actions: {seen}")

    # Checked on successive screenshots until all hold: the ship respawns for about a
    # second after the start.
    state = {}

    def scene():
        img = dt.screenshot()
        holder["img"] = img
        state["sky"] = img.any_near(SKY, (1010, 300), (1010, 200), (900, 350))
        state["ground"] = img.any_near(GROUND, (1010, 700), (1010, 600), (900, 650))
        state["green"] = img.count_near(GREEN, 0, 0, 600, 16)
        state["polygons"] = 300 * 200 - img.count_near((99, 60, 0), 362, 480, 300, 200, tolerance=31)
        return state["sky"] and state["ground"] and state["green"] > 50 and state["polygons"] > 500
    try:
        wait_until("", scene, tries=30, pause=0.2)
    except Failure:
        raise Failure(f"screen: {state}")
    if shot_path:
        with open(shot_path, "wb") as f:
            f.write(base64.b64decode(dt.call("Page.captureScreenshot", format="png")["data"]))

    # F11 switches the browser's full-screen mode on and off.
    dt.key("F11", 0.05)
    wait_until("F11 did not enter full screen",
               lambda: dt.evaluate("document.fullscreenElement !== null"), tries=30)
    dt.key("F11", 0.05)
    wait_until("F11 did not leave full screen",
               lambda: dt.evaluate("document.fullscreenElement === null"), tries=30)

    # Sound: the first key press let the page play, and the mixer's blocks were queued.
    audio = dt.evaluate("Module.tv.audio ? Module.tv.audio.state + ' ' + Module.tv.audio_blocks : 'none'")
    print(f"audio: {audio}")
    if not audio.startswith("running") or int(audio.split()[1]) < 1:
        raise Failure(f"no sound reached Web Audio: {audio}")

    # P pauses: the prompt shows in white and stays until P resumes the game.
    def paused():
        holder["img"] = dt.screenshot()
        return holder["img"].count_near(WHITE, 720, 734, 300, 20) > 30
    try:
        press_until(dt, "P did not pause the game", "KeyP", 0.15, paused)
    except Failure as e:
        img = holder["img"]
        raise Failure(f"{e}: {img.count_near(WHITE, 720, 734, 300, 20)} white pixels where the prompt "
                      f"goes, {img.count_near(GREEN, 0, 0, 600, 16)} green status pixels")
    for _ in range(3):
        time.sleep(0.15)
        if not paused():
            raise Failure("the pause prompt went away without a key")

    def resumed():
        return dt.screenshot().count_near(WHITE, 720, 734, 300, 20) <= 30
    for _ in range(10):
        dt.key("KeyP", 0.15)
        if resumed():
            break
    wait_until("P did not resume the game", resumed, tries=30)

    # Esc opens the exit prompt, Y answers it; the farewell plays, then the page says so.
    press_until(dt, "Esc did not open the exit prompt", "Escape", 0.15,
                lambda: dt.screenshot().count_near(WHITE, 720, 734, 300, 20) > 30)
    press_until(dt, "the page did not show the end of the game", "KeyY", 0.15,
                lambda: dt.evaluate("document.getElementById('ended').style.display") == "flex",
                tries=150)
    said = dt.evaluate("document.getElementById('ended').innerText")
    if "Tavrelo has ended." not in said or "Start again" not in said:
        raise Failure(f"the end page says {said!r}")

    # The page's link downloads the whole log.
    downloads = tempfile.mkdtemp(prefix="tavrelo_downloads_")
    try:
        dt.call("Browser.setDownloadBehavior", behavior="allow", downloadPath=downloads)
        dt.evaluate("document.getElementById('log-link').click()")
        saved = os.path.join(downloads, "Tavrelo.err")
        wait_until("the log link downloaded nothing", lambda: os.path.exists(saved), tries=50)
        time.sleep(0.2)
        with open(saved, "rb") as f:
            log = f.read().decode("latin-1")
    finally:
        shutil.rmtree(downloads, ignore_errors=True)
    if not log.startswith("\nOpening Error Output File") or not log.endswith("\nClosing Error Output File."):
        raise Failure("the downloaded log is not the whole log")
    lines = console_lines(dt)
    for needed in ("Closing Error Output File.", "Before Do_Intro()"):
        if not any(needed in line for line in lines):
            raise Failure(f"the log line {needed!r} did not reach the console")
    bad = errors(dt)
    if bad:
        raise Failure("errors on the console: " + "; ".join(bad[:5]))
    return state


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build_web")
    ap.add_argument("--pixel-format", default="16")
    ap.add_argument("--shot")
    a = ap.parse_args()
    # Without a browser or a page the test is skipped, unless the caller needs it to run.
    skipped = 1 if os.environ.get("TAVRELO_WEB_REQUIRED") else 77
    if not os.access(CHROMIUM, os.X_OK):
        print(f"{'FAIL' if skipped == 1 else 'skipped'}: {CHROMIUM} is not installed")
        return skipped
    page = os.path.join(a.build_web, "tavrelo.html")
    if not os.path.exists(page):
        print(f"{'FAIL' if skipped == 1 else 'skipped'}: {page} is not built")
        return skipped
    query = "?pixel-format=15" if a.pixel_format == "15" else ""
    # A key-driven run in a browser on a loaded machine can lose its way (both times seen,
    # with two cores shared by a cross build under emulation and another browser); a
    # failed run is said and tried once more in a fresh browser, and a second failure
    # fails the test.
    for attempt in (1, 2):
        try:
            state = run_once(a.build_web, query, a.shot)
            print(f"ok: {state['green']} green status pixels, {state['polygons']} pixels of polygons")
            return 0
        except Failure as e:
            print(f"FAIL: {e}" if attempt == 2 else f"first run failed: {e}; once more in a fresh browser")
    return 1


def run_once(build_web, query, shot):
    server = serve(build_web)
    profile = tempfile.mkdtemp(prefix="tavrelo_chromium_")
    proc = None
    try:
        proc, port = start_chromium(profile)
        new_tab = urllib.request.Request(f"http://127.0.0.1:{port}/json/new?about:blank", method="PUT")
        target = json.load(urllib.request.urlopen(new_tab, timeout=10))
        dt = DevTools(target["webSocketDebuggerUrl"])
        return run(dt, f"http://127.0.0.1:{server.server_address[1]}/tavrelo.html{query}", shot)
    finally:
        if proc:
            proc.terminate()
            try:
                proc.wait(10)
            except subprocess.TimeoutExpired:
                proc.kill()
        server.shutdown()
        shutil.rmtree(profile, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
