// Stands in for GNOME Shell 43's imports.misc.extensionUtils.
var getSettings = () => ({standIn: 'settings', uuid: 'pastiva@norvell.com'});
