// Where the web tests find what they test: the project's root and the
// programs built from it, each resolved from the root and each open to an
// environment variable:
//   MURALIS_NATIVE      the native program        (build/test/muralis)
//   MURALIS_WEB_MODULE  the module of run()       (build/web/muralis.mjs)
//   MURALIS_WEB_PAGE    the page                  (build/web/muralis.html)
// pageUrl is the page's file:// URL. The browsers' paths are in engines.mjs.
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

export const root = fileURLToPath(new URL('../../..', import.meta.url));
const fromRoot = (variable, fallback) => path.resolve(root, process.env[variable] ?? fallback);
export const nativeProgram = fromRoot('MURALIS_NATIVE', 'build/test/muralis');
export const modulePath = fromRoot('MURALIS_WEB_MODULE', 'build/web/muralis.mjs');
export const pagePath = fromRoot('MURALIS_WEB_PAGE', 'build/web/muralis.html');
export const pageUrl = pathToFileURL(pagePath).href;
