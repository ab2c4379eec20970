// Stands in for GNOME Shell 45's resource:///org/gnome/shell/ui/main.js.
export const standIn = 'main';
