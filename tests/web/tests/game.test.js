// The page played as a whole: the whole-game monkey through every side road,
// the host's views on a phone, a tablet and in landscape, and the starts
// that cannot reach the configuration server or wait long for it.
"use strict";

const assert = require("node:assert/strict");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { after, before, describe, test } = require("node:test");

const s = require("../lib/support.js");
const { decodePng } = require("../lib/png.js");

const sampleName = "kw-json-bucket/date/quillmere_sample.json";
const sample = JSON.parse(fs.readFileSync(path.join(s.root, "resources/server", sampleName), "utf8"));

// The sample configuration with status_a's settings changed.
function writeConfig(status) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "quillmere-config-"));
  const document = JSON.parse(JSON.stringify(sample));
  Object.assign(document.status_a, status);
  fs.mkdirSync(path.dirname(path.join(dir, sampleName)), { recursive: true });
  fs.writeFileSync(path.join(dir, sampleName), JSON.stringify(document));
  return dir;
}

const isError = (line) => line.type === "error" || line.type === "pageerror";
const events = (lines, name) =>
  lines.filter((line) => line.text.includes(`"event":"${name}"`)).map((line) => line.text);

// Counts the game's frames (emscripten's hook after each run of its main
// loop) and keeps every host view's box as it shows, with the canvas's.
function watchPage(context) {
  return context.addInitScript(() => {
    window.gameFrames = 0;
    window.seenViews = [];
    window.Module = window.Module || {};
    Module.postMainLoop = () => {
      window.gameFrames += 1;
    };
    document.addEventListener("DOMContentLoaded", () => {
      const layer = document.getElementById("host-views");
      new MutationObserver(() => {
        const canvas = document.getElementById("canvas").getBoundingClientRect();
        for (const element of layer.children) {
          const box = element.getBoundingClientRect();
          window.seenViews.push({
            view: element.dataset.view,
            kind: element.dataset.kind,
            place: element.dataset.place,
            box: { x: box.x, y: box.y, width: box.width, height: box.height },
            canvas: { width: canvas.width, height: canvas.height },
          });
        }
      }).observe(layer, { childList: true, subtree: true, attributes: true, characterData: true });
    });
  });
}

// Waits for the autoplay's summary while the game's frames keep coming;
// fails at a page error or when no frame came for stallMs.
async function playThrough(game, timeoutMs, stallMs = 10000) {
  const end = Date.now() + timeoutMs;
  let frames = -1,
    lastFrameAt = Date.now();
  for (;;) {
    const summary = game.lines.find((line) => /^autoplay: \d+ of /.test(line.text));
    if (summary) return summary.text;
    const errors = game.lines.filter((line) => line.type === "pageerror");
    assert.deepEqual(errors, [], "the page threw");
    const now = await game.page.evaluate(() => window.gameFrames);
    if (now !== frames) {
      frames = now;
      lastFrameAt = Date.now();
    }
    assert.ok(
      Date.now() - lastFrameAt < stallMs,
      `no frame for ${stallMs} ms after ${frames}; the last lines:\n${game.lines
        .slice(-10)
        .map((l) => l.text)
        .join("\n")}`,
    );
    assert.ok(
      Date.now() < end,
      `no summary within ${timeoutMs} ms; the situations played:\n${game.lines
        .filter((l) => /^situation /.test(l.text))
        .map((l) => l.text)
        .join("\n")}`,
    );
    await new Promise((resolve) => setTimeout(resolve, 500));
  }
}

// Every host view within the game's letterboxed viewport (never in the
// bars), the banner along its bottom edge, as wide as it.
function checkViewsInViewport(views, viewport) {
  const frame = s.designFrame(viewport);
  const screen = { x: frame.x, y: frame.y, width: 640 * frame.scale, height: 1136 * frame.scale };
  const inside = (box) =>
    box.x >= screen.x - 1 &&
    box.y >= screen.y - 1 &&
    box.x + box.width <= screen.x + screen.width + 1 &&
    box.y + box.height <= screen.y + screen.height + 1;
  assert.ok(views.length > 0, "no host view showed");
  for (const seen of views) {
    assert.deepEqual(seen.canvas, viewport, "the canvas does not fill the page");
    if (seen.view === "notice") continue;
    assert.ok(
      inside(seen.box),
      `${seen.view} ${seen.kind || seen.place || ""} at ${JSON.stringify(seen.box)} leaves the game's screen ${JSON.stringify(screen)}`,
    );
  }
  const unit = screen.width / 320;
  const banner = views.find((seen) => seen.view === "banner");
  assert.ok(banner, "no banner showed");
  assert.ok(
    Math.abs(banner.box.y + banner.box.height - (screen.y + screen.height)) < 1 &&
      Math.abs(banner.box.width - screen.width) < 1 &&
      Math.abs(banner.box.height - 50 * unit) < 1,
    `the banner at ${JSON.stringify(banner.box)} on the screen ${JSON.stringify(screen)}`,
  );
  for (const rectangle of views.filter((seen) => seen.view === "rectangle")) {
    assert.ok(
      Math.abs(rectangle.box.width - 300 * unit) < 1 && Math.abs(rectangle.box.height - 250 * unit) < 1,
      `rectangle ${rectangle.place}: ${JSON.stringify(rectangle.box)}`,
    );
  }
}

// The runs are long and each has a browser of its own: side by side.
describe("the page as a whole", { concurrency: true }, () => {
  let web;
  before(async () => {
    web = await s.startStaticServer();
  });
  after(async () => {
    await web.close();
  });

  describe("the whole game", () => {
    test("the monkey plays five situations through every side road, and nothing stops or falls", async () => {
      const config = await s.startConfigServer(writeConfig({ review_count: 2 }));
      const { context } = await s.launchPhone();
      try {
        await watchPage(context);
        // The privacy link opens a tab of its own, which hides the page and
        // so sends the game to the background until a player comes back.
        await context.addInitScript(() => {
          window.open = () => null;
        });
        const game = await s.openGame(
          context,
          web.url,
          {
            autoplay: "5",
            monkey: "300",
            seed: "11",
            host: "movie_warmup=0.5;movie_seconds=1.5;interstitial_warmup=0.5;unclaimed=2",
          },
          config.base,
        );
        const summary = await playThrough(game, 480000);
        assert.match(summary, /^autoplay: 5 of 5 situations finished, 300 random events, seed 11, ok$/);

        // The host flows the desktop's monkey reaches: the hint's movie watched
        // and closed early, the title's movie and the reward portal, share,
        // the review links, and volumes of both kinds.
        assert.ok(
          events(game.lines, "movieFinished").some((line) => line.includes('"watched":"true"')),
          "no movie watched",
        );
        assert.ok(
          events(game.lines, "movieFinished").some((line) => line.includes('"watched":"false"')),
          "no movie closed early",
        );
        for (const name of [
          "openRakutenPortal",
          "portalClosed",
          "shareTwitter",
          "openURL",
          "interstitialClosed",
        ])
          assert.ok(events(game.lines, name).length > 0, `no ${name}`);
        const volumes = new Set(
          events(game.lines, "sendScreen")
            .map((line) => /ステージセレクト(\d)/.exec(line)?.[1])
            .filter(Boolean),
        );
        assert.ok(
          [...volumes].some((v) => v < 3) && [...volumes].some((v) => v >= 3),
          `volumes played: ${[...volumes]}`,
        );
        checkViewsInViewport(await game.page.evaluate(() => window.seenViews), s.phone.viewport);
        assert.deepEqual(game.lines.filter(isError), []);
      } finally {
        await context.close();
        await config.stop();
      }
    });
  });

  describe("the host's views on every shape", { concurrency: 3 }, () => {
    // A trap after every answer: its rectangle (place 1) and its close button
    // under it, which must stay the game's.
    const closeImage = decodePng(
      fs.readFileSync(path.join(s.desktopDir, "resources/Common/images/dialog/btn_close.png")),
    );
    const trapClose = { x: 320, y: closeImage.height / 2 + 200 }; // TrapAd's button, in design units

    for (const [name, device] of [
      ["a phone", s.phone],
      ["a tablet", s.tablet],
      ["landscape", s.landscape],
    ]) {
      test(`on ${name} (${device.viewport.width} x ${device.viewport.height}) lie in the game's screen and leave its buttons to it`, async () => {
        const config = await s.startConfigServer(writeConfig({ trap_count: 1 }));
        const { context } = await s.launchPhone(undefined, [], device);
        try {
          await watchPage(context);
          // A touch on the trap's close button the moment its rectangle shows.
          const at = s.designFrame(device.viewport).point(trapClose.x, trapClose.y);
          await context.addInitScript((point) => {
            document.addEventListener("DOMContentLoaded", () => {
              const layer = document.getElementById("host-views");
              new MutationObserver(() => {
                if (window.trapTouched || !layer.querySelector("[data-view=rectangle][data-place='1']"))
                  return;
                window.trapTouched = true;
                const canvas = document.getElementById("canvas");
                const touch = new Touch({
                  identifier: 7,
                  target: canvas,
                  clientX: point.x,
                  clientY: point.y,
                });
                for (const type of ["touchstart", "touchend"]) {
                  const down = type === "touchstart";
                  canvas.dispatchEvent(
                    new TouchEvent(type, {
                      bubbles: true,
                      cancelable: true,
                      touches: down ? [touch] : [],
                      targetTouches: down ? [touch] : [],
                      changedTouches: [touch],
                    }),
                  );
                }
              }).observe(layer, { childList: true, subtree: true });
            });
          }, at);
          const game = await s.openGame(context, web.url, { autoplay: "1", seed: "5" }, config.base);
          const summary = await playThrough(game, 180000);
          assert.match(summary, /^autoplay: 1 of 1 situations finished, .*, ok$/);
          assert.ok(await game.page.evaluate(() => window.trapTouched), "no trap showed");
          assert.deepEqual(
            events(game.lines, "adClick"),
            [],
            "a touch on a button of the game reached an advertisement",
          );
          checkViewsInViewport(await game.page.evaluate(() => window.seenViews), device.viewport);
          assert.deepEqual(game.lines.filter(isError), []);
        } finally {
          await context.close();
          await config.stop();
        }
      });
    }
  });

  describe("a first visit", () => {
    test("that cannot reach the configuration server plays the bundled document's stages", async () => {
      const { context } = await s.launchPhone();
      try {
        // Nothing listens on port 1: the connection is refused.
        const game = await s.openGame(context, web.url, { autoplay: "0" }, "https://127.0.0.1:1");
        const summary = await s.waitForLine(game.lines, /^autoplay: /, 60000);
        assert.match(summary, /, ok$/);
        const top = game.lines.find((line) => /^screen top /.test(line.text)).text;
        assert.doesNotMatch(top, /hearts 0\/0/, top);
        assert.ok(
          game.lines.some((line) => /the stages of this run come from the bundled document/.test(line.text)),
        );
        assert.ok(!game.lines.some((line) => /parse error|no stages/.test(line.text)));
      } finally {
        await context.close();
      }
    });

    test("on a slow network waits for the stages without a parse error", async () => {
      const config = await s.startSlowConfigServer(path.join(s.root, "resources/server"), 4000);
      const { context } = await s.launchPhone();
      try {
        const game = await s.openGame(context, web.url, { autoplay: "0" }, config.base);
        const summary = await s.waitForLine(game.lines, /^autoplay: /, 60000);
        assert.match(summary, /, ok$/);
        assert.ok(Date.now() - game.started >= 4000, "the top screen came before the answer");
        const top = game.lines.find((line) => /^screen top /.test(line.text)).text;
        assert.doesNotMatch(top, /hearts 0\/0/, top);
        assert.ok(
          !game.lines.some((line) => /parse error|no stages|bundled document/.test(line.text)),
          game.lines
            .filter((line) => /parse error|no stages|bundled/.test(line.text))
            .map((l) => l.text)
            .join("\n"),
        );
        assert.deepEqual(game.lines.filter(isError), []);
      } finally {
        await context.close();
        await config.stop();
      }
    });
  });
});
