// Stands in for the logic module: records what a wrapper hands it.
export class PastivaShell {
    constructor(shell) {
        this._index = globalThis.recorded.push({shell, calls: []}) - 1;
    }

    enable() {
        globalThis.recorded[this._index].calls.push('enable');
    }

    disable() {
        globalThis.recorded[this._index].calls.push('disable');
    }
}
