#!/usr/bin/env python3
"""CPU share of the player showing a still document under SDL.

usage: still_cpu.py PLAYER DOC [SECONDS]

Runs the player on DOC for SECONDS (10) under the SDL backend, ends it, and
reads its CPU time (user and system) from the resource usage the kernel
reports for it when it exits (getrusage of the child, through wait4). The
share of one core includes the start-up. Run it on a display, such as
xvfb-run -a -s "-screen 0 1024x768x24"; ZEL_VSYNC=0 measures the sleep to
the refresh period in place of the vertical-blank wait.
"""
import os
import signal
import subprocess
import sys
import time


def main():
    if len(sys.argv) < 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    player, document = sys.argv[1], sys.argv[2]
    seconds = float(sys.argv[3]) if len(sys.argv) > 3 else 10.0
    env = dict(os.environ, ZEL_VIDEO="sdl", ZEL_AUDIO="none")
    child = subprocess.Popen([player, document], env=env, stderr=subprocess.DEVNULL)
    time.sleep(seconds)
    os.kill(child.pid, signal.SIGTERM)
    _, _, usage = os.wait4(child.pid, 0)
    cpu = usage.ru_utime + usage.ru_stime
    print(f"ZEL_VSYNC={env.get('ZEL_VSYNC', '1')}: {cpu:.3f} s of CPU in {seconds:.0f} s, "
          f"{100 * cpu / seconds:.1f} % of one core")
    return 0


if __name__ == "__main__":
    sys.exit(main())
