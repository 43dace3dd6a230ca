// What makes the page a phone's game rather than a page: the service worker
// that keeps the page's files for play without a network (sw.js, made by the
// build), and the phone's back gesture or button, which comes to the game as
// the Escape key does in a window (closing a dialog or card, asking to
// retire, going back a screen) and leaves the page only from the top screen.
// No handler attribute in index.html: its Content-Security-Policy allows no
// inline script.
"use strict";

(function () {
  var canvas = document.getElementById("canvas");
  canvas.addEventListener("contextmenu", function (event) {
    event.preventDefault();
  });

  // The worker once the game's top screen has shown: its install fetches
  // the page's files again, which must not share a phone's network with
  // the first visit's own.
  var registered = false;
  function registerWorker() {
    if (registered || !("serviceWorker" in navigator) || !window.isSecureContext) return;
    registered = true;
    navigator.serviceWorker.register("sw.js").catch(function (error) {
      console.warn("page: no service worker, so no play offline (" + error + ")");
    });
    // A first visit (no worker yet): what it fetched, for the worker to keep.
    if (!navigator.serviceWorker.controller) {
      navigator.serviceWorker.ready.then(function (registration) {
        var own = performance
          .getEntriesByType("resource")
          .map(function (entry) {
            return entry.name;
          })
          .filter(function (name) {
            return new URL(name).origin === location.origin;
          });
        if (registration.active) registration.active.postMessage({ keep: own });
      });
    }
  }

  // One history entry of the page's own while the game is off its top
  // screen: the back gesture takes it (popstate) and the game hears Escape.
  // Back on the top screen the entry goes, and the next back leaves the page.
  var onTop = true;
  var seenTop = false; // the splash before the top screen is the page's start
  var pushed = false;
  var dropping = false; // our own history.back(), not the player's

  function push() {
    if (pushed) return;
    history.pushState({ quillmere: "game" }, "");
    pushed = true;
  }

  // The key as the keyboard gives it (SDL listens on the window).
  function sendKey(type) {
    var event = new KeyboardEvent(type, { key: "Escape", code: "Escape", bubbles: true, cancelable: true });
    Object.defineProperty(event, "keyCode", {
      get: function () {
        return 27;
      },
    });
    Object.defineProperty(event, "which", {
      get: function () {
        return 27;
      },
    });
    window.dispatchEvent(event);
  }

  window.addEventListener("popstate", function () {
    if (dropping) {
      dropping = false;
      return;
    }
    pushed = false;
    if (onTop) return;
    sendKey("keydown");
    sendKey("keyup");
    // Still off the top screen (a dialog closed, a question left to a
    // card): the next back comes to the game too.
    push();
  });

  // Called by the game (WebMain.cpp) as the top screen comes and goes.
  function topScreen(value) {
    onTop = value === "1";
    document.documentElement.dataset.topScreen = value;
    if (onTop) seenTop = true;
    if (onTop) registerWorker();
    if (!seenTop) {
      onTop = true;
    } else if (!onTop) {
      push();
    } else if (pushed) {
      pushed = false;
      dropping = true;
      history.back();
    }
  }

  window.Module = window.Module || {};
  Module.host = Module.host || {};
  Module.host.topScreen = topScreen;
})();
