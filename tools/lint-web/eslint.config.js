// The linter's rules for the page's scripts (host/web/, run in the browser)
// and the browser tests (tests/web/, run by Node.js, with functions they
// hand to the page to run there). Module is the game's emscripten module.
"use strict";

const js = require("@eslint/js");
const globals = require("globals");

module.exports = [
  { ignores: ["**/node_modules/**"] },
  js.configs.recommended,
  {
    files: ["host/web/**/*.js"],
    languageOptions: {
      ecmaVersion: 2022,
      sourceType: "script",
      globals: { ...globals.browser, Module: "writable" },
    },
  },
  {
    files: ["tests/web/**/*.js"],
    languageOptions: {
      ecmaVersion: 2022,
      sourceType: "commonjs",
      globals: { ...globals.node, ...globals.browser, Module: "readonly" },
    },
  },
];
