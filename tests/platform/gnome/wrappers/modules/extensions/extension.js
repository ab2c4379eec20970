// Stands in for GNOME Shell 45's resource:///org/gnome/shell/extensions/extension.js.
export class Extension {
    constructor(metadata) {
        this.metadata = metadata;
        this.path = metadata.path;
    }

    getSettings() {
        return {standIn: 'settings', uuid: this.metadata.uuid};
    }
}
