#!/usr/bin/python3
"""The desktops' own machinery asked for thumbnails of snapshots, and the file
type they see, for tools/desktop_tests.sh; Debian's python3-gi only.

    desktop_check.py tumbler REFERENCES SNAPSHOT... --bad FILE...
    desktop_check.py gnome REFERENCES SNAPSHOT... --bad FILE...
    desktop_check.py mime EXPECTED_TYPE FILE...

REFERENCES is a folder with NAME-SIZE.ppm, the reference thumbnail of each
snapshot (NAME its file name up to the first dot) at 128 and 256, made by
thumbnail_reference from the converter's GIF. A snapshot passes when its
thumbnail is in the cache under ~/.cache/thumbnails/FLAVOUR/<MD5 of its
URI>.png, names its URI, and has the reference's size and pixels. A --bad
file passes when the service reports the failure and no thumbnail is
cached. HOME and the XDG variables are the caller's to set. Each check
prints a line; the status is the number of failed checks (at most 100).
"""
import hashlib
import os
import sys

import gi

gi.require_version("GdkPixbuf", "2.0")
gi.require_version("Gio", "2.0")
from gi.repository import GdkPixbuf, Gio, GLib  # noqa: E402

FLAVOURS = (("normal", 128), ("large", 256))
failures = 0


def report(ok, what):
    global failures
    print(("ok      " if ok else "FAILED  ") + what, flush=True)
    if not ok:
        failures += 1


def uri_of(path):
    return Gio.File.new_for_path(os.path.abspath(path)).get_uri()


def cache_path(uri, flavour):
    cache = os.environ.get("XDG_CACHE_HOME") or os.path.join(os.environ["HOME"], ".cache")
    name = hashlib.md5(uri.encode()).hexdigest() + ".png"
    return os.path.join(cache, "thumbnails", flavour, name)


def content_type(path):
    info = Gio.File.new_for_path(path).query_info("standard::content-type", Gio.FileQueryInfoFlags.NONE, None)
    return info.get_content_type()


def read_ppm(path):
    """(width, height, bytes of RGB) of a binary PPM with maxval 255."""
    with open(path, "rb") as f:
        data = f.read()
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos)
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    if fields[0] != b"P6" or fields[3] != b"255":
        raise ValueError(path + ": not a binary PPM of 8-bit samples")
    width, height = int(fields[1]), int(fields[2])
    pixels = data[pos + 1:pos + 1 + width * height * 3]
    return width, height, pixels


def rgb_of(pixbuf):
    """(width, height, bytes of RGB, all opaque) of a pixbuf of 8-bit samples."""
    width, height = pixbuf.get_width(), pixbuf.get_height()
    channels, stride = pixbuf.get_n_channels(), pixbuf.get_rowstride()
    data = pixbuf.get_pixels()
    rgb, opaque = bytearray(), True
    for y in range(height):
        row = data[y * stride:y * stride + width * channels]
        if channels == 3:
            rgb += row
        else:
            for x in range(width):
                rgb += row[x * 4:x * 4 + 3]
                opaque = opaque and row[x * 4 + 3] == 255
    return width, height, bytes(rgb), opaque


def compare(what, pixbuf, reference):
    """Reports whether the pixbuf is the reference thumbnail, pixel for pixel."""
    width, height, rgb, opaque = rgb_of(pixbuf)
    ref_width, ref_height, ref_rgb = read_ppm(reference)
    if (width, height) != (ref_width, ref_height):
        report(False, f"{what}: {width} x {height}, the reference is {ref_width} x {ref_height}")
        return
    differing = sum(1 for i in range(0, len(rgb), 3) if rgb[i:i + 3] != ref_rgb[i:i + 3])
    report(differing == 0 and opaque,
           f"{what}: {width} x {height}, "
           + (f"{differing} of {width * height} pixels differ from the reference" if differing
              else "every pixel the reference's") + ("" if opaque else ", not opaque"))


def check_cached(service, path, flavour, size, references):
    uri = uri_of(path)
    cached = cache_path(uri, flavour)
    what = f"{service} {flavour} ({size}) {os.path.basename(path)} -> thumbnails/{flavour}/{os.path.basename(cached)}"
    if not os.path.exists(cached):
        report(False, f"{what}: no thumbnail in the cache")
        return
    pixbuf = GdkPixbuf.Pixbuf.new_from_file(cached)
    named = pixbuf.get_option("tEXt::Thumb::URI")
    if named != uri:
        report(False, f"{what}: the thumbnail names {named!r}, not {uri!r}")
        return
    longer = max(pixbuf.get_width(), pixbuf.get_height())
    if longer != size:
        report(False, f"{what}: its longer edge is {longer}, not {size}")
        return
    name = os.path.basename(path).split(".")[0]
    compare(what, pixbuf, os.path.join(references, f"{name}-{size}.ppm"))


def check_not_cached(service, path, flavour):
    cached = cache_path(uri_of(path), flavour)
    report(not os.path.exists(cached),
           f"{service} {flavour} {os.path.basename(path)}: no thumbnail in the cache")


def tumbler(references, samples, bad):
    """Asks tumbler over D-Bus, as Thunar does, and waits for its signals on
    the same connection: it sends them to the caller only."""
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    name, path = "org.freedesktop.thumbnails.Thumbnailer1", "/org/freedesktop/thumbnails/Thumbnailer1"
    loop = GLib.MainLoop()
    state = {"handle": None, "ready": set(), "errors": {}, "finished": set()}

    def on_signal(_connection, _sender, _path, _interface, signal, parameters):
        values = parameters.unpack()
        if signal == "Ready":
            state["ready"].update((values[0], uri) for uri in values[1])
        elif signal == "Error":
            for uri in values[1]:
                state["errors"][(values[0], uri)] = f"code {values[2]}: {values[3].strip()}"
        elif signal == "Finished":
            state["finished"].add(values[0])
            if values[0] == state["handle"]:
                loop.quit()

    bus.signal_subscribe(None, name, None, path, None, Gio.DBusSignalFlags.NONE, on_signal)
    files = samples + bad
    uris = [uri_of(f) for f in files]
    types = [content_type(f) for f in files]
    for f, t in zip(files, types):
        print(f"        {os.path.basename(f)} is {t} to GIO, as to the file manager")
    for flavour, size in FLAVOURS:
        state["handle"] = None
        reply = bus.call_sync(name, path, name, "Queue",
                              GLib.Variant("(asasssu)", (uris, types, flavour, "foreground", 0)),
                              GLib.VariantType("(u)"), Gio.DBusCallFlags.NONE, 60000, None)
        handle = reply.unpack()[0]
        state["handle"] = handle
        timeout = GLib.timeout_add_seconds(60, loop.quit)
        if handle not in state["finished"]:
            loop.run()
        GLib.source_remove(timeout)
        report(handle in state["finished"],
               f"tumbler {flavour}: Queue({len(uris)} files) answered with handle {handle}, Finished came")
        for f, uri in zip(samples, uris):
            report((handle, uri) in state["ready"] and (handle, uri) not in state["errors"],
                   f"tumbler {flavour} {os.path.basename(f)}: Ready"
                   + (f" (Error {state['errors'][(handle, uri)]})" if (handle, uri) in state["errors"] else ""))
            check_cached("tumbler", f, flavour, size, references)
        for f, uri in zip(bad, uris[len(samples):]):
            error = state["errors"].get((handle, uri))
            report(error is not None and (handle, uri) not in state["ready"],
                   f"tumbler {flavour} {os.path.basename(f)}: Error signal ({error})")
            check_not_cached("tumbler", f, flavour)


def gnome(references, samples, bad):
    """GNOME's thumbnail factory, as GNOME Files uses it: the thumbnailer run
    inside bubblewrap, the result saved into the cache."""
    gi.require_version("GnomeDesktop", "3.0")
    from gi.repository import GnomeDesktop

    sizes = {"normal": GnomeDesktop.DesktopThumbnailSize.NORMAL, "large": GnomeDesktop.DesktopThumbnailSize.LARGE}
    for flavour, size in FLAVOURS:
        factory = GnomeDesktop.DesktopThumbnailFactory.new(sizes[flavour])
        for f in samples + bad:
            uri, mime = uri_of(f), content_type(f)
            mtime = int(os.stat(f).st_mtime)
            what = f"GNOME {flavour} ({size}) {os.path.basename(f)} ({mime})"
            if f in bad and factory.has_valid_failed_thumbnail(uri, mtime):
                # Remembered from the other size: GNOME does not try again
                # until ~/.cache/thumbnails/fail/ is cleared.
                report(not factory.can_thumbnail(uri, mime, mtime),
                       f"{what}: its failure remembered under thumbnails/fail/, not tried again")
                check_not_cached("GNOME", f, flavour)
                continue
            if not factory.can_thumbnail(uri, mime, mtime):
                report(False, f"{what}: the factory knows no thumbnailer for it")
                continue
            try:
                pixbuf = factory.generate_thumbnail(uri, mime)
                error = None if pixbuf else "no picture"
            except GLib.Error as e:
                pixbuf, error = None, e.message
            if f in bad:
                report(pixbuf is None, f"{what}: refused in the sandbox ({error})")
                if pixbuf is None:
                    # As GNOME Files does with a failure.
                    factory.create_failed_thumbnail(uri, mtime)
                    report(factory.has_valid_failed_thumbnail(uri, mtime),
                           f"{what}: its failure recorded under thumbnails/fail/gnome-thumbnail-factory/")
                check_not_cached("GNOME", f, flavour)
                continue
            if pixbuf is None:
                report(False, f"{what}: the thumbnailer in bubblewrap made no thumbnail ({error})")
                continue
            name = os.path.basename(f).split(".")[0]
            compare(f"{what}: made in bubblewrap", pixbuf, os.path.join(references, f"{name}-{size}.ppm"))
            factory.save_thumbnail(pixbuf, uri, mtime)
            check_cached("GNOME", f, flavour, size, references)


def mime(expected, files):
    for f in files:
        found = content_type(f)
        report(found == expected, f"type of {os.path.basename(f)}: {found}, expected {expected}")


def main(argv):
    command, args = argv[1], argv[2:]
    if command == "mime":
        mime(args[0], args[1:])
    else:
        bad = args[args.index("--bad") + 1:] if "--bad" in args else []
        plain = args[:args.index("--bad")] if "--bad" in args else args
        {"tumbler": tumbler, "gnome": gnome}[command](plain[0], plain[1:], bad)
    return min(failures, 100)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
