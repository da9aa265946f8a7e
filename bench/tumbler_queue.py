"""Times the thumbnail service (tumbler) making the thumbnails of a folder.

Usage: python3 tumbler_queue.py FOLDER MIME-TYPE FLAVOR BATCH

Run on a session bus of its own (dbus-run-session), with HOME and the XDG
folders in a temporary folder. Starts the service first (D-Bus activation,
not timed), then queues the files of FOLDER BATCH URIs at a time, as a file
manager queues what it shows, each batch once the one before has finished:
tumbler 4.18 leaves some files of a request without a thumbnail when
requests overlap (seen with 3 requests of 100 GIFs: 253 thumbnails, and
Ready signals for some files twice). Prints one line:

    files N ready N errors N seconds S service_peak_kb K

where ready and errors count the distinct files the service reported,
seconds runs from the first Queue to the last Finished and service_peak_kb
is tumblerd's peak resident size (VmHWM).
"""

import os
import sys
import time
from urllib.parse import quote

from gi.repository import Gio, GLib

NAME = "org.freedesktop.thumbnails.Thumbnailer1"
PATH = "/org/freedesktop/thumbnails/Thumbnailer1"


def main():
    folder, mime, flavor, batch = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
    uris = ["file://" + quote(os.path.join(os.path.abspath(folder), name))
            for name in sorted(os.listdir(folder))]
    bus = Gio.bus_get_sync(Gio.BusType.SESSION)

    def call(name, path, interface, method, args, reply):
        return bus.call_sync(name, path, interface, method, args, GLib.VariantType(reply),
                             Gio.DBusCallFlags.NONE, 60000, None).unpack()

    # Activates the service and learns its unique name, to which the signals
    # are bound: it sends them to the caller only.
    call(NAME, PATH, NAME, "GetSchedulers", None, "(as)")
    owner = call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                 "GetNameOwner", GLib.Variant("(s)", (NAME,)), "(s)")[0]
    pid = call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
               "GetConnectionUnixProcessID", GLib.Variant("(s)", (owner,)), "(u)")[0]

    loop = GLib.MainLoop()
    ready, errors = set(), set()
    current = {"handle": None, "finished": False}

    def on_signal(_bus, _sender, _path, _interface, signal, params):
        values = params.unpack()
        if signal == "Ready":
            ready.update(values[1])
        elif signal == "Error":
            if not errors:
                print(f"first error: {values[1][0]}: {values[3]}", file=sys.stderr)
            errors.update(values[1])
        elif signal == "Finished" and values[0] == current["handle"]:
            current["finished"] = True
            loop.quit()

    bus.signal_subscribe(owner, NAME, None, PATH, None, Gio.DBusSignalFlags.NONE, on_signal)

    start = time.monotonic()
    for first in range(0, len(uris), batch):
        chunk = uris[first:first + batch]
        current["finished"] = False
        current["handle"] = call(
            NAME, PATH, NAME, "Queue",
            GLib.Variant("(asasssu)", (chunk, [mime] * len(chunk), flavor, "default", 0)), "(u)")[0]
        # The signals wait in the main context until the loop runs, so a
        # Finished that came before this point is still seen.
        guard = GLib.timeout_add_seconds(600, loop.quit)
        loop.run()
        if not current["finished"]:
            print("tumbler did not finish a batch in 10 minutes", file=sys.stderr)
            return 1
        GLib.source_remove(guard)
    seconds = time.monotonic() - start

    peak = 0
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                peak = int(line.split()[1])
    print(f"files {len(uris)} ready {len(ready)} errors {len(errors)} "
          f"seconds {seconds:.3f} service_peak_kb {peak}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
