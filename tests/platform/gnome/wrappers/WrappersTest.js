// Both wrappers of the GNOME Shell extension, GNOME 45's (an ES module,
// loaded here against stand-ins of the Shell's modules, since only GNOME 43
// runs on this machine) and GNOME 43's (a script), must hand the logic
// module the same things and pass enable() and disable() on.
//
//   gjs -m WrappersTest.js STAND_INS.gresource MODULES_WRAPPER LEGACY_WRAPPER
import Gio from 'gi://Gio';
import GLib from 'gi://GLib';

const [resources, modulesWrapper, legacyWrapper] = ARGV;
const here = GLib.path_get_dirname(GLib.filename_from_uri(import.meta.url)[0]);
let passed = 0;
let failed = 0;

function check(condition, what) {
    if (condition) {
        passed++;
    } else {
        failed++;
        printerr(`FAILED: ${what}`);
    }
}

// An extension folder with the wrapper under test and the recording logic.
function folderWith(wrapper) {
    const folder = GLib.dir_make_tmp('pastiva-wrapper-XXXXXX');
    for (const [from, to] of [[wrapper, 'extension.js'], [`${here}/logic.js`, 'logic.js']]) {
        Gio.File.new_for_path(from).copy(Gio.File.new_for_path(`${folder}/${to}`), Gio.FileCopyFlags.NONE, null,
            null);
    }
    return folder;
}

function metadataFor(folder) {
    return {uuid: 'pastiva@norvell.com', 'pastiva-program': '/usr/bin/pastiva', path: folder};
}

async function runModules() {
    Gio.Resource.load(resources)._register();
    const folder = folderWith(modulesWrapper);
    const {default: PastivaExtension} = await import(`file://${folder}/extension.js`);
    const extension = new PastivaExtension(metadataFor(folder));
    extension.enable();
    extension.disable();
    extension.enable();
    return folder;
}

async function runLegacy() {
    const folder = folderWith(legacyWrapper);
    imports.searchPath.unshift(`${here}/legacy`);
    imports.searchPath.unshift(folder);
    const metadata = metadataFor(folder);
    const extension = imports.extension.init({metadata, path: folder});
    extension.enable();
    // The legacy wrapper loads the logic module asynchronously.
    await new Promise(resolve => GLib.timeout_add(GLib.PRIORITY_DEFAULT, 200, () => resolve() && false));
    extension.disable();
    extension.enable();
    await new Promise(resolve => GLib.timeout_add(GLib.PRIORITY_DEFAULT, 200, () => resolve() && false));
    return folder;
}

function describe(shell) {
    const keys = Object.keys(shell).sort();
    const standIns = ['Main', 'PanelMenu', 'PopupMenu'].map(name => shell[name]?.standIn);
    const libraries = ['Gio', 'GLib', 'Meta', 'Clutter', 'St', 'Shell'].map(name => typeof shell[name]);
    return {keys, standIns, libraries, settings: shell.settings?.standIn, uuid: shell.metadata?.uuid};
}

function checkRun(name, folder, records) {
    check(records.length === 2, `${name}: a logic object made at each enable, got ${records.length}`);
    check(JSON.stringify(records[0]?.calls) === '["enable","disable"]', `${name}: enabled, then disabled`);
    check(JSON.stringify(records[1]?.calls) === '["enable"]', `${name}: enabled again`);
    const shell = records[0]?.shell ?? {};
    check(shell.path === folder, `${name}: the extension's folder`);
    check(shell.metadata?.['pastiva-program'] === '/usr/bin/pastiva', `${name}: the metadata`);
    check(shell.global !== undefined, `${name}: the Shell's global`);
    return describe(shell);
}

globalThis.global = {standIn: 'global'};
const loop = new GLib.MainLoop(null, false);
(async () => {
    globalThis.recorded = [];
    const modulesFolder = await runModules();
    const modules = checkRun('GNOME 45', modulesFolder, globalThis.recorded);
    globalThis.recorded = [];
    const legacyFolder = await runLegacy();
    const legacy = checkRun('GNOME 43', legacyFolder, globalThis.recorded);
    const expectedKeys = ['Clutter', 'GLib', 'Gio', 'Main', 'Meta', 'PanelMenu', 'PopupMenu', 'Shell', 'St', 'global',
        'metadata', 'path', 'settings'].sort();
    check(JSON.stringify(modules.keys) === JSON.stringify(expectedKeys), `GNOME 45 hands ${modules.keys}`);
    check(JSON.stringify(modules) === JSON.stringify(legacy),
        `both hand the same: ${JSON.stringify(modules)} and ${JSON.stringify(legacy)}`);
    check(JSON.stringify(modules.standIns) === '["main","panelMenu","popupMenu"]', 'the Shell modules');
    check(modules.libraries.every(type => type === 'object'), `the libraries: ${modules.libraries}`);
    check(modules.settings === 'settings', 'the extension\'s own settings');
})().catch(e => {
    failed++;
    printerr(`FAILED: ${e}\n${e.stack}`);
}).finally(() => loop.quit());
loop.run();
print(`${passed} passed, ${failed} failed`);
imports.system.exit(failed === 0 ? 0 : 1);
