// The page's sources as web/CMakeLists.txt lists them: every file of
// web/page/, so that an edit of any of them makes the page again, and none
// that is gone.
//
// Run with `node --test web/tests/*.test.mjs`.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { root } from './support/paths.mjs';

test('web/CMakeLists.txt lists every file of web/page/', () => {
  const cmake = fs.readFileSync(path.join(root, 'web/CMakeLists.txt'), 'utf8');
  const listed = cmake.match(/set\(MURALIS_PAGE_SOURCES\s([^)]*)\)/)[1].split(/\s+/).filter(Boolean);
  assert.deepEqual(listed, [...listed].sort(), 'listed in order');
  assert.deepEqual(listed, fs.readdirSync(path.join(root, 'web/page')).sort());
});
