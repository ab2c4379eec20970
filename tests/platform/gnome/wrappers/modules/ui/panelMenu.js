// Stands in for GNOME Shell 45's resource:///org/gnome/shell/ui/panelMenu.js.
export const standIn = 'panelMenu';
