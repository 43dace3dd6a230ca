// Pictures of the page as a phone shows it (390 x 844 at a pixel ratio of 3),
// taken while the autoplay plays: the top screen, the stage select screen, a question, a result, the
// finish screen and an interstitial; and the top screen on a tablet (768 x
// 1024) and in landscape (844 x 390). `node screenshots.js DIR` (after
// `make web`; SCREENSHOT_TYPE=jpeg for smaller files).
//
// `node screenshots.js DIR --phone-app`: the page as a phone's app instead:
// the loading screen's bar midway (on a slow network), the top screen with
// its banner on a phone, a tablet and in landscape, a start at the
// manifest's start address and a second visit with the network off.
"use strict";

const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");

const s = require("./lib/support.js");

const out = path.resolve(process.argv[2] || "screenshots");
const type = process.env.SCREENSHOT_TYPE || "png";

// One autoplay run, a picture of each screen the first time it is reached.
async function shoot(web, config, wanted, settle, device = s.phone) {
  const { context } = await s.launchPhone(undefined, [], device);
  try {
    const game = await s.openGame(context, web.url, { autoplay: "3", seed: "2" }, config.base);
    const page = game.page;
    const end = Date.now() + 300000;
    while (
      Object.keys(wanted).length &&
      Date.now() < end &&
      !game.lines.some((line) => /^autoplay: /.test(line.text))
    ) {
      for (const [screen, reached] of Object.entries(wanted)) {
        if (!(await reached(game))) continue;
        delete wanted[screen];
        await page.waitForTimeout(settle[screen]);
        const file = path.join(out, `${screen}.${type}`);
        await page.screenshot({ path: file, type, ...(type === "jpeg" ? { quality: 82 } : {}) });
        console.log(`${screen}: ${file}`);
      }
      await page.waitForTimeout(50);
    }
    if (Object.keys(wanted).length) console.log(`not seen: ${Object.keys(wanted).join(", ")}`);
  } finally {
    await context.close();
  }
}

const logged = (pattern) => (game) => game.lines.some((line) => pattern.test(line.text));

async function picture(page, name) {
  const file = path.join(out, `${name}.${type}`);
  await page.screenshot({ path: file, type, ...(type === "jpeg" ? { quality: 82 } : {}) });
  console.log(`${name}: ${file}`);
}

const topScreen = /"event":"checkUnclaimeCount"/;

async function phoneApp(web, config) {
  // The loading screen midway, on slow 4G.
  {
    const { context } = await s.launchPhone();
    try {
      const page = context.pages()[0] || (await context.newPage());
      const cdp = await context.newCDPSession(page);
      await cdp.send("Network.enable");
      await cdp.send("Network.setCacheDisabled", { cacheDisabled: true });
      await cdp.send("Network.emulateNetworkConditions", {
        offline: false,
        latency: 150,
        downloadThroughput: 1.6e6 / 8,
        uploadThroughput: 1.6e6 / 8,
      });
      await page.goto(`${web.url}?autoplay=0&config-base=${encodeURIComponent(config.base)}`);
      await page.waitForFunction(
        () => Number(document.getElementById("loading-bar").getAttribute("aria-valuenow")) >= 45,
        null,
        { timeout: 60000, polling: 50 },
      );
      await picture(page, "loading-midway-390x844");
    } finally {
      await context.close();
    }
  }
  // The top screen with its banner on the three shapes.
  for (const [name, device] of [
    ["top-banner-phone-390x844", s.phone],
    ["top-banner-tablet-768x1024", s.tablet],
    ["top-banner-landscape-844x390", s.landscape],
  ]) {
    const { context } = await s.launchPhone(undefined, [], device);
    try {
      const game = await s.openGame(context, web.url, { autoplay: "0" }, config.base);
      await s.waitForLine(game.lines, topScreen);
      await game.page.waitForTimeout(1500);
      await picture(game.page, name);
    } finally {
      await context.close();
    }
  }
  // Started as the home screen's icon starts it: the manifest's start
  // address (headless chromium 156 has no standalone display mode to
  // emulate: Emulation.setEmulatedMedia leaves display-mode alone, and an
  // --app window is "browser" too). Then, with the same profile and the
  // network off, a second visit.
  const { context, profile } = await s.launchPhone();
  try {
    const page = context.pages()[0] || (await context.newPage());
    const lines = s.recordConsole(page);
    // The manifest's start address, as the home screen's icon opens it.
    const manifest = JSON.parse(fs.readFileSync(path.join(s.webDir, "manifest.webmanifest"), "utf8"));
    const start = new URL(manifest.start_url || "./", web.url);
    start.searchParams.set("config-base", config.base);
    await page.goto(start.href);
    await s.waitForLine(lines, topScreen);
    await page.waitForTimeout(1500);
    await picture(page, "manifest-start-390x844");
    // The worker in place and the shared pack kept, for the visit offline.
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.waitForTimeout(8000);
  } finally {
    await context.close();
  }
  const again = await s.launchPhone(profile);
  try {
    await again.context.setOffline(true);
    const page = again.context.pages()[0] || (await again.context.newPage());
    const lines = s.recordConsole(page);
    await page.goto(`${web.url}?config-base=${encodeURIComponent(config.base)}`);
    await s.waitForLine(lines, topScreen);
    await page.waitForTimeout(1500);
    await picture(page, "second-visit-offline-390x844");
  } finally {
    await again.context.close();
  }
}

(async () => {
  fs.mkdirSync(out, { recursive: true });
  const web = await s.startStaticServer();
  // The sample configuration, and the same with an interstitial after every answer.
  const sample = await s.startConfigServer();
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "quillmere-config-"));
  const name = "kw-json-bucket/date/quillmere_sample.json";
  const document = JSON.parse(fs.readFileSync(path.join(s.root, "resources/server", name), "utf8"));
  document.status_a.interstitial_count = 1;
  fs.mkdirSync(path.dirname(path.join(dir, name)), { recursive: true });
  fs.writeFileSync(path.join(dir, name), JSON.stringify(document));
  const often = await s.startConfigServer(dir);
  try {
    if (process.argv.includes("--phone-app")) {
      await phoneApp(web, sample);
      return;
    }
    await shoot(
      web,
      sample,
      {
        top: logged(/"event":"checkUnclaimeCount"/),
        "stage-select": logged(/^screen stage_select /),
        question: logged(/"event":"sendScreen","name":"ステージ/), // then the start card, then the first question
        result: logged(/"event":"showRectangle","place":"2"/),
        finish: logged(/"event":"showRectangle","place":"4"/),
      },
      { top: 1500, "stage-select": 900, question: 3400, result: 500, finish: 1000 },
    );
    // The top screen with its banner on a tablet and in landscape too.
    for (const [name, device] of [
      ["top-tablet", s.tablet],
      ["top-landscape", s.landscape],
    ])
      await shoot(web, sample, { [name]: logged(/"event":"checkUnclaimeCount"/) }, { [name]: 1500 }, device);
    await shoot(
      web,
      often,
      {
        interstitial: async (game) =>
          (await game.page.locator("[data-view=full][data-kind=interstitial]").count()) > 0,
      },
      { interstitial: 200 },
    );
  } finally {
    await sample.stop();
    await often.stop();
    await web.close();
  }
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
