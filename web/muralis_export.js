// The ES module build's export (muralis.mjs): run, of muralis_api.js. The
// classic script build (muralis.script.js) leaves it out.
export { run };
