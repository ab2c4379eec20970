// Stands in for GNOME Shell 43's imports.ui.popupMenu.
var standIn = 'popupMenu';
