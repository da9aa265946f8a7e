"""Times the thumbnail service (tumbler) making the thumbnails of a folder.

Usage: python3 tumbler_queue.py FOLDER MIME-TYPE FLAVOR BATCH

Run on a session bus of its own (dbus-run-session), with HOME and the XDG
folders in a temporary folder. Starts the service first (D-Bus activation,
not timed), then queues every file of FOLDER, BATCH URIs to a Queue call as
a file manager queues what it shows, and waits until the service has
finished every request. Prints one line:

    files N ready N errors N seconds S service_peak_kb K

where seconds runs from the first Queue to the last Finished and
service_peak_kb is tumblerd's peak resident size (VmHWM).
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
    pending = set()
    finished = set()
    counts = {"ready": 0, "errors": 0}

    def on_signal(_bus, _sender, _path, _interface, signal, params):
        if signal == "Ready":
            counts["ready"] += len(params.unpack()[1])
        elif signal == "Error":
            _handle, failed, _code, message = params.unpack()
            counts["errors"] += len(failed)
            if counts["errors"] == len(failed):
                print(f"first error: {failed[0]}: {message}", file=sys.stderr)
        elif signal == "Finished":
            finished.add(params.unpack()[0])
            if pending and pending <= finished:
                loop.quit()

    bus.signal_subscribe(owner, NAME, None, PATH, None, Gio.DBusSignalFlags.NONE, on_signal)

    start = time.monotonic()
    for first in range(0, len(uris), batch):
        chunk = uris[first:first + batch]
        handle = call(NAME, PATH, NAME, "Queue",
                      GLib.Variant("(asasssu)", (chunk, [mime] * len(chunk), flavor, "default", 0)),
                      "(u)")[0]
        pending.add(handle)
    if not pending <= finished:
        GLib.timeout_add_seconds(1800, loop.quit)
        loop.run()
    seconds = time.monotonic() - start

    peak = 0
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                peak = int(line.split()[1])
    print(f"files {len(uris)} ready {counts['ready']} errors {counts['errors']} "
          f"seconds {seconds:.3f} service_peak_kb {peak}")
    return 0 if pending <= finished else 1


if __name__ == "__main__":
    sys.exit(main())
