"""The built game on an Xvfb screen of its own, for the scripts of bench/
(idle_title_cpu, soak): a free display number, the X server, the game's
environment with a fresh home folder, what /proc says of a process, and the
pointer and keys of the X display."""
import ctypes
import os
import subprocess
import sys
import time


def free_display():
    for n in range(90, 200):
        if not os.path.exists(f"/tmp/.X{n}-lock") and not os.path.exists(f"/tmp/.X11-unix/X{n}"):
            return n
    sys.exit("no free X display number")


def start_xvfb(display, width, height):
    """Xvfb on :display at width x height x 24, once its socket is there."""
    xvfb = subprocess.Popen(["Xvfb", f":{display}", "-screen", "0", f"{width}x{height}x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    for _ in range(200):
        if os.path.exists(f"/tmp/.X11-unix/X{display}"):
            break
        time.sleep(0.05)
    return xvfb


def saves_folder(home):
    """Where the game started with this HOME keeps its settings and saves."""
    return os.path.join(home, ".local/share/Thornwick Software/Kelmor Saved Games")


def game_environment(display, home, renderer):
    """The game's environment: the display, the home folder (no XDG folders
    of the caller's), no sound device, the SDL render driver when named (else
    none: the game picks)."""
    env = dict(os.environ, DISPLAY=f":{display}", HOME=home, SDL_VIDEODRIVER="x11",
               SDL_AUDIODRIVER="dummy", ALSOFT_DRIVERS="null")
    env.pop("XDG_DATA_HOME", None)
    env.pop("XDG_CONFIG_HOME", None)
    env.pop("SDL_RENDER_DRIVER", None)
    if renderer:
        env["SDL_RENDER_DRIVER"] = renderer
    return env


def cpu_ticks(pid):
    """User plus system time of the process, in clock ticks."""
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    # utime and stime are fields 14 and 15 of the line (1-based).
    return int(fields[11]) + int(fields[12])


def resident_kb(pid):
    """VmRSS of the process in kB."""
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


class XInput:
    """Pointer and keys of an X display through the X test extension."""

    def __init__(self, display):
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.xtst = ctypes.CDLL("libXtst.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XStringToKeysym.restype = ctypes.c_ulong
        self.x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
        self.x11.XKeysymToKeycode.restype = ctypes.c_ubyte
        self.x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                                   ctypes.c_ulong]
        self.display = self.x11.XOpenDisplay(f":{display}".encode())
        if not self.display:
            raise RuntimeError(f"can't open X display :{display}")
        self.codes = {}

    def close(self):
        self.x11.XCloseDisplay(self.display)

    def keycode(self, name):
        if name not in self.codes:
            code = self.x11.XKeysymToKeycode(self.display, self.x11.XStringToKeysym(name.encode()))
            if code == 0:
                raise RuntimeError(f"the X server has no key for {name}")
            self.codes[name] = code
        return self.codes[name]

    def key(self, name, down):
        self.xtst.XTestFakeKeyEvent(self.display, self.keycode(name), 1 if down else 0, 0)
        self.x11.XSync(self.display, 0)

    def move(self, x, y):
        self.xtst.XTestFakeMotionEvent(self.display, -1, x, y, 0)
        self.x11.XSync(self.display, 0)

    def button(self, number, down):
        self.xtst.XTestFakeButtonEvent(self.display, number, 1 if down else 0, 0)
        self.x11.XSync(self.display, 0)

    def tap(self, name, hold=0.06):
        self.key(name, True)
        time.sleep(hold)
        self.key(name, False)

    def chord(self, modifier, name):
        self.key(modifier, True)
        time.sleep(0.05)
        self.tap(name)
        time.sleep(0.05)
        self.key(modifier, False)

    def click(self, x, y, number=1, hold=0.08):
        self.move(x, y)
        time.sleep(0.05)
        self.button(number, True)
        time.sleep(hold)
        self.button(number, False)
