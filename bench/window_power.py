#!/usr/bin/env python3
"""What the game costs in a real window: CPU and memory of the game's own process, per state on screen.

Every run starts the game under an X server of its own (Xvfb), waits for the state to settle, then reads
the process's CPU time (utime + stime of /proc/PID/stat, its threads included: Mesa's rasteriser threads
count) over the measured seconds, and its peak resident memory (VmHWM of /proc/PID/status). The frames
per second come from the game's own count, which it logs when it quits ("window: … frames shown …").
The machine may be busy with other work: the load average is printed beside the figures, and the CPU
figure is the game's own time, not the wall clock's.

    bench/window_power.py build/cartline                  # every state, both renderers, 60 s each
    bench/window_power.py build/cartline --seconds 10 --states idle,carts100 --renderers software
    bench/window_power.py build/cartline --screenshots DIR  # pictures of the window in each state

States:
    consent    the privacy policy on the home screen, nothing moving
    idle       the game with a window open over it (the settings window), nothing moving in it
    carts100   the running scene of a new game: 100 carts on the road
    carts200   200 visible carts (of two types)
    hidden     the running scene of carts100 in a window that is unmapped (another workspace, minimised)
    covered    the same window covered by another one

Renderers: "software" and "opengl" force SDL's renderer of that name (SDL_RENDER_DRIVER), OpenGL being
Mesa's llvmpipe under Xvfb; "auto" leaves the choice to the game (which draws in software where the only
OpenGL is a software rasteriser, as here).
Needs xvfb, xdotool, imagemagick (scripts/deps).
"""
import argparse
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SCREEN = "1920x1080x24"
STATES = ["consent", "idle", "carts100", "carts200", "hidden", "covered"]
RENDERERS = ["software", "opengl"]
CLOCK_TICKS = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / CLOCK_TICKS  # utime, stime


def status_kb(pid, key):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith(key + ":"):
                return int(line.split()[1])
    return 0


class Xvfb:
    def __init__(self, work):
        self.work = work
        read, write = os.pipe()
        self.proc = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", SCREEN, "-nolisten", "tcp"],
            pass_fds=(write,), stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as f:
            self.display = ":" + f.readline().strip()

    def close(self):
        self.proc.terminate()
        self.proc.wait()


def prepare_save(game, folder, state):
    """A save folder for the state: a started game (no consent screen on the measured run)."""
    if state == "consent":
        return []
    subprocess.run([game, "--headless", "--agree", "--seed", "1", "--data-dir", folder, "--run-for", "1"],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    if state == "carts200":
        path = os.path.join(folder, "Dispatchinformation1.json")
        with open(path) as f:
            fleet = json.load(f)
        fleet["Dispatchinformation1"]["0"]["总派遣数量"] = 100
        with open(path, "w") as f:
            json.dump(fleet, f, ensure_ascii=False)
    return ["--agree"]


def xdo(display, *args):
    return subprocess.run(["xdotool", *args], env={**os.environ, "DISPLAY": display}, check=True,
                          capture_output=True, text=True).stdout


def press(display, window, canvas_x, canvas_y):
    """A pointer click at a point of the 720 × 1280 canvas (y down from the top)."""
    geometry = dict(line.split("=") for line in xdo(display, "getwindowgeometry", "--shell", window).split())
    x = int(geometry["X"]) + int(canvas_x) * int(geometry["WIDTH"]) // 720
    y = int(geometry["Y"]) + int(canvas_y) * int(geometry["HEIGHT"]) // 1280
    xdo(display, "mousemove", "--sync", str(x), str(y), "click", "1")


def layout_rect(game, work, suffix, script):
    """A control's rectangle on the canvas (x, y from the top, w, h), from a headless run of the game."""
    dump = os.path.join(work, "ui.json")
    subprocess.run([game, "--headless", "--agree", "--seed", "1", "--script", "-", "--data-dir",
                    os.path.join(work, "layout")], input=script + f"dump-ui {dump}\n", text=True,
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    shutil.rmtree(os.path.join(work, "layout"), ignore_errors=True)
    with open(dump) as f:
        tree = json.load(f)

    def walk(node):
        if isinstance(node, dict):
            if str(node.get("path", "")).endswith(suffix) and "rect" in node:
                return node["rect"]
            for v in node.values():
                found = walk(v)
                if found:
                    return found
        elif isinstance(node, list):
            for v in node:
                found = walk(v)
                if found:
                    return found
        return None

    x, y, w, h = walk(tree)
    return x, 1280 - (y + h), w, h


def centre(rect):
    x, y, w, h = rect
    return x + w // 2, y + h // 2


def settle(game, work, display, window, state, log):
    """Brings the window to the state: the welcome box closed, a window opened, the window hidden."""
    if state == "consent":
        time.sleep(3)
        return None
    # A returning player meets two boxes, the offline earnings and then the welcome: both are closed.
    for _ in range(300):
        if open(log, encoding="utf-8", errors="replace").read().count("信息框: ") >= 2:
            break
        time.sleep(0.1)
    close = centre(layout_rect(game, work, "信息框/窗口/Button_关闭", "wait 2.1\n"))
    for _ in range(2):
        time.sleep(1)
        press(display, window, *close)
    time.sleep(1)
    if state == "idle":
        opened = "wait 2.1\nclick 信息框//Button_关闭\nwait 1\n"
        press(display, window, *centre(layout_rect(game, work, "Button_设置", opened)))
        time.sleep(2)
    elif state == "hidden":
        xdo(display, "windowunmap", window)
        time.sleep(2)
    elif state == "covered":
        env = {**os.environ, "DISPLAY": display}
        cover = subprocess.Popen(["display", "-geometry", "1920x1080+0+0", "-size", "1920x1080",
                                  "xc:gray"], env=env, stderr=subprocess.DEVNULL)
        time.sleep(3)
        return cover
    else:
        time.sleep(3)
    return None


def run(game, state, renderer, seconds, screenshot=None):
    work = tempfile.mkdtemp(prefix="cartline-power-")
    xvfb = Xvfb(work)
    game_proc = cover = None
    try:
        data = os.path.join(work, "data")
        flags = prepare_save(game, data, state)
        env = {**os.environ, "DISPLAY": xvfb.display, "SDL_AUDIODRIVER": "dummy"}
        if renderer != "auto":
            env["SDL_RENDER_DRIVER"] = renderer
        log = os.path.join(work, "game.log")
        with open(log, "w") as out:
            # --verbose: the renderer chosen and the frame count are info lines, which the terminal
            # shows only then.
            game_proc = subprocess.Popen([game, *flags, "--verbose", "--seed", "1", "--data-dir", data], env=env,
                                         stdout=out, stderr=subprocess.STDOUT)
        window = xdo(xvfb.display, "search", "--sync", "--onlyvisible", "--pid", str(game_proc.pid)).split()[0]
        cover = settle(game, work, xvfb.display, window, state, log)
        if screenshot:
            subprocess.run(["import", "-window", window, screenshot],
                           env={**os.environ, "DISPLAY": xvfb.display}, check=True)
            return None
        start_cpu, start = cpu_seconds(game_proc.pid), time.monotonic()
        time.sleep(seconds)
        used, wall = cpu_seconds(game_proc.pid) - start_cpu, time.monotonic() - start
        rss_kb, peak_kb = status_kb(game_proc.pid, "VmRSS"), status_kb(game_proc.pid, "VmHWM")
        game_proc.send_signal(signal.SIGTERM)
        game_proc.wait(timeout=30)
        text = open(log, encoding="utf-8", errors="replace").read()
        shown = re.findall(r"\((\d+) in the last second\)", text)
        chosen = re.findall(r"renderer (\S+)", text)
        return {"state": state, "renderer": renderer, "drawn_by": chosen[-1] if chosen else "?",
                "cpu_percent": 100 * used / wall, "rss_mb": rss_kb / 1024, "peak_rss_mb": peak_kb / 1024,
                "fps": float(shown[-1]) if shown else None, "load": os.getloadavg()[0]}
    finally:
        if cover:
            cover.terminate()
        if game_proc and game_proc.poll() is None:
            game_proc.kill()
            game_proc.wait()
        xvfb.close()
        shutil.rmtree(work, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("game")
    parser.add_argument("--seconds", type=float, default=60)
    parser.add_argument("--states", default=",".join(STATES))
    parser.add_argument("--renderers", default=",".join(RENDERERS))
    parser.add_argument("--screenshots", metavar="DIR", help="write a PNG of the window per state instead")
    parser.add_argument("--json", action="store_true", help="one JSON object a line")
    args = parser.parse_args()
    game = os.path.abspath(args.game)
    if args.screenshots:
        os.makedirs(args.screenshots, exist_ok=True)
    if not args.json and not args.screenshots:
        print(f"{'state':<10} {'renderer':<9} {'drawn by':<9} {'CPU %':>6} {'RSS MB':>7} {'peak MB':>8} "
              f"{'fps':>5} {'load':>5}")
    for renderer in args.renderers.split(","):
        for state in args.states.split(","):
            if args.screenshots:
                run(game, state, renderer, 0, os.path.join(args.screenshots, f"{state}-{renderer}.png"))
                continue
            r = run(game, state, renderer, args.seconds)
            if args.json:
                print(json.dumps(r, ensure_ascii=False), flush=True)
                continue
            fps = f"{r['fps']:.1f}" if r["fps"] is not None else "-"
            print(f"{r['state']:<10} {r['renderer']:<9} {r['drawn_by']:<9} {r['cpu_percent']:>6.1f} "
                  f"{r['rss_mb']:>7.1f} {r['peak_rss_mb']:>8.1f} {fps:>5} {r['load']:>5.1f}", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
