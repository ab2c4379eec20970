// The wrapper for GNOME Shell 45 and later, whose extensions are ES modules
// with an Extension class: it hands the Shell's libraries to the logic
// module.
import Clutter from 'gi://Clutter';
import Gio from 'gi://Gio';
import GLib from 'gi://GLib';
import Meta from 'gi://Meta';
import Shell from 'gi://Shell';
import St from 'gi://St';

import {Extension} from 'resource:///org/gnome/shell/extensions/extension.js';
import * as Main from 'resource:///org/gnome/shell/ui/main.js';
import * as PanelMenu from 'resource:///org/gnome/shell/ui/panelMenu.js';
import * as PopupMenu from 'resource:///org/gnome/shell/ui/popupMenu.js';

import {PastivaShell} from './logic.js';

export default class PastivaExtension extends Extension {
    enable() {
        this._logic = new PastivaShell({
            Gio, GLib, Meta, Clutter, St, Shell, Main, PanelMenu, PopupMenu,
            global,
            settings: this.getSettings(),
            metadata: this.metadata,
            path: this.path,
        });
        this._logic.enable();
    }

    disable() {
        this._logic?.disable();
        this._logic = null;
    }
}
