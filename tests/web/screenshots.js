// Pictures of the page as a phone shows it (390 x 844 at a pixel ratio of 3),
// taken while the autoplay plays: the top screen, the stage select screen, a question, a result, the
// finish screen and an interstitial; and the top screen on a tablet (768 x
// 1024) and in landscape (844 x 390). `node screenshots.js DIR` (after
// `make web`; SCREENSHOT_TYPE=jpeg for smaller files).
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
