// The page as a phone's game: served by nginx as players get it (headers,
// compressed copies, the Content-Security-Policy), installable, playable
// offline after a first visit, the back gesture brought to the game, the
// safe area of a notched screen, and a release page without placeholder
// advertising.
"use strict";

const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const zlib = require("node:zlib");
const { after, before, describe, test } = require("node:test");

const s = require("../lib/support.js");

const isError = (line) => line.type === "error" || line.type === "pageerror";
// The texts of the simulated networks' views.
const placeholders = /広告|AdMob|FIVE|全画面|インタースティシャル|動画広告|ごほうびポータル/;

let web;
before(async () => {
  web = await s.startStaticServer();
});
after(async () => {
  await web.close();
});

// The runs are long and each has a browser of its own: side by side.
describe("the page as a phone's game", { concurrency: true }, () => {
  describe("the server", () => {
    const get = (name, headers = {}) => fetch(web.url + name, { headers });

    test("sends the page, the service worker and the program with their cache rules, types and compressed copies", async () => {
      const page = await get("", { "Accept-Encoding": "gzip" });
      assert.equal(page.status, 200);
      assert.equal(page.headers.get("cache-control"), "no-cache");
      assert.equal(page.headers.get("content-encoding"), "gzip");
      const csp = page.headers.get("content-security-policy");
      assert.match(csp, /script-src 'self' 'wasm-unsafe-eval';/);
      assert.match(csp, /connect-src 'self' https:\/\/127\.0\.0\.1:\*/);
      assert.doesNotMatch(csp, /unsafe-inline|[^-]unsafe-eval/);
      const html = await page.text();
      assert.doesNotMatch(
        html,
        /<script>|<script(?![^>]*\bsrc=)[^>]*>|\bon[a-z]+="/,
        "an inline script or handler in index.html",
      );
      assert.doesNotMatch(html, /user-scalable=no|maximum-scale/);
      assert.match(html, /viewport-fit=cover/);

      assert.equal((await get("sw.js")).headers.get("cache-control"), "no-cache");
      // The program named by its contents, kept for good; the page names it.
      const wasm = fs.readdirSync(s.webDir).find((name) => /^quillmere\.[0-9a-f]{12}\.wasm$/.test(name));
      assert.ok(wasm, "no content-named program");
      assert.ok(html.includes(`"${wasm}"`), `index.html does not name ${wasm}`);
      const program = await get(wasm, { "Accept-Encoding": "br, gzip" });
      assert.equal(program.headers.get("content-type"), "application/wasm");
      assert.equal(program.headers.get("content-encoding"), "br");
      assert.equal(program.headers.get("cache-control"), "public, max-age=31536000, immutable");
      // The compressed copy is the file's own.
      const plain = fs.readFileSync(path.join(s.webDir, wasm));
      assert.ok(zlib.gunzipSync(fs.readFileSync(path.join(s.webDir, `${wasm}.gz`))).equals(plain));

      const manifest = await (await get("manifest.webmanifest")).json();
      const icon = manifest.icons.find((each) => each.sizes === "512x512" && each.purpose === "any");
      const iconResponse = await get(icon.src);
      assert.equal(iconResponse.status, 200);
      assert.equal(iconResponse.headers.get("content-type"), "image/png");
      assert.equal(iconResponse.headers.get("cache-control"), "public, max-age=31536000, immutable");
    });
  });

  describe("installed and offline", () => {
    test("the browser finds the page installable; after a first visit it plays offline", async () => {
      const config = await s.startConfigServer();
      const { context } = await s.launchPhone();
      try {
        // A player's first visit opens the last volume (the one the
        // autoplay's seed 1 plays first on a fresh game).
        const first = await s.openGame(context, web.url, {}, config.base);
        await s.waitForLine(first.lines, /"event":"checkUnclaimeCount"/); // the top screen
        await first.page.waitForTimeout(1000); // its entering animation
        const button = s.designFrame().point(470, 300);
        await first.page.touchscreen.tap(button.x, button.y);
        await s.waitForLine(first.lines, /"event":"sendScreen","name":"ステージセレクト5"/, 5000);
        // The service worker has kept the page's files once it is active.
        await first.page.evaluate(() => navigator.serviceWorker.ready);
        const cdp = await context.newCDPSession(first.page);
        const { installabilityErrors } = await cdp.send("Page.getInstallabilityErrors");
        assert.deepEqual(installabilityErrors, []);
        const { url, errors } = await cdp.send("Page.getAppManifest");
        assert.ok(url.endsWith("/manifest.webmanifest"));
        assert.deepEqual(errors, []);
        assert.deepEqual(first.lines.filter(isError), []);

        // The network gone, the page comes from the service worker, reaches
        // the top screen and plays a situation of that volume.
        await context.setOffline(true);
        const again = await s.openGame(context, web.url, { autoplay: "1", seed: "1" }, config.base);
        await s.waitForLine(again.lines, /^screen top /, 60000);
        await s.waitForLine(again.lines, /^autoplay: /, 120000);
        assert.match(
          again.lines.find((line) => /^autoplay: /.test(line.text)).text,
          /^autoplay: 1 of 1 situations finished, .*, ok$/,
        );
        assert.match(again.lines.find((line) => /^situation /.test(line.text)).text, /^situation volume 5 /);
        assert.equal(await again.page.evaluate(() => navigator.onLine), false);
        assert.ok(
          await again.page.evaluate(() => navigator.serviceWorker.controller !== null),
          "the page was not the worker's",
        );
        // The only errors: the browser's own about the configuration server it could not reach.
        assert.deepEqual(
          again.lines
            .filter(isError)
            .filter((line) => !/ERR_INTERNET_DISCONNECTED|Failed to load resource/.test(line.text)),
          [],
        );
      } finally {
        await context.close();
        await config.stop();
      }
    });
  });

  describe("on a phone with a notch", () => {
    test("the canvas and the host's views keep to the safe area; the back gesture goes back a screen, and from the top screen leaves the page", async () => {
      const config = await s.startConfigServer();
      const { context } = await s.launchPhone();
      // The insets a notched phone gives env(), through the page's properties.
      const insets = { top: 47, right: 0, bottom: 34, left: 0 };
      await context.addInitScript((given) => {
        document.addEventListener("DOMContentLoaded", () => {
          for (const [side, value] of Object.entries(given))
            document.documentElement.style.setProperty(`--safe-${side}`, `${value}px`);
        });
      }, insets);
      try {
        const game = await s.openGame(
          context,
          web.url,
          { host: "movie_warmup=0;movie_seconds=2" },
          config.base,
        );
        const page = game.page;
        const pageUrl = page.url();
        await s.waitForLine(game.lines, /"event":"checkUnclaimeCount"/); // the top screen
        await page.waitForFunction(() => document.documentElement.dataset.topScreen === "1");
        await page.waitForTimeout(1000); // its entering animation

        const safe = {
          x: insets.left,
          y: insets.top,
          width: s.phone.viewport.width - insets.left - insets.right,
          height: s.phone.viewport.height - insets.top - insets.bottom,
        };
        const canvas = await page.locator("#canvas").boundingBox();
        for (const key of Object.keys(safe))
          assert.ok(Math.abs(canvas[key] - safe[key]) < 1, `canvas ${key}: ${JSON.stringify(canvas)}`);
        const banner = await page.locator("[data-view=banner]").boundingBox();
        assert.ok(
          banner.y >= safe.y - 1 && banner.y + banner.height <= safe.y + safe.height + 1,
          `banner ${JSON.stringify(banner)}`,
        );

        // A volume's button, where the top screen's layout puts it, in the game's frame within the safe area.
        const frame = s.designFrame({ width: safe.width, height: safe.height });
        const volume = frame.point(170, 700);
        await page.touchscreen.tap(safe.x + volume.x, safe.y + volume.y);
        await page.waitForFunction(() => document.documentElement.dataset.topScreen === "0");
        await s.waitForLine(game.lines, /"event":"sendScreen"/, 5000); // the stage select screen

        // Back: as Escape, the stage select screen's title button, which
        // first shows a rewarded movie (one is ready); back again closes it
        // unwatched, and the page stays.
        const movie = page.locator("[data-view=full][data-kind=movie]");
        await page.evaluate(() => history.back());
        await movie.waitFor({ timeout: 5000 });
        await page.evaluate(() => history.back());
        await movie.waitFor({ state: "detached", timeout: 5000 });
        await s.waitForLine(game.lines, /"event":"movieFinished","watched":"false"/, 5000);
        assert.equal(await page.evaluate(() => document.documentElement.dataset.topScreen), "0");
        // Back once more, the movie watched to its end: the top screen.
        await page.evaluate(() => history.back());
        await s.waitForLine(game.lines, /"event":"movieFinished","watched":"true"/, 10000);
        await page.waitForFunction(() => document.documentElement.dataset.topScreen === "1", null, {
          timeout: 5000,
        });
        await page.waitForTimeout(500);
        assert.equal(page.url(), pageUrl);
        // Back from the top screen leaves the page.
        await page.evaluate(() => history.back());
        await page.waitForURL("about:blank", { timeout: 5000 });
        assert.deepEqual(game.lines.filter(isError), []);
      } finally {
        await context.close();
        await config.stop();
      }
    });
  });

  describe("a release page", () => {
    test("served from elsewhere than this machine shows no placeholder advertising and plays a situation", async () => {
      // The page under a name of its own, which resolves here; every other
      // name resolves nowhere (the release's configuration server included).
      const { context } = await s.launchPhone(undefined, [
        "--host-resolver-rules=MAP quillmere.test 127.0.0.1, MAP * ~NOTFOUND",
      ]);
      await context.addInitScript(() => {
        window.seenTexts = [];
        document.addEventListener("DOMContentLoaded", () => {
          const layer = document.getElementById("host-views");
          new MutationObserver(() => {
            for (const element of layer.children) window.seenTexts.push(element.textContent);
          }).observe(layer, { childList: true, subtree: true, characterData: true });
        });
      });
      try {
        const game = await s.openGame(context, web.url.replace("127.0.0.1", "quillmere.test"), {});
        const page = game.page;
        await s.waitForLine(game.lines, /"event":"checkNetwork"/); // the top screen
        assert.ok(
          game.lines.some((line) =>
            /^INFO\/page: no advertising on a page served from quillmere\.test/.test(line.text),
          ),
        );
        await page.waitForTimeout(1500); // its entering animation
        // A player's taps: the first volume, its first stage, the phone chat;
        // then the first answer, confirmed, until the situation's result.
        const frame = s.designFrame();
        const tap = async (x, y) => {
          const at = frame.point(x, y);
          await page.touchscreen.tap(at.x, at.y);
          await page.waitForTimeout(1200);
        };
        const screens = () =>
          game.lines
            .map((line) => /"event":"sendScreen","name":"([^"]+)"/.exec(line.text)?.[1])
            .filter(Boolean);
        await tap(170, 700);
        await tap(115, 785);
        await tap(177, 254);
        const play = screens().at(-1);
        assert.match(play, /_LINE_/, `not a situation: ${screens().join(", ")}`);
        for (let i = 0; i < 40 && screens().at(-1) === play; ++i) {
          await page.keyboard.press(i % 2 === 0 ? "1" : "Enter");
          await page.waitForTimeout(600);
        }
        assert.notEqual(screens().at(-1), play, "the situation did not end");
        const texts = await page.evaluate(() => window.seenTexts);
        assert.deepEqual(
          texts.filter((text) => placeholders.test(text)),
          [],
        );
        assert.equal(
          await page
            .locator("[data-view=banner], [data-view=rectangle], [data-view=full], [data-view=five]")
            .count(),
          0,
        );
        assert.ok(
          !game.lines.some((line) =>
            /"event":"(showBanner|showRectangle|showInterstitial|showMovieReward)"/.test(line.text),
          ),
        );
        // The only errors: the release's configuration server, outside what this test's policy allows.
        assert.deepEqual(
          game.lines.filter(isError).filter((line) => !/config\.quillmere\.jp/.test(line.text)),
          [],
        );
      } finally {
        await context.close();
      }
    });
  });
});
