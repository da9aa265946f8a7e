// Runs inside the module factory, before the runtime starts. Every run gets
// a fresh instance of the program, but the embedded wasm is compiled only
// once per module load: the caller hands in Module.wasmCache, an object that
// all runs share, and the first run stores the compiled module there.
Module['instantiateWasm'] = function(imports, receiveInstance) {
  var cache = Module['wasmCache'];
  if (!cache.compiled) {
    cache.compiled = WebAssembly.compile(tryParseAsDataURI(wasmBinaryFile));
  }
  cache.compiled
    .then(function(module) {
      return WebAssembly.instantiate(module, imports).then(function(instance) {
        receiveInstance(instance, module);
      });
    })
    .catch(readyPromiseReject);
  return {};
};
