#!/usr/bin/python3
"""A GTK 4 program that copies, as a user copying in a GNOME application.

  gtk_copy.py [--quit | --stay] [--burst N --interval-ms MS] MIME TEXT|@FILE [MIME TEXT|@FILE]...

Shows a small window, prints "focused" once it has the keyboard focus, and at
the first key pressed in it (Ctrl+C, say) copies every MIME type with its bytes
in one offer and prints "copied". GNOME takes a copy only from the focused
client and with the serial of an input event newer than the current copy's:
GTK passes its last key press's, so a copy with none would be refused after
any other program copied. --quit quits right after the copy, as
a user closing the application; otherwise it stays, serving the copy, until
its standard input closes (with --stay: until it is ended). --burst copies N
times, MS apart, the first type's text followed by the copy's number (0, 1, ...), printing "copied N"
and "copy N NANOSECONDS" (the monotonic clock, as bench/capture.sh reads it)
each time.

GTK 4 lists a type whose name has no "/" (x-kde-passwordManagerHint) but
cannot serve its bytes: a reader of that type gets nothing.
"""
import argparse
import sys
import time

import gi

gi.require_version("Gtk", "4.0")
gi.require_version("Gdk", "4.0")
from gi.repository import Gdk, Gio, GLib, Gtk  # noqa: E402


def parse_types(arguments):
    if len(arguments) % 2:
        sys.exit("every MIME type needs its value")
    types = []
    for mime, value in zip(arguments[::2], arguments[1::2]):
        if value.startswith("@"):
            with open(value[1:], "rb") as file:
                data = file.read()
        else:
            data = value.encode()
        types.append((mime, data))
    return types


def provider(types):
    return Gdk.ContentProvider.new_union(
        [Gdk.ContentProvider.new_for_bytes(mime, GLib.Bytes.new(data)) for mime, data in types])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--quit", action="store_true")
    parser.add_argument("--stay", action="store_true")
    parser.add_argument("--burst", type=int, default=0)
    parser.add_argument("--interval-ms", type=int, default=20)
    parser.add_argument("types", nargs="+")
    options = parser.parse_args()
    types = parse_types(options.types)

    # Not unique: two copying programs at once are two applications.
    application = Gtk.Application(application_id="com.norvell.Pastiva.GtkCopy",
                                  flags=Gio.ApplicationFlags.NON_UNIQUE)
    state = {"copied": False, "count": 0}

    def clipboard():
        return Gdk.Display.get_default().get_clipboard()

    def say(text):
        print(text, flush=True)

    def copy_burst():
        number = state["count"]
        mime, data = types[0]
        clipboard().set_content(provider([(mime, data + str(number).encode())]))
        say(f"copied {number}")
        say(f"copy {number} {time.monotonic_ns()}")
        state["count"] += 1
        if state["count"] < options.burst:
            return GLib.SOURCE_CONTINUE
        finish()
        return GLib.SOURCE_REMOVE

    def finish():
        if options.quit:
            # Let the compositor hear of the copy before the program goes.
            GLib.timeout_add(200, application.quit)

    def focused(window, _parameter):
        if window.is_active() and not state.get("focused"):
            state["focused"] = True
            say("focused")

    def copy_once(*_arguments):
        if state["copied"]:
            return False
        state["copied"] = True
        if options.burst:
            if copy_burst() == GLib.SOURCE_CONTINUE:
                GLib.timeout_add(options.interval_ms, copy_burst)
            return True
        clipboard().set_content(provider(types))
        say("copied")
        finish()
        return True

    def stop_on_end_of_input(_channel, _condition):
        application.quit()
        return GLib.SOURCE_REMOVE

    def activate(app):
        window = Gtk.ApplicationWindow(application=app, title="gtk-copy")
        window.set_default_size(200, 80)
        window.connect("notify::is-active", focused)
        keys = Gtk.EventControllerKey()
        keys.connect("key-pressed", copy_once)
        window.add_controller(keys)
        window.present()
        if not options.quit and not options.stay:
            GLib.io_add_watch(GLib.IOChannel.unix_new(sys.stdin.fileno()), GLib.PRIORITY_DEFAULT,
                              GLib.IOCondition.HUP | GLib.IOCondition.IN, stop_on_end_of_input)

    application.connect("activate", activate)
    return application.run([sys.argv[0]])


if __name__ == "__main__":
    sys.exit(main())
