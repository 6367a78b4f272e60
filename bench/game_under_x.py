"""The built game on an Xvfb screen of its own, for the scripts of bench/
(idle_title_cpu, soak): a free display number, the X server, the game's
environment with a fresh home folder, and what /proc says of a process."""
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
    of the caller's), no sound device, the SDL render driver when named."""
    env = dict(os.environ, DISPLAY=f":{display}", HOME=home, SDL_VIDEODRIVER="x11",
               SDL_AUDIODRIVER="dummy", ALSOFT_DRIVERS="null")
    env.pop("XDG_DATA_HOME", None)
    env.pop("XDG_CONFIG_HOME", None)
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
