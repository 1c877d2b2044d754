// The lint of the tools and the browser tests (`npm run lint`, and a stage of ./test).
import js from '@eslint/js';
import globals from 'globals';

export default [
  // web/sw.js is a template the build fills in (its file list and cache name).
  { ignores: ['build/', 'node_modules/', 'web/sw.js'] },
  js.configs.recommended,
  {
    files: ['**/*.mjs'],
    languageOptions: {
      ecmaVersion: 'latest',
      sourceType: 'module',
      globals: { ...globals.node },
    },
  },
  // The page's download, a classic script the page and its service worker both load.
  {
    files: ['web/download.js'],
    languageOptions: {
      sourceType: 'script',
      globals: { ...globals.browser, ...globals.serviceworker },
    },
  },
  // The page's own script, a classic script after the download's, whose function it uses.
  {
    files: ['web/page.js'],
    languageOptions: {
      sourceType: 'script',
      globals: { ...globals.browser, downloadUnpacked: 'readonly' },
    },
  },
  // The worker the page warms the GPU up in.
  {
    files: ['web/warm-gpu.js'],
    languageOptions: { sourceType: 'script', globals: { ...globals.worker } },
  },
  // Functions the browser tests hand to the page run there.
  {
    files: [
      'tests/web/**/*.mjs',
      'tools/browser-replay.mjs',
      'tools/first-frame.mjs',
      'tools/frame-rate.mjs',
    ],
    languageOptions: { globals: { ...globals.browser } },
  },
];
