// The page around the game: the testing options of its address, the game's
// log on the console and in a panel a tester can open (?log). The loading
// screen is loading.js; the game itself is quillmere.js.
"use strict";

(function () {
  var params = new URLSearchParams(location.search);
  // The desktop program's testing options, by the same names. The game
  // itself decides whether a page may take config-base and host.
  var options = ["autoplay", "seed", "monkey", "frames", "config-base", "host"];
  var args = [];
  options.forEach(function (name) {
    if (params.has(name)) args.push("--" + name, params.get(name));
  });

  // The player's wish for less motion, as the system says it, at the start
  // and whenever it changes: the game then holds its pulses still, makes its
  // slides instant moves and shows no particle effects.
  var motion = window.matchMedia ? window.matchMedia("(prefers-reduced-motion: reduce)") : null;
  args.push("--reduced-motion", motion && motion.matches ? "1" : "0");
  var motionValue = args.length - 1;
  if (motion) {
    motion.addEventListener("change", function (event) {
      args[motionValue] = event.matches ? "1" : "0"; // a start still to come
      if (Module.calledRun && Module._quillmere_reduced_motion)
        Module._quillmere_reduced_motion(event.matches ? 1 : 0);
    });
  }

  var lines = document.getElementById("log-lines");
  var panel = document.getElementById("log-panel");
  var kept = 0;
  function keep(line) {
    var item = document.createElement("li");
    item.textContent = line;
    lines.appendChild(item);
    if (++kept > 2000) {
      lines.removeChild(lines.firstChild);
      --kept;
    }
  }
  // The engine's lines start with their level ("ERROR/tag: ...").
  function print(line) {
    if (line.lastIndexOf("ERROR/", 0) === 0) console.error(line);
    else if (line.lastIndexOf("WARNING/", 0) === 0) console.warn(line);
    else console.log(line);
    keep(line);
  }

  if (params.has("log")) document.body.classList.add("with-log");
  document.getElementById("log-button").addEventListener("click", function () {
    panel.hidden = !panel.hidden;
  });
  document.getElementById("log-close").addEventListener("click", function () {
    panel.hidden = true;
  });

  window.Module = window.Module || {};
  Module.arguments = args;
  Module.canvas = document.getElementById("canvas");
  Module.print = print;
  Module.printErr = print;
})();
