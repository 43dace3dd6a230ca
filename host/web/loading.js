// The loading screen and the game's packs of files.
//
// A bar moves with the bytes of the program (quillmere.HASH.wasm, fetched
// here with its progress) and of the first pack (what the game needs up to
// its top screen), both asked for at once, from the first bytes to the
// game's first frame. The build writes the program's name and size and the
// packs' names and sizes on this file's script tag (data-wasm,
// data-wasm-bytes, data-packs), so the bar knows its whole from the start.
//
// The other packs (the characters, backgrounds and full font; each volume's
// pictures; the bundled document, for a first visit whose download failed)
// come when the game asks for them (ResourcePacksWeb.cpp), with a
// short bar of their own. Every pack is kept in IndexedDB by its file name,
// which carries a hash of its content, for later visits. A pack that cannot
// be had or comes cut short is tried again, with a log line each time; then
// the first pack's failure stops with a way to try again, another's is
// answered "no" to the game, which stays where it is.
"use strict";

(function () {
  var script = document.currentScript;
  var screen = document.getElementById("loading");
  var text = document.getElementById("loading-text");
  var bar = document.getElementById("loading-bar");
  var fill = document.getElementById("loading-fill");
  var retry = document.getElementById("loading-retry");

  // Bytes by part: each part's arrived and whole bytes.
  var parts = {};
  function part(name, arrived, whole) {
    parts[name] = { arrived: arrived, whole: Math.max(whole, arrived) };
    var arrivedAll = 0,
      wholeAll = 0;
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
  retry.addEventListener("click", function () {
    location.reload();
  });

  window.Module = window.Module || {};
  var Module = window.Module;
  var wasmName = script.getAttribute("data-wasm") || "quillmere.wasm";
  var wholeWasm = Number(script.getAttribute("data-wasm-bytes")) || 0;
  var packs = {};
  (script.getAttribute("data-packs") || "").split(/\s+/).forEach(function (item) {
    var found = /^([^=]+)=([^:]+):(\d+)$/.exec(item);
    if (found) packs[found[1]] = { name: found[1], file: found[2], bytes: Number(found[3]) };
  });
  part("program", 0, wholeWasm);
  if (packs.first) part("first", 0, packs.first.bytes);

  // --- the packs ---------------------------------------------------------

  var store = (function () {
    var opened = null;
    function open() {
      if (!opened) {
        opened = new Promise(function (resolve) {
          if (!window.indexedDB) return resolve(null);
          var request = indexedDB.open("quillmere-packs", 1);
          request.onupgradeneeded = function () {
            request.result.createObjectStore("packs");
          };
          request.onsuccess = function () {
            resolve(request.result);
          };
          request.onerror = function () {
            resolve(null);
          };
          request.onblocked = function () {
            resolve(null);
          };
        });
      }
      return opened;
    }
    // Each call settles; a store that cannot be used is no store.
    function run(mode, work) {
      return open().then(function (db) {
        if (!db) return null;
        return new Promise(function (resolve) {
          try {
            var transaction = db.transaction("packs", mode);
            var result = work(transaction.objectStore("packs"));
            transaction.oncomplete = function () {
              resolve(result.result);
            };
            transaction.onerror = transaction.onabort = function () {
              resolve(null);
            };
          } catch {
            resolve(null); // no IndexedDB here (a private window): the network will do
          }
        });
      });
    }
    return {
      get: function (file) {
        return run("readonly", function (packs) {
          return packs.get(file);
        });
      },
      // Keeps this copy of a pack, and drops the pack's older copies.
      put: function (pack, bytes) {
        return run("readwrite", function (packs) {
          var keys = packs.getAllKeys();
          keys.onsuccess = function () {
            keys.result.forEach(function (key) {
              if (key !== pack.file && String(key).indexOf(pack.name + ".") === 0) packs.delete(key);
            });
          };
          return packs.put(bytes, pack.file);
        });
      },
    };
  })();

  function download(pack, onBytes) {
    return fetch(pack.file, { credentials: "same-origin" }).then(function (response) {
      if (!response.ok) throw new Error("HTTP " + response.status);
      if (!response.body || !response.body.getReader)
        return response.arrayBuffer().then(function (bytes) {
          return new Uint8Array(bytes);
        });
      var reader = response.body.getReader();
      var bytes = new Uint8Array(pack.bytes),
        arrived = 0;
      function next() {
        return reader.read().then(function (step) {
          if (step.done) return bytes;
          if (arrived + step.value.length > bytes.length)
            throw new Error("longer than its " + pack.bytes + " bytes");
          bytes.set(step.value, arrived);
          arrived += step.value.length;
          onBytes(arrived);
          return next();
        });
      }
      return next().then(function (whole) {
        if (arrived !== pack.bytes)
          throw new Error("cut short at " + arrived + " of " + pack.bytes + " bytes");
        return whole;
      });
    });
  }

  // A pack's index and where its files' bytes start; null when it does not read.
  function readPack(bytes) {
    if (bytes.length < 8 || String.fromCharCode(bytes[0], bytes[1], bytes[2], bytes[3]) !== "QPK1")
      return null;
    var length = new DataView(bytes.buffer, bytes.byteOffset + 4, 4).getUint32(0, true);
    var index;
    try {
      index = JSON.parse(new TextDecoder().decode(bytes.subarray(8, 8 + length)));
    } catch {
      return null; // a pack cut short or not ours
    }
    var at = 8 + length;
    var total = index.reduce(function (sum, entry) {
      return sum + entry[1];
    }, at);
    return total === bytes.length ? { index: index, at: at } : null;
  }

  // The files of a read pack into the game's file system.
  function unpack(read, bytes) {
    var at = read.at,
      FS = Module.FS;
    read.index.forEach(function (entry) {
      var path = "/" + entry[0];
      FS.mkdirTree(path.slice(0, path.lastIndexOf("/")) || "/");
      FS.writeFile(path, bytes.subarray(at, at + entry[1]));
      at += entry[1];
    });
  }

  // name: { promise of the pack's bytes, read (kept or downloaded, checked),
  // listeners of its bytes }
  var obtained = {};
  var waits = [1000, 3000];
  function obtain(name, onBytes) {
    var known = obtained[name];
    if (known) {
      known.listeners.push(onBytes);
      return known.promise;
    }
    var pack = packs[name];
    if (!pack) {
      console.error("quillmere: the page has no pack " + name);
      return Promise.resolve(null);
    }
    var state = (obtained[name] = { listeners: [onBytes] });
    function bytesArrived(arrived) {
      state.listeners.forEach(function (listener) {
        listener(arrived);
      });
    }
    function attempt(tries) {
      return download(pack, bytesArrived)
        .then(function (bytes) {
          var read = readPack(bytes);
          if (!read) throw new Error("its contents do not read");
          store.put(pack, bytes);
          return { bytes: bytes, read: read };
        })
        .catch(function (error) {
          var why = error && error.message ? error.message : String(error);
          if (tries >= waits.length) {
            console.error("quillmere: the pack " + pack.file + " could not be loaded: " + why);
            return null;
          }
          console.warn(
            "quillmere: the pack " +
              pack.file +
              " could not be loaded: " +
              why +
              "; trying again in " +
              waits[tries] / 1000 +
              " s",
          );
          return new Promise(function (resolve) {
            setTimeout(resolve, waits[tries]);
          }).then(function () {
            return attempt(tries + 1);
          });
        });
    }
    state.promise = store
      .get(pack.file)
      .then(function (kept) {
        var bytes = kept ? new Uint8Array(kept) : null;
        var read = bytes && readPack(bytes);
        if (read) {
          bytesArrived(pack.bytes);
          return { bytes: bytes, read: read };
        }
        return attempt(0);
      })
      .then(function (got) {
        // A pack that could not be had is asked for anew next time.
        if (!got) delete obtained[name];
        return got;
      });
    return state.promise;
  }

  // name: { promise of the pack's files in place, finished }
  var loads = {};
  function load(name, onBytes) {
    var known = loads[name];
    if (known) {
      obtain(name, onBytes);
      return known.promise;
    }
    var state = (loads[name] = { finished: false });
    state.promise = obtain(name, onBytes).then(function (got) {
      if (!got) {
        delete loads[name];
        return false;
      }
      unpack(got.read, got.bytes);
      state.finished = true;
      return true;
    });
    return state.promise;
  }

  // The first pack from the start, beside the program (which index.html
  // preloads); its files go into place before main().
  if (packs.first)
    obtain("first", function (arrived) {
      part("first", arrived, packs.first.bytes);
    });
  Module.preRun = [].concat(Module.preRun || [], function () {
    Module.addRunDependency("pack first");
    load("first", function () {}).then(function (ok) {
      if (ok) Module.removeRunDependency("pack first");
      else stopped("読み込めませんでした", "the game's files could not be loaded");
    });
  });

  // The game's requests (ResourcePacksWeb.cpp): a short bar while a pack not
  // yet here comes.
  var showing = 0;
  Module.quillmerePacks = {
    // With options.quiet, neither the bar nor the failure notice (the
    // player is not waiting for these files).
    request: function (names, done, options) {
      var quiet = !!(options && options.quiet);
      var missing = names.filter(function (name) {
        return !(loads[name] && loads[name].finished);
      });
      var wanted = {};
      missing.forEach(function (name) {
        if (packs[name]) wanted[name] = 0;
      });
      var timer = 0;
      if (missing.length && !quiet) {
        // Only a wait that lasts shows the bar.
        timer = setTimeout(function () {
          timer = 0;
          ++showing;
          parts = {};
          bar.setAttribute("aria-valuenow", "0");
          fill.style.width = "0%";
          Object.keys(wanted).forEach(function (name) {
            part(name, wanted[name], packs[name].bytes);
          });
          text.textContent = "読み込み中…";
          screen.classList.add("over-game");
          screen.hidden = false;
        }, 150);
      }
      Promise.all(
        names.map(function (name) {
          return load(name, function (arrived) {
            if (name in wanted) {
              wanted[name] = arrived;
              if (!quiet && !timer && showing) part(name, arrived, packs[name].bytes);
            }
          });
        }),
      ).then(function (results) {
        if (timer) clearTimeout(timer);
        else if (!quiet && showing && --showing === 0) {
          screen.hidden = true;
          screen.classList.remove("over-game");
        }
        var ok = results.every(function (each) {
          return each;
        });
        if (!ok && !quiet) {
          // The game stays where it is; the player may try again.
          text.textContent = "読み込めませんでした";
          screen.classList.add("over-game", "stopped");
          screen.hidden = false;
          setTimeout(function () {
            if (showing) return;
            screen.hidden = true;
            screen.classList.remove("over-game", "stopped");
          }, 3000);
        }
        done(ok);
      });
    },
    // In the background, for later (no bar).
    prefetch: function (names) {
      names.forEach(function (name) {
        load(name, function () {});
      });
    },
  };

  // The program asked for from the start, beside the first pack.
  var programRequest = fetch(wasmName, { credentials: "same-origin" }).then(function (response) {
    if (!response.ok) throw new Error(wasmName + ": HTTP " + response.status);
    return response;
  });
  programRequest.catch(function () {}); // told when the program asks for it (receiveProgram)

  // The program through fetch, compiled while it comes (streaming), its
  // bytes counted on the way for the bar. The bytes counted are the decoded
  // ones, as the size written by the build. A page served by the service
  // worker (a later visit) hands the response to the browser as it is, which
  // keeps the compiled program for the next time.
  function receiveProgram(imports, receive) {
    function fail(error) {
      stopped(
        "読み込めませんでした",
        "the program could not be loaded: " + (error && error.message ? error.message : error),
      );
    }
    var streaming = typeof WebAssembly.instantiateStreaming === "function";
    var request = programRequest;
    if (streaming && navigator.serviceWorker && navigator.serviceWorker.controller) {
      part("program", wholeWasm, wholeWasm);
      return WebAssembly.instantiateStreaming(request, imports)
        .then(function (made) {
          receive(made.instance, made.module);
        })
        .catch(fail);
    }
    request
      .then(function (response) {
        var whole = wholeWasm;
        if (!whole && !response.headers.get("Content-Encoding"))
          whole = Number(response.headers.get("Content-Length")) || 0;
        var arrived = 0;
        function counted(piece) {
          arrived += piece.length;
          part("program", arrived, whole);
        }
        function checkWhole() {
          if (whole && arrived !== whole)
            throw new Error(wasmName + ": cut short at " + arrived + " of " + whole + " bytes");
        }
        if (streaming && response.body && typeof TransformStream === "function") {
          var body = response.body.pipeThrough(
            new TransformStream({
              transform: function (piece, controller) {
                counted(piece);
                controller.enqueue(piece);
              },
              flush: checkWhole,
            }),
          );
          return WebAssembly.instantiateStreaming(
            new Response(body, { headers: { "Content-Type": "application/wasm" } }),
            imports,
          );
        }
        return response.arrayBuffer().then(function (bytes) {
          counted(new Uint8Array(bytes));
          checkWhole();
          return WebAssembly.instantiate(bytes, imports);
        });
      })
      .then(function (made) {
        receive(made.instance, made.module);
      })
      .catch(fail);
  }
  Module.instantiateWasm = function (imports, receive) {
    receiveProgram(imports, receive);
    return {};
  };

  // The program by the name the build gave it (named by its contents).
  Module.locateFile = function (name, prefix) {
    return name === "quillmere.wasm" ? wasmName : (prefix || "") + name;
  };

  // The program's script that cannot be had (the network gone, a server
  // that lost it): no game will start, so the screen says so.
  window.addEventListener(
    "error",
    function (event) {
      var element = event.target;
      if (element && element.tagName === "SCRIPT" && element.id === "program")
        stopped("読み込めませんでした", "the program's script " + element.src + " could not be loaded");
    },
    true,
  );

  Module.onRuntimeInitialized = function () {
    screen.hidden = true;
  };
  Module.onAbort = function (what) {
    stopped("ゲームを続けられません", "stopped: " + what);
  };
})();
