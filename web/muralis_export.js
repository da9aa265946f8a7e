// The ES module's export: run, of muralis_api.js. The build writes it after
// the classic script build (muralis.script.js) to make muralis.mjs.
export { run };
