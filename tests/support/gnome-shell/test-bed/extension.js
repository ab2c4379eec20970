// For Pastiva's tests under a private headless Shell only; never installed.
//
// GNOME 43 starts in the overview, where a new Wayland window gets no
// keyboard focus (and so cannot set the clipboard): the overview is left as
// soon as start-up is done. Tests press keys through a virtual keyboard of
// the compositor, as a user would, and read the Shell's state with Eval
// (org.gnome.Shell.Eval is off in released Shells).
'use strict';

const { Clutter, Gio, GLib } = imports.gi;
const Main = imports.ui.main;

const busName = 'com.norvell.Pastiva.TestBed';
const objectPath = '/com/norvell/Pastiva/TestBed';
const interfaceXml = `
<node>
  <interface name="com.norvell.Pastiva.TestBed">
    <method name="Ready"><arg type="b" direction="out"/></method>
    <method name="PressChord"><arg name="keys" type="as" direction="in"/></method>
    <method name="TypeText"><arg name="text" type="s" direction="in"/></method>
    <method name="Eval">
      <arg name="code" type="s" direction="in"/>
      <arg name="ok" type="b" direction="out"/>
      <arg name="result" type="s" direction="out"/>
    </method>
  </interface>
</node>`;

// Between two key events, so that a client sees a modifier down before the
// key it modifies arrives, as with a person's fingers.
const keyGapMs = 15;

class TestBed {
    enable() {
        const seat = Clutter.get_default_backend().get_default_seat();
        this._keyboard = seat.create_virtual_device(Clutter.InputDeviceType.KEYBOARD_DEVICE);
        this._leaveOverview();
        this._object = Gio.DBusExportedObject.wrapJSObject(interfaceXml, this);
        this._object.export(Gio.DBus.session, objectPath);
        this._name = Gio.bus_own_name_on_connection(Gio.DBus.session, busName, Gio.BusNameOwnerFlags.NONE, null, null);
    }

    disable() {
        Gio.bus_unown_name(this._name);
        this._object.unexport();
        if (this._startup)
            Main.layoutManager.disconnect(this._startup);
        this._keyboard = null;
    }

    _leaveOverview() {
        if (!Main.layoutManager._startingUp) {
            Main.overview.hide();
            return;
        }
        this._startup = Main.layoutManager.connect('startup-complete', () => {
            Main.layoutManager.disconnect(this._startup);
            this._startup = 0;
            Main.overview.hide();
        });
    }

    Ready() {
        return !Main.layoutManager._startingUp && !Main.overview.visible && !Main.overview.animationInProgress;
    }

    // Presses the keys in order, then lets them go in reverse: ['Super_L',
    // 'Shift_L', 'c'] is Super+Shift+C. Answers once the last is released.
    PressChordAsync([keys], invocation) {
        const keyvals = [];
        for (const name of keys) {
            const keyval = Clutter[`KEY_${name}`];
            if (keyval === undefined) {
                invocation.return_dbus_error('com.norvell.Pastiva.TestBed.UnknownKey', name);
                return;
            }
            keyvals.push(keyval);
        }
        const events = keyvals.map(k => [k, Clutter.KeyState.PRESSED]);
        for (const k of [...keyvals].reverse())
            events.push([k, Clutter.KeyState.RELEASED]);
        this._send(events, invocation);
    }

    // Types each character as its own key (with Shift where the layout needs it).
    TypeTextAsync([text], invocation) {
        const events = [];
        for (const character of text) {
            const keyval = Clutter.unicode_to_keysym(character.codePointAt(0));
            events.push([keyval, Clutter.KeyState.PRESSED], [keyval, Clutter.KeyState.RELEASED]);
        }
        this._send(events, invocation);
    }

    _send(events, invocation) {
        const next = () => {
            const event = events.shift();
            if (!event || !this._keyboard) {
                invocation.return_value(null);
                return GLib.SOURCE_REMOVE;
            }
            this._keyboard.notify_keyval(GLib.get_monotonic_time(), event[0], event[1]);
            return GLib.SOURCE_CONTINUE;
        };
        GLib.timeout_add(GLib.PRIORITY_DEFAULT, keyGapMs, next);
    }

    // Runs `code` in the Shell and answers its value as a string (JSON when
    // it is an object), or the error.
    Eval(code) {
        try {
            // eslint-disable-next-line no-eval
            const value = eval(code);
            const text = value !== null && typeof value === 'object' ? JSON.stringify(value) : String(value);
            return [true, text];
        } catch (e) {
            return [false, String(e)];
        }
    }
}

function init() {
    return new TestBed();
}
