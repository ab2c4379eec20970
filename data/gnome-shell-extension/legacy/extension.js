// The wrapper for GNOME Shell 43 and 44, whose extensions are scripts with
// imports.* and init(): it hands the Shell's libraries to the logic module,
// which is an ES module, loaded once when first enabled.
'use strict';

const {Clutter, Gio, GLib, Meta, Shell, St} = imports.gi;
const ExtensionUtils = imports.misc.extensionUtils;
const Main = imports.ui.main;
const PanelMenu = imports.ui.panelMenu;
const PopupMenu = imports.ui.popupMenu;

class Extension {
    constructor(extension) {
        this._extension = extension;
        this._enabled = false;
        this._logic = null;
        this._module = import(`file://${extension.path}/logic.js`);
    }

    enable() {
        this._enabled = true;
        this._module.then(module => {
            if (!this._enabled || this._logic)
                return;
            this._logic = new module.PastivaShell({
                Gio, GLib, Meta, Clutter, St, Shell, Main, PanelMenu, PopupMenu,
                global,
                settings: ExtensionUtils.getSettings(),
                metadata: this._extension.metadata,
                path: this._extension.path,
            });
            this._logic.enable();
        }).catch(e => logError(e, 'Pastiva: cannot load the extension'));
    }

    disable() {
        this._enabled = false;
        this._logic?.disable();
        this._logic = null;
    }
}

// GNOME 43 and 44 hand init() the extension's record (metadata, path).
function init(extension) {
    return new Extension(extension);
}
