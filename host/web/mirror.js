// The accessible mirror of the game: to a screen reader the canvas is one
// picture, so the page keeps, from what the game reports (Mirror.cpp, through
// Module.host.mirror, only when it changed), the screen's name, the texts a
// player reads, the dialog over it and every button that can be pressed now,
// as real buttons placed over the canvas where the game draws them. They are
// transparent and let touches through to the canvas as before; a screen
// reader's press (a click) presses the game's button as a tap or Enter does,
// through the game. The host's views (advertising) are mirrored too, with
// their close buttons. What the game reports from the downloaded document
// goes in as text only (textContent), never as markup.
//
// Keys: the game hears the keyboard itself (SDL listens on the window), so
// Tab, the arrows, Escape, 1 to 4 and M reach it wherever the page's focus
// is; the page's focus follows the game's ring, and the ring follows the
// page's focus. Enter and Space on a mirror button are the page's own: they
// press that button and stop there, so that the game does not press a
// second time.
//
// ?mirror-outline=1 outlines the mirror's buttons (for testing pages).
"use strict";

(function () {
  var root = document.getElementById("mirror");
  var said = document.getElementById("mirror-said");
  var canvas = document.getElementById("canvas");
  if (!root || !said) return;
  if (new URLSearchParams(location.search).get("mirror-outline") === "1") root.classList.add("outlined");

  function element(tag, className) {
    var made = document.createElement(tag);
    if (className) made.className = className;
    return made;
  }

  // The screen: its name, its texts and its buttons; over it a dialog; over
  // both the host's views.
  var screenPart = element("section", "mirror-screen");
  var heading = element("h1", "mirror-quiet");
  heading.id = "mirror-title";
  screenPart.setAttribute("aria-labelledby", "mirror-title");
  var screenTexts = element("div", "mirror-quiet");
  var screenItems = element("div");
  screenPart.append(heading, screenTexts, screenItems);

  var dialogPart = element("div", "mirror-dialog");
  dialogPart.setAttribute("role", "dialog");
  dialogPart.setAttribute("aria-modal", "true");
  dialogPart.setAttribute("aria-labelledby", "mirror-dialog-title");
  dialogPart.hidden = true;
  var dialogHeading = element("h2", "mirror-quiet");
  dialogHeading.id = "mirror-dialog-title";
  var dialogTexts = element("div", "mirror-quiet");
  dialogTexts.id = "mirror-dialog-message";
  dialogPart.setAttribute("aria-describedby", "mirror-dialog-message");
  var dialogItems = element("div");
  dialogPart.append(dialogHeading, dialogTexts, dialogItems);

  var hostPart = element("aside", "mirror-host");
  hostPart.setAttribute("aria-label", "広告");
  root.append(screenPart, dialogPart, hostPart);

  var place = null; // where the game's screen is in the frame, and the frame's width
  var state = null;
  var buttons = []; // the buttons of state.items, by index
  var hostState = null;
  var hostCovers = false; // a host's full-screen view is up: the game takes nothing
  var held = null; // what the game said under it, said when it goes

  function scale() {
    return place && place.frameWidth > 0 ? canvas.clientWidth / place.frameWidth : 1;
  }

  // Paragraphs of text, kept when they are the same.
  function fill(container, texts) {
    var paragraphs = container.children;
    texts.forEach(function (text, index) {
      var paragraph = paragraphs[index];
      if (!paragraph) {
        paragraph = element("p");
        container.appendChild(paragraph);
      }
      if (paragraph.textContent !== text) paragraph.textContent = text;
    });
    while (container.children.length > texts.length) container.removeChild(container.lastChild);
  }

  // Over the canvas where the game draws it (fractions of the game's screen).
  function put(button, box) {
    var s = scale();
    button.style.left = (place.x + box.x * place.width) * s + "px";
    button.style.top = (place.y + box.y * place.height) * s + "px";
    button.style.width = box.width * place.width * s + "px";
    button.style.height = box.height * place.height * s + "px";
  }

  // Not under a host's full-screen view: the game takes nothing then.
  function press(button) {
    if (!state || hostCovers || typeof Module._quillmere_mirror_press !== "function") return;
    Module._quillmere_mirror_press(state.generation, Number(button.dataset.index));
  }

  function makeButton() {
    var button = element("button", "mirror-item");
    button.type = "button";
    button.addEventListener("click", function () {
      press(button);
    });
    button.addEventListener("keydown", ownKey);
    button.addEventListener("keyup", ownKey);
    button.addEventListener("focus", function () {
      if (!state || button.dataset.action === "1") return;
      if (typeof Module._quillmere_mirror_focus === "function")
        Module._quillmere_mirror_focus(state.generation, Number(button.dataset.index));
    });
    return button;
  }

  // Enter and Space on a mirror button press it here, once, and go no
  // further (no click after them, nothing to the game's keyboard).
  function ownKey(event) {
    if (event.key !== "Enter" && event.key !== " ") return;
    event.preventDefault();
    event.stopPropagation();
    if (event.type === "keydown" && !event.repeat) press(event.currentTarget);
  }

  function showItems() {
    var container = state.dialog ? dialogItems : screenItems;
    state.items.forEach(function (item, index) {
      var button = buttons[index] || (buttons[index] = makeButton());
      if (button.parentNode !== container) container.appendChild(button);
      if (button.textContent !== item.name) button.textContent = item.name;
      button.dataset.index = String(index);
      button.dataset.action = item.action ? "1" : "0";
      // A switch (the music) says whether it is on.
      if (typeof item.pressed === "boolean") button.setAttribute("aria-pressed", String(item.pressed));
      else button.removeAttribute("aria-pressed");
      put(button, item);
    });
    buttons.splice(state.items.length).forEach(function (gone) {
      if (gone.parentNode) gone.parentNode.removeChild(gone);
    });
    // The page's focus follows the ring, unless it is somewhere of its own (the log panel).
    state.items.forEach(function (item, index) {
      var active = document.activeElement;
      var free = !active || active === document.body || active === canvas || root.contains(active);
      if (item.focused && free && active !== buttons[index]) buttons[index].focus({ preventScroll: true });
    });
  }

  function say(text) {
    // A new node each time: the same words said again are heard again.
    var line = element("p");
    line.textContent = text;
    said.replaceChildren(line);
  }

  function show() {
    if (!state) return;
    if (heading.textContent !== state.title) heading.textContent = state.title;
    heading.hidden = !state.title; // a screen the table does not name (the splash)
    root.dataset.screen = state.screen;
    fill(screenTexts, state.texts);
    dialogPart.hidden = !state.dialog;
    if (dialogHeading.textContent !== state.dialogTitle) dialogHeading.textContent = state.dialogTitle;
    dialogHeading.hidden = !state.dialogTitle;
    fill(dialogTexts, state.dialogTexts);
    // Under a dialog or a host's view the screen takes nothing: a screen
    // reader leaves it too.
    screenPart.inert = state.dialog || hostCovers;
    dialogPart.inert = hostCovers;
    showItems();
  }

  function mirror(report) {
    place = report.screen;
    var next = report.state;
    var fresh = next.announce !== undefined && (!state || next.announceSerial !== state.announceSerial);
    state = next;
    show();
    if (!fresh) return;
    if (hostCovers) held = next.announce;
    else say(next.announce);
  }

  // The host's views (host.js places the pictures): what they say, and the
  // close button of a full-screen one, pressed as a finger on it.
  var hostShown = {};
  function hostViews(viewState) {
    hostState = viewState;
    var s = viewState.frameWidth > 0 ? canvas.clientWidth / viewState.frameWidth : 1;
    var keep = {};
    var covering = false;
    viewState.views.forEach(function (view) {
      keep[view.key] = true;
      if (view.kind === "toast") {
        if (!hostShown[view.key]) say(view.text);
        hostShown[view.key] = hostShown[view.key] || element("span");
        return;
      }
      var shown = hostShown[view.key];
      if (!shown) {
        if (view.kind === "close") {
          shown = element("button", "mirror-item");
          shown.type = "button";
          shown.addEventListener("click", function () {
            var v = shown.view;
            if (typeof Module._quillmere_host_tap === "function")
              Module._quillmere_host_tap(v.x + v.width / 2, v.y + v.height / 2);
          });
          shown.addEventListener("keydown", hostKey);
          shown.addEventListener("keyup", hostKey);
        } else if (view.kind === "full") {
          shown = element("div", "mirror-cover");
          shown.setAttribute("role", "dialog");
          shown.setAttribute("aria-modal", "true");
        } else {
          shown = element("p", "mirror-quiet");
        }
        hostShown[view.key] = shown;
        hostPart.appendChild(shown);
      }
      shown.view = view;
      if (view.kind === "full") {
        covering = true;
        var title = view.text.split("\n")[0];
        if (shown.getAttribute("aria-label") !== title) shown.setAttribute("aria-label", title);
        var words = shown.querySelector("p") || shown.appendChild(element("p", "mirror-quiet"));
        if (words.textContent !== view.text) words.textContent = view.text;
        putView(shown, view, { x: 0, y: 0 }, s);
      } else if (view.kind === "close") {
        // Within its full-screen view; the portal is no advertisement.
        var full = viewState.views.filter(function (other) {
          return other.kind === "full";
        })[0];
        var closeName = full && full.screenKind === "portal" ? "ポータルを閉じる" : "広告を閉じる";
        if (shown.textContent !== closeName) shown.textContent = closeName;
        putView(shown, view, full || { x: 0, y: 0 }, s);
      } else if (shown.textContent !== view.text) {
        shown.textContent = view.text;
      }
    });
    Object.keys(hostShown).forEach(function (key) {
      if (keep[key]) return;
      var gone = hostShown[key];
      if (gone.parentNode) gone.parentNode.removeChild(gone);
      delete hostShown[key];
    });
    // The close button belongs to its full-screen view.
    var full = hostShown.full;
    if (full && hostShown.close && hostShown.close.parentNode !== full) full.appendChild(hostShown.close);
    var wasCovering = hostCovers;
    hostCovers = covering;
    if (covering !== wasCovering) {
      show();
      if (covering && hostShown.close) hostShown.close.focus({ preventScroll: true });
      if (!covering && held !== null) {
        say(held);
        held = null;
      }
    }
  }

  function putView(shown, view, within, s) {
    shown.style.left = (view.x - within.x) * s + "px";
    shown.style.top = (view.y - within.y) * s + "px";
    shown.style.width = view.width * s + "px";
    shown.style.height = view.height * s + "px";
  }

  function hostKey(event) {
    if (event.key !== "Enter" && event.key !== " ") return;
    event.preventDefault();
    event.stopPropagation();
    if (event.type === "keydown" && !event.repeat) event.currentTarget.click();
  }

  // The canvas changes size with the window: the buttons follow.
  window.addEventListener("resize", function () {
    show();
    if (hostState) hostViews(hostState);
  });

  window.Module = window.Module || {};
  Module.host = Module.host || {};
  Module.host.mirror = mirror;
  Module.host.mirrorHostViews = hostViews;
})();
