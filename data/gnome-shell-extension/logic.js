// Pastiva's arm inside GNOME Shell. Under Wayland no other program may learn
// which window has the keyboard, type into another program's window, grab a
// key for the whole desktop or add to the top bar: this module does those
// four things for Pastiva and nothing else. What to do with them (which
// application a copy came from, which chord pastes, what a click means) is
// decided by Pastiva, which it talks to over the session bus.
//
// It serves only the Pastiva it was installed with: the owner of Pastiva's
// bus name whose process runs that program. While there is none it tells,
// types and shows nothing.
//
// Every Shell call lives here. The two wrappers (legacy/ for GNOME 43-44,
// modules/ for 45 and later) only hand this module the Shell's libraries.

const pastivaName = 'com.norvell.Pastiva';
const pastivaPath = '/com/norvell/Pastiva/GnomeShell';
const pastivaInterface = 'com.norvell.Pastiva.GnomeShell';
const ownPath = '/com/norvell/Pastiva/ShellExtension';
const accessDenied = 'com.norvell.Pastiva.Error.AccessDenied';
const hotkeyName = 'popup';
// How many focus changes Pastiva can look back on, to place a copy that
// reached it after a later change.
const focusHistoryLength = 16;

const ownInterface = `
<node>
  <interface name="com.norvell.Pastiva.ShellExtension">
    <method name="Hello">
      <arg name="version" type="s" direction="out"/>
    </method>
    <method name="FocusHistory">
      <arg name="changes" type="a(xssssu)" direction="out"/>
    </method>
    <method name="TypeKeys">
      <arg name="keycodes" type="au" direction="in"/>
    </method>
    <method name="HeldModifiers">
      <arg name="mask" type="u" direction="out"/>
    </method>
    <method name="SetHotkey">
      <arg name="accelerator" type="s" direction="in"/>
      <arg name="bound" type="b" direction="out"/>
    </method>
    <method name="SetPanelIcon">
      <arg name="visible" type="b" direction="in"/>
      <arg name="icon" type="s" direction="in"/>
      <arg name="faded" type="b" direction="in"/>
      <arg name="title" type="s" direction="in"/>
    </method>
    <method name="ShowPanelMenu">
      <arg name="entries" type="a(iisbbb)" direction="in"/>
    </method>
    <method name="ActivateWindowOf">
      <arg name="pid" type="u" direction="in"/>
      <arg name="found" type="b" direction="out"/>
    </method>
  </interface>
</node>`;

export class PastivaShell {
    // `shell` holds the Shell's libraries and this extension's own things:
    // Gio, GLib, Meta, Clutter, St, Shell, Main, PanelMenu, PopupMenu,
    // global, settings (the extension's GSettings), metadata, path.
    constructor(shell) {
        this._shell = shell;
        this._pastiva = null; // the unique bus name of the trusted Pastiva
        this._checking = null; // the check of a caller under way
        this._focusChanges = [];
    }

    enable() {
        const {Gio, Clutter} = this._shell;
        this._bus = Gio.DBus.session;
        this._keyboard = Clutter.get_default_backend().get_default_seat()
            .create_virtual_device(Clutter.InputDeviceType.KEYBOARD_DEVICE);
        this._object = Gio.DBusExportedObject.wrapJSObject(ownInterface, this._methods());
        this._object.export(this._bus, ownPath);
        this._focusSignal = this._shell.global.display.connect('notify::focus-window', () => this._focusChanged());
        this._focusChanged();
        this._watch = Gio.bus_watch_name_on_connection(this._bus, pastivaName, Gio.BusNameWatcherFlags.NONE,
            (connection, name, owner) => this._pastivaAppeared(owner), () => this._pastivaGone());
    }

    disable() {
        const {Gio} = this._shell;
        this._callPastiva('Goodbye', null, null);
        Gio.bus_unwatch_name(this._watch);
        this._pastivaGone();
        this._shell.global.display.disconnect(this._focusSignal);
        this._object.unexport();
        this._object = null;
        this._keyboard = null;
        this._focusChanges = [];
    }

    // Trust

    _pastivaAppeared(owner) {
        this._check(owner).then(trusted => {
            if (!trusted || this._pastiva)
                return;
            this._pastiva = owner;
            this._callPastiva('Hello', '(s)', [this._shell.metadata.version?.toString() ?? '']);
        });
    }

    _pastivaGone() {
        this._pastiva = null;
        this._checking = null;
        this._unbindHotkey();
        this._destroyPanelIcon();
    }

    // Whether `sender` owns Pastiva's name now and runs the program this
    // extension was installed with.
    _check(sender) {
        if (this._pastiva === sender)
            return Promise.resolve(true);
        if (this._checking?.sender === sender)
            return this._checking.promise;
        const promise = this._ownerOfPastivaName()
            .then(owner => owner === sender && this._runsOurProgram(sender))
            .then(trusted => {
                if (this._checking?.sender === sender)
                    this._checking = null;
                return trusted;
            });
        this._checking = {sender, promise};
        return promise;
    }

    _ownerOfPastivaName() {
        return this._busCall('GetNameOwner', pastivaName, '(s)').catch(() => null);
    }

    // A call to the bus itself, with one string argument and one answer.
    _busCall(method, argument, replyType) {
        const {Gio, GLib} = this._shell;
        return new Promise((resolve, reject) => {
            this._bus.call('org.freedesktop.DBus', '/org/freedesktop/DBus', 'org.freedesktop.DBus', method,
                new GLib.Variant('(s)', [argument]), new GLib.VariantType(replyType), Gio.DBusCallFlags.NONE, -1,
                null, (bus, result) => {
                    try {
                        resolve(bus.call_finish(result).deepUnpack()[0]);
                    } catch (e) {
                        reject(e);
                    }
                });
        });
    }

    _runsOurProgram(sender) {
        const {GLib} = this._shell;
        const expected = this._shell.metadata['pastiva-program'];
        if (!expected)
            return Promise.resolve(false);
        return this._busCall('GetConnectionUnixProcessID', sender, '(u)')
            .then(pid => resolvedPath(GLib, `/proc/${pid}/exe`) === resolvedPath(GLib, expected))
            .catch(() => false);
    }

    // The bus object's methods, each refused unless the trusted Pastiva
    // calls it.
    _methods() {
        const guarded = (handler, outSignature) => (params, invocation) => {
            const {GLib} = this._shell;
            this._check(invocation.get_sender()).then(trusted => {
                if (!trusted) {
                    invocation.return_dbus_error(accessDenied, 'Only Pastiva may call this');
                    return;
                }
                this._pastiva = invocation.get_sender();
                try {
                    const out = handler(...params);
                    invocation.return_value(outSignature ? new GLib.Variant(outSignature, out) : null);
                } catch (e) {
                    invocation.return_dbus_error('com.norvell.Pastiva.Error.Failed', String(e));
                }
            });
        };
        return {
            HelloAsync: guarded(() => [this._shell.metadata.version?.toString() ?? ''], '(s)'),
            FocusHistoryAsync: guarded(() => [this._focusChanges.map(change => [change.moment,
                change.applicationId, change.sandboxedId, change.wmClass, change.wmClassInstance, change.pid])],
            '(a(xssssu))'),
            TypeKeysAsync: guarded(keycodes => this._typeKeys(keycodes)),
            HeldModifiersAsync: guarded(() => [this._shell.global.get_pointer()[2]], '(u)'),
            SetHotkeyAsync: guarded(accelerator => [this._setHotkey(accelerator)], '(b)'),
            SetPanelIconAsync: guarded((visible, icon, faded, title) => this._setPanelIcon(visible, icon, faded, title)),
            ShowPanelMenuAsync: guarded(entries => this._showPanelMenu(entries)),
            ActivateWindowOfAsync: guarded(pid => [this._activateWindowOf(pid)], '(b)'),
        };
    }

    _callPastiva(method, signature, values) {
        const {Gio, GLib} = this._shell;
        if (!this._pastiva)
            return;
        this._bus.call(this._pastiva, pastivaPath, pastivaInterface, method,
            signature ? new GLib.Variant(signature, values) : null, null, Gio.DBusCallFlags.NONE, -1, null,
            (bus, result) => {
                try {
                    bus.call_finish(result);
                } catch (e) {
                    // Pastiva not answering yet, or going: it asks again.
                }
            });
    }

    // The front window

    _focusChanged() {
        const {GLib} = this._shell;
        const window = this._shell.global.display.focus_window;
        const change = {
            moment: GLib.get_monotonic_time(),
            applicationId: window?.get_gtk_application_id() ?? '',
            sandboxedId: window?.get_sandboxed_app_id() ?? '',
            wmClass: window?.get_wm_class() ?? '',
            wmClassInstance: window?.get_wm_class_instance() ?? '',
            pid: Math.max(window?.get_pid() ?? 0, 0),
        };
        this._focusChanges.push(change);
        if (this._focusChanges.length > focusHistoryLength)
            this._focusChanges.shift();
        this._callPastiva('FocusChanged', '(xssssu)', [change.moment, change.applicationId, change.sandboxedId,
            change.wmClass, change.wmClassInstance, change.pid]);
    }

    // Gives the keyboard to the newest window of process `pid` (Pastiva's
    // popup): the Shell may not hand it over on the window's own request.
    _activateWindowOf(pid) {
        const {Meta} = this._shell;
        const display = this._shell.global.display;
        const windows = display.get_tab_list(Meta.TabList.NORMAL_ALL, null)
            .concat(this._shell.global.get_window_actors().map(actor => actor.meta_window))
            .filter(window => window.get_pid() === pid && !window.minimized);
        if (windows.length === 0)
            return false;
        windows.sort((a, b) => b.get_user_time() - a.get_user_time());
        windows[0].activate(this._shell.global.get_current_time());
        return true;
    }

    // Typing

    // Presses the keys in order, then lets them go in reverse: modifiers
    // first, so the focused window sees the chord.
    _typeKeys(keycodes) {
        const {Clutter, GLib} = this._shell;
        let time = GLib.get_monotonic_time();
        for (const code of keycodes)
            this._keyboard.notify_key(time++, code, Clutter.KeyState.PRESSED);
        for (const code of [...keycodes].reverse())
            this._keyboard.notify_key(time++, code, Clutter.KeyState.RELEASED);
    }

    // The hotkey

    _setHotkey(accelerator) {
        const {Meta, Shell} = this._shell;
        this._unbindHotkey();
        this._shell.settings.set_strv(hotkeyName, accelerator ? [accelerator] : []);
        if (!accelerator)
            return true;
        const action = this._shell.Main.wm.addKeybinding(hotkeyName, this._shell.settings, Meta.KeyBindingFlags.NONE,
            Shell.ActionMode.NORMAL | Shell.ActionMode.OVERVIEW, () => this._callPastiva('HotkeyPressed', null, null));
        this._hotkeyBound = action !== Meta.KeyBindingAction.NONE;
        return this._hotkeyBound;
    }

    _unbindHotkey() {
        if (!this._hotkeyBound)
            return;
        this._shell.Main.wm.removeKeybinding(hotkeyName);
        this._hotkeyBound = false;
    }

    // The panel icon

    _setPanelIcon(visible, icon, faded, title) {
        if (!visible) {
            this._destroyPanelIcon();
            return;
        }
        if (!this._panelButton)
            this._createPanelIcon();
        this._iconName = icon;
        this._drawIcon();
        this._icon.opacity = faded ? 102 : 255;
        this._title.text = title;
        this._title.visible = title !== '';
    }

    _createPanelIcon() {
        const {St, Clutter, PanelMenu, PopupMenu, Main} = this._shell;
        this._panelButton = new PanelMenu.Button(0.0, 'Pastiva', true);
        const box = new St.BoxLayout({style_class: 'panel-status-menu-box'});
        this._icon = new St.Icon({style_class: 'system-status-icon'});
        this._title = new St.Label({y_align: Clutter.ActorAlign.CENTER, visible: false});
        box.add_child(this._icon);
        box.add_child(this._title);
        this._panelButton.add_child(box);
        this._icon.connect('style-changed', () => this._drawIcon());
        this._panelButton.connect('button-press-event', (actor, event) => {
            this._clicked(event.get_button(), event.get_state());
            return Clutter.EVENT_STOP;
        });
        this._menu = new PopupMenu.PopupMenu(this._panelButton, 0.5, St.Side.TOP);
        this._menu.actor.hide();
        Main.uiGroup.add_child(this._menu.actor);
        this._menuManager = new PopupMenu.PopupMenuManager(this._panelButton);
        this._menuManager.addMenu(this._menu);
        Main.panel.addToStatusArea(this._shell.metadata.uuid, this._panelButton);
    }

    _destroyPanelIcon() {
        if (!this._panelButton)
            return;
        this._menu.destroy();
        this._panelButton.destroy();
        this._panelButton = this._menu = this._menuManager = this._icon = this._title = null;
    }

    _clicked(button, modifiers) {
        const [x, y] = this._panelButton.get_transformed_position();
        const [width, height] = this._panelButton.get_transformed_size();
        this._callPastiva('PanelIconClicked', '(uuiiii)',
            [button, modifiers, Math.round(x), Math.round(y), Math.round(width), Math.round(height)]);
    }

    // The image is one of Pastiva's own line drawings, drawn in the panel's
    // text colour (the drawings use "currentColor").
    _drawIcon() {
        const {Gio, GLib} = this._shell;
        if (!this._icon || !this._iconName || !/^[a-z]+$/.test(this._iconName))
            return;
        const file = Gio.File.new_for_path(`${this._shell.path}/icons/${this._iconName}.svg`);
        let svg;
        try {
            svg = new TextDecoder().decode(file.load_contents(null)[1]);
        } catch (e) {
            return;
        }
        const color = this._icon.get_stage() ? this._icon.get_theme_node().get_foreground_color() : null;
        const css = color ? `rgb(${color.red},${color.green},${color.blue})` : '#ffffff';
        this._icon.gicon = Gio.BytesIcon.new(new GLib.Bytes(new TextEncoder().encode(
            svg.replaceAll('currentColor', css))));
    }

    // Entries: (id, parent id or -1, text, enabled, checkable, checked); an
    // entry with no text is a separator, one that others name as parent a
    // submenu. Choosing one tells Pastiva its id.
    _showPanelMenu(entries) {
        const {PopupMenu} = this._shell;
        if (!this._menu)
            return;
        this._menu.removeAll();
        const parents = new Set(entries.map(([, parent]) => parent));
        const menus = new Map([[-1, this._menu]]);
        for (const [id, parent, text, enabled, checkable, checked] of entries) {
            const menu = menus.get(parent) ?? this._menu;
            let item;
            if (text === '') {
                item = new PopupMenu.PopupSeparatorMenuItem();
            } else if (parents.has(id)) {
                item = new PopupMenu.PopupSubMenuMenuItem(text);
                menus.set(id, item.menu);
            } else {
                item = new PopupMenu.PopupMenuItem(text);
                item.connect('activate', () => this._callPastiva('PanelMenuActivated', '(i)', [id]));
            }
            if (checkable)
                item.setOrnament(checked ? PopupMenu.Ornament.CHECK : PopupMenu.Ornament.NONE);
            item.setSensitive(enabled);
            menu.addMenuItem(item);
        }
        this._menu.open();
    }
}

// `path` with every symbolic link of its last part followed.
function resolvedPath(GLib, path) {
    let current = path;
    for (let hops = 0; hops < 16; hops++) {
        let target;
        try {
            target = GLib.file_read_link(current);
        } catch (e) {
            return GLib.canonicalize_filename(current, null);
        }
        current = GLib.canonicalize_filename(target, GLib.path_get_dirname(current));
    }
    return null;
}
