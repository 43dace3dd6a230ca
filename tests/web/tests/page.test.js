// The page in Debian's headless chromium as a phone (390 x 844, pixel ratio
// 3, touch): served by a plain static server on 127.0.0.1, configured by the
// project's local HTTPS server.
"use strict";

const assert = require("node:assert/strict");
const { spawnSync } = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { after, before, describe, test } = require("node:test");

const s = require("../lib/support.js");
const { decodePng, resample, difference } = require("../lib/png.js");

const sampleName = "kw-json-bucket/date/quillmere_sample.json";
const sample = fs.readFileSync(path.join(s.root, "resources/server", sampleName), "utf8");

// The sample configuration with an interstitial after every situation.
function writeConfig() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "quillmere-config-"));
  const document = JSON.parse(sample);
  document.status_a.interstitial_count = 1;
  // Every answer good: whatever the autoplay chooses, a finished situation
  // earns its heart, so that the top screen shows the progress a reload keeps.
  for (const [member, stages] of Object.entries(document)) {
    if (!member.startsWith("data_")) continue;
    for (const section of stages.flatMap((stage) => stage.section)) {
      for (const n of [1, 2, 3, 4]) section[`score${n}`] = 2;
    }
  }
  fs.mkdirSync(path.dirname(path.join(dir, sampleName)), { recursive: true });
  const text = JSON.stringify(document);
  fs.writeFileSync(path.join(dir, sampleName), text);
  return { dir, text };
}

const isError = (line) => line.type === "error" || line.type === "pageerror";
const topLine = (lines) => [...lines].reverse().find((line) => /^screen top /.test(line.text))?.text;

let web;
const runs = []; // every page run's console, for the console check

before(async () => {
  web = await s.startStaticServer();
});
after(async () => {
  await web.close();
});

describe("the top screen", () => {
  test("is reached, and looks like the desktop build's picture of the same frame", async () => {
    const config = await s.startConfigServer();
    const { context } = await s.launchPhone();
    try {
      const game = await s.openGame(context, web.url, { autoplay: "0" }, config.base);
      runs.push(game.lines);
      await s.waitForLine(game.lines, /^autoplay: .*, ok$/);
      await s.waitForLine(game.lines, /^quillmere: finished with exit code 0$/);
      const page = decodePng(await game.page.screenshot());

      // The desktop program's headless picture of the top screen's first
      // frame, with the same (bundled) configuration.
      const dataDir = fs.mkdtempSync(path.join(os.tmpdir(), "quillmere-desktop-"));
      const picture = path.join(dataDir, "top.png");
      const run = spawnSync(
        path.join(s.desktopDir, "quillmere"),
        ["--headless", "--autoplay", "0", "--screenshot", picture, "--data-dir", dataDir],
        { encoding: "utf8" },
      );
      assert.equal(run.status, 0, run.stdout + run.stderr);
      const desktop = decodePng(fs.readFileSync(picture));
      assert.deepEqual([desktop.width, desktop.height], [640, 1136]);

      // The page's design area back at the design size. The banner's rows
      // are left out (the desktop's first frame may come before it shows).
      const frame = s.designFrame();
      const ratio = page.width / s.phone.viewport.width;
      const area = {
        x: frame.x * ratio,
        y: frame.y * ratio,
        width: 640 * frame.scale * ratio,
        height: 1136 * frame.scale * ratio,
      };
      const shown = resample(page, area, 640, 1136);
      const rows = 1136 - 100;
      const apart = difference(shown, desktop, rows);
      console.log(
        `top screen against the desktop: mean ${apart.mean.toFixed(2)}, far ${(apart.farShare * 100).toFixed(2)} %`,
      );
      assert.ok(
        apart.mean < 6 && apart.farShare < 0.03,
        `the page's top screen differs from the desktop's: mean ${apart.mean.toFixed(2)}, far ${(apart.farShare * 100).toFixed(2)} %`,
      );

      // The comparison tells screens apart: the splash's colours or a blank
      // canvas are far from it.
      const blank = { width: 640, height: 1136, pixels: Buffer.alloc(640 * 1136 * 4) };
      assert.ok(difference(blank, desktop, rows).mean > 40);
    } finally {
      await context.close();
      await config.stop();
    }
  });
});

describe("the loading screen", () => {
  // The bar's values as the page sets them, and when the game's first screen came.
  const watchBar = () => {
    window.barValues = [];
    const log = console.log;
    console.log = (...args) => {
      if (/^screen /.test(String(args[0])) && !window.firstScreenAt)
        window.firstScreenAt = window.barValues.length;
      log.apply(console, args);
    };
    document.addEventListener("DOMContentLoaded", () => {
      const bar = document.getElementById("loading-bar");
      new MutationObserver(() => window.barValues.push(Number(bar.getAttribute("aria-valuenow")))).observe(
        bar,
        { attributes: true, attributeFilter: ["aria-valuenow"] },
      );
    });
  };

  test("moves its bar with the bytes, forward only, before the game's first screen, and then hides", async () => {
    // With the configuration server: a download that fails brings the
    // bundled document's pack, with a short bar of its own after this one.
    const config = await s.startConfigServer();
    const { context } = await s.launchPhone();
    try {
      const page = context.pages()[0] || (await context.newPage());
      await page.addInitScript(watchBar);
      // A network slow enough for the bytes to come in many pieces.
      const cdp = await context.newCDPSession(page);
      await cdp.send("Network.enable");
      await cdp.send("Network.emulateNetworkConditions", {
        offline: false,
        latency: 20,
        downloadThroughput: 40e6 / 8,
        uploadThroughput: 10e6 / 8,
      });
      const lines = s.recordConsole(page);
      await page.goto(`${web.url}?autoplay=0&config-base=${encodeURIComponent(config.base)}`);
      await s.waitForLine(lines, /^screen top /);
      const seen = await page.evaluate(() => ({ values: window.barValues, first: window.firstScreenAt }));
      const before = seen.values.slice(0, seen.first);
      assert.ok(
        before.filter((value) => value > 0 && value < 100).length >= 5,
        `the bar did not move before the first screen: ${before.join(", ")}`,
      );
      assert.deepEqual(
        before,
        [...before].sort((a, b) => a - b),
        "the bar went back",
      );
      assert.ok(await page.locator("#loading").isHidden(), "the loading screen still shows over the game");
    } finally {
      await context.close();
      await config.stop();
    }
  });

  // The program's two files (named by their contents); each that cannot be
  // had stops the loading screen with its own log line.
  for (const { file, pattern, line } of [
    {
      file: "its .wasm",
      pattern: /\/quillmere\.[0-9a-f]{12}\.wasm$/,
      line: /^quillmere: the program could not be loaded: /,
    },
    {
      file: "its script",
      pattern: /\/quillmere\.[0-9a-f]{12}\.js$/,
      line: /^quillmere: the program's script .* could not be loaded/,
    },
  ]) {
    test(`says so when the program (${file}) cannot be had, with a log line and a way to try again`, async () => {
      const { context } = await s.launchPhone();
      try {
        const page = context.pages()[0] || (await context.newPage());
        let refused = true;
        await page.route(pattern, (route) => (refused ? route.abort("connectionreset") : route.continue()));
        const lines = s.recordConsole(page);
        await page.goto(`${web.url}?autoplay=0`);
        await s.waitForLine(lines, line);
        assert.equal(await page.locator("#loading-text").textContent(), "読み込めませんでした");
        const retry = page.locator("#loading-retry");
        assert.ok(await retry.isVisible());
        // Trying again once the network is back starts the game.
        refused = false;
        const again = s.recordConsole(page);
        await retry.click();
        await s.waitForLine(again, /^screen top /);
      } finally {
        await context.close();
      }
    });
  }
});

describe("the packs of files", () => {
  const volumePack = /\/(Date|Friend)\d\.[0-9a-f]{12}\.pack$/;
  const packName = (url) => /\/([A-Za-z0-9]+)\.[0-9a-f]{12}\.pack$/.exec(url)?.[1];

  test("a first visit takes the first pack before the top screen and a volume's when it opens; a second takes none from the network", async () => {
    const config = await s.startConfigServer();
    const { context, profile } = await s.launchPhone();
    try {
      const page = context.pages()[0] || (await context.newPage());
      const fetched = [];
      const stageDocuments = [];
      page.on("request", (request) => {
        if (packName(request.url())) fetched.push({ name: packName(request.url()), at: Date.now() });
        if (/\.data$|\.json$/.test(new URL(request.url()).pathname)) stageDocuments.push(request.url());
      });
      const lines = s.recordConsole(page);
      await page.goto(`${web.url}?autoplay=1&config-base=${encodeURIComponent(config.base)}`);
      await s.waitForLine(lines, /^screen top /);
      const atTop = Date.now();
      // The stage document once, from the configuration server: the bundled
      // one (its own pack) is for a download that failed.
      assert.deepEqual(
        stageDocuments.filter((url) => !url.startsWith(config.base)),
        [],
        "the page fetched a stage document of its own beside the download",
      );
      assert.equal(stageDocuments.filter((url) => url.startsWith(config.base)).length, 1);
      assert.deepEqual(
        fetched
          .filter((each) => each.at <= atTop)
          .map((each) => each.name)
          .filter((name) => name !== "shared" && name !== "music"),
        ["first"],
        "the top screen waited for more than the first pack",
      );
      const selected = await s.waitForLine(lines, /^screen stage_select volume /);
      await s.waitForLine(lines, /^autoplay: .*, ok$/, 120000);
      assert.ok(!fetched.some((each) => each.name === "document"), "the bundled document came too");
      // The music, asked for by the top screen, played only once its pack came.
      assert.ok(
        fetched.some((each) => each.name === "music"),
        "no music pack",
      );
      assert.deepEqual(
        lines.filter((line) => /sound file .* not found/.test(line.text)).map((line) => line.text),
        [],
      );
      const volumes = fetched.map((each) => each.name).filter((name) => /^(Date|Friend)\d$/.test(name));
      assert.equal(volumes.length, 1, `volume packs fetched: ${volumes.join(", ")} (${selected})`);
      assert.ok(fetched.some((each) => each.name === "shared"));
    } finally {
      await context.close();
    }
    // The same profile again: every pack from IndexedDB.
    const again = await s.launchPhone(profile);
    try {
      const page = again.context.pages()[0] || (await again.context.newPage());
      const fetched = [];
      page.on("request", (request) => {
        if (packName(request.url())) fetched.push(packName(request.url()));
      });
      const lines = s.recordConsole(page);
      await page.goto(`${web.url}?autoplay=1&config-base=${encodeURIComponent(config.base)}`);
      await s.waitForLine(lines, /^autoplay: .*, ok$/, 120000);
      assert.deepEqual(fetched, [], "packs came from the network again");
    } finally {
      await again.context.close();
      await config.stop();
    }
  });

  test("a volume's pack cut short is tried again; one that cannot be had leaves the top screen as it was", async () => {
    const { context } = await s.launchPhone();
    try {
      const page = context.pages()[0] || (await context.newPage());
      // The first answer cut short, then refused until let through.
      let answers = 0;
      let through = false;
      await page.route(volumePack, async (route) => {
        ++answers;
        if (through) {
          await route.continue();
        } else if (answers === 1) {
          const response = await route.fetch();
          const body = await response.body();
          await route.fulfill({
            status: 200,
            contentType: "application/octet-stream",
            body: body.subarray(0, body.length >> 1),
          });
        } else {
          await route.abort("connectionreset");
        }
      });
      await page.addInitScript(() => {
        window.loadingTexts = [];
        document.addEventListener("DOMContentLoaded", () => {
          const text = document.getElementById("loading-text");
          new MutationObserver(() => window.loadingTexts.push(text.textContent)).observe(text, {
            childList: true,
            characterData: true,
            subtree: true,
          });
        });
      });
      const lines = s.recordConsole(page);
      await page.goto(`${web.url}?autoplay=1`);
      await s.waitForLine(
        lines,
        /^quillmere: the pack .* could not be loaded: cut short at \d+ of \d+ bytes; trying again in 1 s$/,
        60000,
      );
      await s.waitForLine(
        lines,
        /^quillmere: the pack .* could not be loaded: .*; trying again in 3 s$/,
        60000,
      );
      await s.waitForLine(lines, /^quillmere: the pack .* could not be loaded: [^;]*$/, 60000);
      await s.waitForLine(lines, /the volume's pictures could not be had; the top screen stays/);
      assert.ok(
        (await page.evaluate(() => window.loadingTexts)).includes("読み込めませんでした"),
        "the player was not told",
      );
      assert.ok(
        !lines.some((line) => /^screen stage_select /.test(line.text)),
        "the stage select screen came without its pack",
      );
      // The top screen still takes the tap: with the network back, the volume opens.
      through = true;
      await s.waitForLine(lines, /^screen stage_select /, 60000);
      assert.ok(!lines.some((line) => line.type === "pageerror"), "the page threw");
    } finally {
      await context.close();
    }
  });
});

describe("a player's session", () => {
  let config, configText, profile, context;
  let play, views, tapped;

  before(async () => {
    const written = writeConfig();
    configText = written.text;
    config = await s.startConfigServer(written.dir);
    ({ context, profile } = await s.launchPhone());
    await context.addInitScript(() => {
      // Every host view the page shows, with where it is on the page; and
      // the first rectangle touched the moment it shows (the autoplay moves
      // on from a screen soon after), by a touch on the canvas below it.
      window.seenViews = [];
      window.touchedRectangle = null;
      const touch = (type, x, y) => {
        const canvas = document.getElementById("canvas");
        const point = new Touch({ identifier: 1, target: canvas, clientX: x, clientY: y });
        const down = type !== "touchend";
        canvas.dispatchEvent(
          new TouchEvent(type, {
            bubbles: true,
            cancelable: true,
            touches: down ? [point] : [],
            targetTouches: down ? [point] : [],
            changedTouches: [point],
          }),
        );
      };
      document.addEventListener("DOMContentLoaded", () => {
        const layer = document.getElementById("host-views");
        new MutationObserver(() => {
          for (const element of layer.children) {
            const box = element.getBoundingClientRect();
            window.seenViews.push({
              view: element.dataset.view,
              kind: element.dataset.kind,
              place: element.dataset.place,
              box: { x: box.x, y: box.y, width: box.width, height: box.height },
            });
            if (element.dataset.view === "rectangle" && !window.touchedRectangle) {
              window.touchedRectangle = element.dataset.place;
              touch("touchstart", box.x + box.width / 2, box.y + box.height / 2);
              touch("touchend", box.x + box.width / 2, box.y + box.height / 2);
            }
          }
        }).observe(layer, { childList: true, subtree: true, attributes: true, characterData: true });
      });
    });
    play = await s.openGame(context, web.url, { autoplay: "2" }, config.base);
    runs.push(play.lines);
    await s.waitForLine(play.lines, /^autoplay: /, 240000);
    views = await play.page.evaluate(() => window.seenViews);
    tapped = await play.page.evaluate(() => window.touchedRectangle);
  });
  after(async () => {
    await context?.close();
    await config?.stop();
  });

  test("?autoplay=2 plays two situations through touches and reports ok", async () => {
    const summary = await s.waitForLine(play.lines, /^autoplay: /, 1000);
    assert.match(summary, /^autoplay: 2 of 2 situations finished, .*, ok$/);
    assert.equal(play.lines.filter((line) => /^situation /.test(line.text)).length, 2);
  });

  test("the rectangles and the interstitial show over the canvas at the desktop host's places", () => {
    // The host's screen is the game's letterboxed viewport, as on a desktop.
    const frame = s.designFrame();
    const screen = { x: frame.x, y: frame.y, width: 640 * frame.scale, height: 1136 * frame.scale };
    const unit = screen.width / 320; // the host's unit, in CSS pixels here
    const shownRectangles = play.lines
      .map((line) => /"event":"showRectangle","place":"(\d+)","y":"([\d.]+)"/.exec(line.text))
      .filter(Boolean);
    assert.ok(shownRectangles.length > 0, "no rectangle was shown");
    for (const [, place, y] of shownRectangles) {
      const box = views.find((seen) => seen.view === "rectangle" && seen.place === place)?.box;
      assert.ok(box, `rectangle ${place} was not on the page`);
      // 300 x 250 units, centred, its bottom y frame pixels above the screen's.
      const expected = {
        x: screen.x + (screen.width - 300 * unit) / 2,
        y: screen.y + screen.height - Number(y) / s.phone.deviceScaleFactor - 250 * unit,
        width: 300 * unit,
        height: 250 * unit,
      };
      for (const key of Object.keys(expected))
        assert.ok(
          Math.abs(box[key] - expected[key]) < 1,
          `rectangle ${place} ${key}: ${box[key]} for ${expected[key]}`,
        );
    }
    const interstitial = views.find((seen) => seen.view === "full" && seen.kind === "interstitial");
    assert.ok(interstitial, "no interstitial was on the page");
    for (const key of Object.keys(screen))
      assert.ok(Math.abs(interstitial.box[key] - screen[key]) < 1, `interstitial ${key}`);
    const close = views.find((seen) => seen.view === "close")?.box;
    assert.ok(
      close &&
        Math.abs(close.x - (screen.x + screen.width - 48 * unit)) < 1 &&
        Math.abs(close.y - (screen.y + 12 * unit)) < 1 &&
        Math.abs(close.width - 36 * unit) < 1,
      `the close button is at ${JSON.stringify(close)}`,
    );
  });

  test("a rectangle takes a touch: the host counts it, the game does not see it", () => {
    assert.ok(tapped, "no rectangle was touched");
    assert.ok(
      play.lines.some((line) =>
        line.text.includes(`"event":"adClick","kind":"rectangle","place":"${tapped}"`),
      ),
      "the touch on the rectangle was not the host's",
    );
  });

  const storedPage = async (page) =>
    page.evaluate(() => {
      const read = (name) => {
        try {
          return Module.FS.readFile(name, { encoding: "utf8" });
        } catch {
          return null;
        }
      };
      return { stages: read("/data/data.json"), store: read("/data/settings.sqlite") !== null };
    });

  test("a reload keeps the progress and the stage file", async () => {
    const played = topLine(play.lines);
    assert.match(played, /hearts [1-9]/, "the play earned no heart");
    const stored = await storedPage(play.page);
    assert.equal(stored.stages, configText);
    assert.ok(stored.store);

    // The page again, stopping at the top screen this time.
    const again = s.recordConsole(play.page);
    runs.push(again);
    await play.page.goto(`${web.url}?autoplay=0&config-base=${encodeURIComponent(config.base)}`);
    await s.waitForLine(again, /^autoplay: /);
    assert.equal(topLine(again), played);
    assert.equal((await storedPage(play.page)).stages, configText);
  });

  test("a closed and reopened browser keeps them", async () => {
    const played = topLine(play.lines);
    await context.close();
    ({ context } = await s.launchPhone(profile));
    const game = await s.openGame(context, web.url, { autoplay: "0" }, config.base);
    runs.push(game.lines);
    await s.waitForLine(game.lines, /^autoplay: /);
    assert.equal(topLine(game.lines), played);
    assert.equal((await storedPage(game.page)).stages, configText);
  });

  test("a reload with the configuration server gone keeps the stages", async () => {
    const game = await s.openGame(context, web.url, { autoplay: "0" }, config.base);
    await s.waitForLine(game.lines, /^autoplay: /);
    const before = topLine(game.lines);
    await config.stop();
    const gone = s.recordConsole(game.page);
    await game.page.reload();
    await s.waitForLine(gone, /^autoplay: /);
    assert.match(gone.find((line) => /^autoplay: /.test(line.text)).text, /, ok$/);
    assert.ok(
      gone.some((line) => /HttpClient: GET .* failed/.test(line.text)),
      "the configuration download did not fail",
    );
    assert.equal(topLine(gone), before);
    assert.equal((await storedPage(game.page)).stages, configText);
    // The only errors: the browser's own lines about the server it could not reach.
    const errors = gone
      .filter(isError)
      .filter((line) => !/net::ERR_CONNECTION_REFUSED|Failed to load resource/.test(line.text));
    assert.deepEqual(errors, []);
  });
});

describe("the host's full-screen views and banner", () => {
  test("the movie and the portal show over the canvas and take touches; so does the banner; sound starts with the first touch; a hidden page is in the background", async () => {
    const config = await s.startConfigServer();
    const { context } = await s.launchPhone();
    try {
      const game = await s.openGame(
        context,
        web.url,
        { host: "movie_warmup=0;movie_seconds=8" },
        config.base,
      );
      runs.push(game.lines);
      const page = game.page;
      await s.waitForLine(game.lines, /"event":"checkUnclaimeCount"/); // the top screen asks when it shows
      await page.waitForTimeout(1000); // its entering animation
      assert.equal(await page.evaluate(() => Module.SDL2?.audioContext?.state), "suspended");

      // The portal button, where the top screen's layout puts it.
      const layout = JSON.parse(
        fs.readFileSync(path.join(s.desktopDir, "resources/layouts/Common/scenes/TopScene.csb"), "utf8"),
      );
      const button = (layout.root || layout).children.find((node) => node.name === "btn_rakuten");
      const frame = s.designFrame();
      const at = frame.point(button.position[0], button.position[1]);

      // First the movie (ready at once here), which a touch on its close button ends unwatched.
      await page.touchscreen.tap(at.x, at.y);
      const movie = page.locator("[data-view=full][data-kind=movie]");
      await movie.waitFor({ timeout: 5000 });
      const box = await movie.boundingBox();
      const screen = { x: frame.x, y: frame.y, width: 640 * frame.scale, height: 1136 * frame.scale };
      for (const key of Object.keys(screen))
        assert.ok(Math.abs(box[key] - screen[key]) < 1, `movie ${key}: ${JSON.stringify(box)}`);
      assert.match(await movie.textContent(), /報酬まであと \d 秒/);
      assert.equal(await page.evaluate(() => Module.SDL2.audioContext.state), "running");

      // Hidden, the page sends the game to the background: the movie's
      // countdown (the host's time) stands still until the page shows again.
      const secondsLeft = async () => Number(/あと (\d+) 秒/.exec(await movie.textContent())[1]);
      const setHidden = (hidden) =>
        page.evaluate((value) => {
          Object.defineProperty(document, "hidden", { configurable: true, get: () => value });
          Object.defineProperty(document, "visibilityState", {
            configurable: true,
            get: () => (value ? "hidden" : "visible"),
          });
          document.dispatchEvent(new Event("visibilitychange"));
        }, hidden);
      const before = await secondsLeft();
      await setHidden(true);
      await page.waitForTimeout(3000);
      await setHidden(false);
      await page.waitForTimeout(200);
      assert.ok(
        (await secondsLeft()) >= before - 1,
        `the countdown went from ${before} to ${await secondsLeft()} while hidden`,
      );

      const close = await page.locator("[data-view=close]").boundingBox();
      await page.touchscreen.tap(close.x + close.width / 2, close.y + close.height / 2);
      await movie.waitFor({ state: "detached", timeout: 5000 });
      await s.waitForLine(game.lines, /"event":"movieFinished","watched":"false"/, 5000);

      // Watched to its end, the movie gives the reward and the portal opens.
      await page.waitForTimeout(500);
      await page.touchscreen.tap(at.x, at.y);
      await s.waitForLine(game.lines, /"event":"movieFinished","watched":"true"/, 15000);
      const portal = page.locator("[data-view=full][data-kind=portal]");
      await portal.waitFor({ timeout: 5000 });
      assert.match(await portal.textContent(), /ごほうびポータル/);
      // A touch beside the close button stays with the portal.
      await page.touchscreen.tap(195, 500);
      await page.waitForTimeout(300);
      assert.equal(await portal.count(), 1);
      const portalClose = await page.locator("[data-view=close]").boundingBox();
      await page.touchscreen.tap(
        portalClose.x + portalClose.width / 2,
        portalClose.y + portalClose.height / 2,
      );
      await portal.waitFor({ state: "detached", timeout: 5000 });
      await s.waitForLine(game.lines, /"event":"portalClosed"/, 5000);

      // The banner along the bottom of the game's screen, above the bar below it.
      const banner = await page.locator("[data-view=banner]").boundingBox();
      assert.ok(
        Math.abs(banner.y + banner.height - (frame.y + 1136 * frame.scale)) < 1 &&
          Math.abs(banner.width - 390) < 1,
        JSON.stringify(banner),
      );
      await page.touchscreen.tap(banner.x + banner.width / 2, banner.y + banner.height / 2);
      await s.waitForLine(game.lines, /"event":"adClick","kind":"banner"/, 5000);
    } finally {
      await context.close();
      await config.stop();
    }
  });
});

describe("the address", () => {
  test("a page served from elsewhere than this machine ignores config-base and the autoplay's options", async () => {
    const config = await s.startConfigServer();
    // The page under a name of its own, which resolves here; every other
    // name resolves nowhere, so nothing leaves the machine.
    const { context } = await s.launchPhone(undefined, [
      "--host-resolver-rules=MAP quillmere.test 127.0.0.1, MAP * ~NOTFOUND",
    ]);
    try {
      const url = web.url.replace("127.0.0.1", "quillmere.test");
      // frames=1 would leave a dead splash; the autoplay would play the player's game.
      const game = await s.openGame(
        context,
        url,
        { autoplay: "3", monkey: "50", seed: "4", frames: "1" },
        config.base,
      );
      const requests = [];
      game.page.on("request", (request) => requests.push(request.url()));
      // The top screen, left to the player (a release page's host has no reward portal to ask).
      await s.waitForLine(game.lines, /"event":"checkNetwork"/);
      assert.ok(
        game.lines.some((line) => /ignoring config-base .* served from quillmere\.test/.test(line.text)),
      );
      assert.ok(
        game.lines.some((line) =>
          /ignoring autoplay, monkey, seed and frames .* served from quillmere\.test/.test(line.text),
        ),
      );
      await game.page.waitForTimeout(1500);
      assert.ok(!game.lines.some((line) => /^(autoplay:|screen )/.test(line.text)), "the autoplay played");
      assert.equal(
        await game.page.evaluate(() => document.body.dataset.finished),
        undefined,
        "the game stopped",
      );
      assert.ok(
        !requests.some((request) => request.startsWith(config.base)),
        "the page asked the address's server",
      );
    } finally {
      await context.close();
      await config.stop();
    }
  });
});

describe("the address's options", () => {
  test("that do not read are dropped with a log line; the game starts with the others", async () => {
    const config = await s.startConfigServer();
    const { context } = await s.launchPhone();
    try {
      const game = await s.openGame(context, web.url, { autoplay: "lots", seed: "1" }, config.base);
      runs.push(game.lines);
      await s.waitForLine(game.lines, /"event":"checkUnclaimeCount"/); // the top screen
      assert.ok(
        game.lines.some((line) =>
          /^WARNING\/page: ignoring --autoplay "lots" in the page's address/.test(line.text),
        ),
      );
      assert.ok(!game.lines.some((line) => /^autoplay: /.test(line.text)));
      // The options that read still count: the configuration came from the address's server.
      assert.ok(!game.lines.some((line) => /HttpClient: GET .* failed/.test(line.text)));
    } finally {
      await context.close();
      await config.stop();
    }
  });
});

describe("the console", () => {
  test("has no error in any of the runs above", () => {
    assert.ok(runs.length >= 4);
    for (const lines of runs) assert.deepEqual(lines.filter(isError), []);
  });
});
