// The page's part of the host activity: the host's views over the canvas (in
// the game's letterboxed viewport, where the host places them),
// sharing and the network check (links open through the engine). The game's host (C++) decides what
// is shown and takes the touches; this shows it and does what only a browser
// can. Called through Module.host by the game.
"use strict";

(function () {
  var layer = document.getElementById("host-views");
  var canvas = document.getElementById("canvas");
  var shown = {};

  // Frame pixels (the canvas's own) to the page's CSS pixels.
  function scale(state) {
    return state.frameWidth > 0 ? canvas.clientWidth / state.frameWidth : 1;
  }

  // One of the host's views, as the game's host describes it: its place and
  // font size in frame pixels, its text and colours.
  function place(view, s) {
    var element = shown[view.key];
    if (!element) {
      element = document.createElement("div");
      layer.appendChild(element);
      shown[view.key] = element;
    }
    element.dataset.view = view.kind;
    if (view.place !== undefined) element.dataset.place = view.place;
    if (view.screenKind !== undefined) element.dataset.kind = view.screenKind;
    element.className = "host-view host-" + view.kind;
    element.style.left = view.x * s + "px";
    element.style.top = view.y * s + "px";
    element.style.width = view.width * s + "px";
    element.style.height = view.height * s + "px";
    element.style.fontSize = view.fontSize * s + "px";
    element.style.background = view.fill;
    element.style.color = view.color;
    if (element.textContent !== view.text) element.textContent = view.text;
    element.keep = true;
  }

  var lastState = null;

  function views(state) {
    lastState = state;
    var s = scale(state);
    Object.keys(shown).forEach(function (key) {
      shown[key].keep = false;
    });
    state.views.forEach(function (view) {
      place(view, s);
    });
    Object.keys(shown).forEach(function (key) {
      if (!shown[key].keep) {
        layer.removeChild(shown[key]);
        delete shown[key];
      }
    });
    // What they say, for a screen reader (mirror.js).
    if (Module.host.mirrorHostViews) Module.host.mirrorHostViews(state);
  }

  // The canvas changes size with the window: the views follow.
  window.addEventListener("resize", function () {
    if (lastState) views(lastState);
  });

  // A short message of the page's own over the game: what only the page
  // knows (a share saved as downloads, the browser offline).
  function notice(text, kind) {
    var element = document.createElement("div");
    element.className = "host-view host-" + kind;
    element.dataset.view = "notice";
    element.textContent = text;
    // Within the game's screen (before the first state: the whole canvas).
    var screen = lastState ? lastState.screen : { x: 0, y: 0, width: canvas.width, height: canvas.height };
    var s = lastState ? scale(lastState) : canvas.clientWidth / Math.max(1, canvas.width);
    element.style.left = (screen.x + screen.width * 0.15) * s + "px";
    element.style.width = screen.width * 0.7 * s + "px";
    element.style.top = (screen.y + screen.height * 0.4) * s + "px";
    element.style.padding = "12px";
    layer.appendChild(element);
    setTimeout(function () {
      if (element.parentNode) layer.removeChild(element);
    }, 2500);
  }

  function download(name, blob) {
    var link = document.createElement("a");
    link.href = URL.createObjectURL(blob);
    link.download = name;
    document.body.appendChild(link);
    link.click();
    document.body.removeChild(link);
    setTimeout(function () {
      URL.revokeObjectURL(link.href);
    }, 10000);
  }

  // The finish screen's picture and text: the system's share sheet where the
  // browser can share a picture, else both as downloads.
  function share(text, imagePath) {
    var picture = null;
    if (imagePath) {
      try {
        picture = new File([Module.FS.readFile(imagePath)], "quillmere.png", { type: "image/png" });
      } catch (error) {
        console.warn("host: cannot read the picture to share (" + imagePath + "): " + error);
      }
    }
    var data = { text: text };
    if (picture) data.files = [picture];
    var fallback = function () {
      if (picture) download("quillmere.png", picture);
      download("quillmere.txt", new Blob([text + "\n"], { type: "text/plain" }));
      notice("画像と文章を保存しました", "saved");
    };
    if (navigator.share && navigator.canShare && navigator.canShare(data)) {
      navigator.share(data).catch(function (error) {
        if (error && error.name === "AbortError") return; // the player closed the sheet
        console.warn("host: sharing failed (" + error + "); saving instead");
        fallback();
      });
      return;
    }
    fallback();
  }

  function checkNetwork() {
    if (navigator.onLine) return;
    console.log("INFO/host: offline");
    notice("ネットワークに接続されていません", "notice");
  }

  function finished(code) {
    document.body.dataset.finished = code;
    console.log("quillmere: finished with exit code " + code);
  }

  window.Module = window.Module || {};
  Module.host = { views: views, share: share, checkNetwork: checkNetwork, finished: finished };
})();
