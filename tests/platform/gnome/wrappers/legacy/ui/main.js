// Stands in for GNOME Shell 43's imports.ui.main.
var standIn = 'main';
