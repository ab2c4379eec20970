// Stands in for GNOME Shell 43's imports.ui.panelMenu.
var standIn = 'panelMenu';
