#!/usr/bin/python3
"""A GTK 4 window with one text field, as a user's GNOME application.

  gtk_entry.py

Prints "ready" once shown. Each line read from standard input makes it print
the field's text on a line; it quits when its standard input closes.
"""
import sys

import gi

gi.require_version("Gtk", "4.0")
from gi.repository import Gio, GLib, Gtk  # noqa: E402


def main():
    application = Gtk.Application(application_id="com.norvell.Pastiva.GtkEntry",
                                  flags=Gio.ApplicationFlags.NON_UNIQUE)

    def activate(application):
        window = Gtk.ApplicationWindow(application=application, title="entry")
        entry = Gtk.Entry()
        window.set_child(entry)
        window.present()

        def answer(channel, condition):
            if not sys.stdin.readline():
                application.quit()
                return GLib.SOURCE_REMOVE
            print(entry.get_text(), flush=True)
            return GLib.SOURCE_CONTINUE

        GLib.io_add_watch(GLib.IOChannel.unix_new(sys.stdin.fileno()), GLib.PRIORITY_DEFAULT,
                          GLib.IOCondition.IN | GLib.IOCondition.HUP, answer)
        print("ready", flush=True)

    application.connect("activate", activate)
    application.hold()
    application.run([])


if __name__ == "__main__":
    main()
