// The node programs of the WebAssembly build (the suites, the scenario runner) see the
// environment they were started with, as native programs do.
if (typeof process !== "undefined" && process.env) {
  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    for (var key in process.env) ENV[key] = process.env[key];
  });
}
