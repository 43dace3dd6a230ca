// The loading screen: a bar that moves with the bytes of the program
// (quillmere.wasm, fetched here with its progress) and of the game's files
// (the packer's progress, through emscripten's setStatus), from the first
// bytes to the game's first frame. The build writes the program's size on
// this file's script tag (data-wasm-bytes, data-files-bytes), so the bar knows its whole from
// the start; a stopped load says so and offers to try again.
"use strict";

(function () {
  var script = document.currentScript;
  var screen = document.getElementById("loading");
  var text = document.getElementById("loading-text");
  var bar = document.getElementById("loading-bar");
  var fill = document.getElementById("loading-fill");
  var retry = document.getElementById("loading-retry");
  var wasmName = "quillmere.wasm";

  // Bytes by part: each part's arrived and whole bytes.
  var parts = {};
  function part(name, arrived, whole) {
    parts[name] = { arrived: arrived, whole: Math.max(whole, arrived) };
    var arrivedAll = 0, wholeAll = 0;
    Object.keys(parts).forEach(function (key) {
      arrivedAll += parts[key].arrived;
      wholeAll += parts[key].whole;
    });
    var value = wholeAll > 0 ? Math.floor((arrivedAll / wholeAll) * 100) : 0;
    // The bar only moves forward: a part whose size is learnt late adds to the whole.
    if (value > Number(bar.getAttribute("aria-valuenow"))) {
      bar.setAttribute("aria-valuenow", String(value));
      fill.style.width = value + "%";
    }
  }

  function stopped(message, line) {
    console.error("quillmere: " + line);
    screen.hidden = false;
    screen.classList.add("stopped");
    text.textContent = message;
    retry.hidden = false;
  }
  retry.addEventListener("click", function () { location.reload(); });

  window.Module = window.Module || {};
  var Module = window.Module;
  var wholeWasm = Number(script.getAttribute("data-wasm-bytes")) || 0;
  var wholeFiles = Number(script.getAttribute("data-files-bytes")) || 0;
  part("program", 0, wholeWasm);
  part("files", 0, wholeFiles);

  // The program through fetch, read piece by piece for the bar; compiled
  // once whole. The bytes counted are the decoded ones, as the size written
  // by the build.
  Module.instantiateWasm = function (imports, receive) {
    fetch(wasmName, { credentials: "same-origin" }).then(function (response) {
      if (!response.ok) throw new Error(wasmName + ": HTTP " + response.status);
      var whole = wholeWasm;
      if (!whole && !response.headers.get("Content-Encoding")) whole = Number(response.headers.get("Content-Length")) || 0;
      if (!response.body || !response.body.getReader) return response.arrayBuffer();
      var reader = response.body.getReader();
      var pieces = [], arrived = 0;
      function next() {
        return reader.read().then(function (step) {
          if (step.done) return;
          pieces.push(step.value);
          arrived += step.value.length;
          part("program", arrived, whole);
          return next();
        });
      }
      return next().then(function () {
        if (whole && arrived !== whole) throw new Error(wasmName + ": cut short at " + arrived + " of " + whole + " bytes");
        var bytes = new Uint8Array(arrived), at = 0;
        pieces.forEach(function (piece) { bytes.set(piece, at); at += piece.length; });
        return bytes.buffer;
      });
    }).then(function (bytes) {
      return WebAssembly.instantiate(bytes, imports);
    }).then(function (made) {
      receive(made.instance, made.module);
    }).catch(function (error) {
      stopped("読み込めませんでした", "the program could not be loaded: " + (error && error.message ? error.message : error));
    });
    return {};
  };

  // The packer's progress lines: "Downloading data... (ARRIVED/WHOLE)".
  Module.setStatus = function (status) {
    var bytes = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(status || "");
    // The packer counts the bytes on the wire; the bar, the files' own.
    if (bytes && Number(bytes[2]) > 0) {
      var whole = wholeFiles || Number(bytes[2]);
      part("files", (whole * Number(bytes[1])) / Number(bytes[2]), whole);
    }
    else if (!status && Module.calledRun) screen.hidden = true;
  };
  Module.onRuntimeInitialized = function () {
    part("files", parts.files.whole, parts.files.whole);
    screen.hidden = true;
  };
  Module.onAbort = function (what) {
    stopped("ゲームを続けられません", "stopped: " + what);
  };
})();
