// Stands in for GNOME Shell 45's resource:///org/gnome/shell/ui/popupMenu.js.
export const standIn = 'popupMenu';
