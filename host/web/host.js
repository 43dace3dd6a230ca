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

  function place(key, kind, rect, text, fontUnits, state) {
    var element = shown[key];
    if (!element) {
      element = document.createElement("div");
      element.dataset.view = kind;
      layer.appendChild(element);
      shown[key] = element;
    }
    var s = scale(state);
    var unit = state.screen.width / 320; // the host's unit: the screen is 320 wide
    element.className = "host-view host-" + kind;
    element.style.left = rect.x * s + "px";
    element.style.top = rect.y * s + "px";
    element.style.width = rect.width * s + "px";
    element.style.height = rect.height * s + "px";
    element.style.fontSize = fontUnits * unit * s + "px";
    if (element.textContent !== text) element.textContent = text;
    element.keep = true;
  }

  function fullScreenTitle(view) {
    if (view.kind === "interstitial") return "全画面広告\n(インタースティシャル)";
    if (view.kind === "movie") return "動画広告\n報酬まであと " + view.secondsLeft + " 秒";
    return "ごほうびポータル\n未受け取り: " + view.unclaimed;
  }

  var lastState = null;

  function views(state) {
    lastState = state;
    Object.keys(shown).forEach(function (key) {
      shown[key].keep = false;
    });
    if (state.banner) place("banner", "banner", state.banner, "広告バナー (AdMob)", 14, state);
    state.rectangles.forEach(function (r) {
      place("rectangle" + r.place, "rectangle", r.rect, "広告 300×250 (AdMob)\n場所 " + r.place, 16, state);
      shown["rectangle" + r.place].dataset.place = r.place;
    });
    state.five.forEach(function (f, i) {
      place("five" + i, "five", f.rect, "広告 (FIVE)\nスロット " + f.slot, 16, state);
    });
    if (state.fullScreen) {
      place("full", "full", state.screen, fullScreenTitle(state.fullScreen), 22, state);
      shown.full.dataset.kind = state.fullScreen.kind;
      place("close", "close", state.fullScreen.close, "×", 22, state);
    }
    if (state.toast) {
      var screen = state.screen,
        unit = screen.width / 320;
      var toast = {
        x: screen.x + (screen.width - 220 * unit) / 2,
        y: screen.y + screen.height * 0.45,
        width: 220 * unit,
        height: 40 * unit,
      };
      place("toast", "toast", toast, state.toast, 15, state);
    }
    Object.keys(shown).forEach(function (key) {
      if (!shown[key].keep) {
        layer.removeChild(shown[key]);
        delete shown[key];
      }
    });
  }

  // The canvas changes size with the window: the views follow.
  window.addEventListener("resize", function () {
    if (lastState) views(lastState);
  });

  // A short message of the page's own over the game.
  function notice(text, kind) {
    var element = document.createElement("div");
    element.className = "host-view host-" + (kind || "toast");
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
      notice("画像と文章を保存しました");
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
