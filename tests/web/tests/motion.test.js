// The page with the browser's prefers-reduced-motion: the game holds its
// pulses still (the result screen's balloon) and plays on as with motion, at
// the start and when the setting changes while it runs.
"use strict";

const assert = require("node:assert/strict");
const { after, before, describe, test } = require("node:test");

const s = require("../lib/support.js");

const isError = (line) => line.type === "error" || line.type === "pageerror";

// After every frame of the game (emscripten's hook after each run of its main
// loop) the canvas's design area, at half size, is looked at: whether it is
// the result screen with nothing over it (its grey objection button, the
// same in every volume, at its place) and a checksum of the balloon's region.
function watchResultBalloon(context) {
  return context.addInitScript(() => {
    window.frames_ = [];
    window.Module = window.Module || {};
    let scratch = null;
    Module.postMainLoop = () => {
      const canvas = document.getElementById("canvas");
      if (!canvas || canvas.width === 0) return;
      if (!scratch) scratch = document.createElement("canvas").getContext("2d", { willReadFrequently: true });
      scratch.canvas.width = 320;
      scratch.canvas.height = 568;
      const k = Math.min(canvas.width / 640, canvas.height / 1136);
      const x = (canvas.width - 640 * k) / 2;
      const y = (canvas.height - 1136 * k) / 2;
      scratch.drawImage(canvas, x, y, 640 * k, 1136 * k, 0, 0, 320, 568);
      // Design pixels, y down from the top of the design area.
      const pixel = (px, py) => Array.from(scratch.getImageData(px / 2, py / 2, 1, 1).data.slice(0, 3));
      const near = (seen, wanted) => seen.every((value, i) => Math.abs(value - wanted[i]) <= 24);
      const grey = [179, 166, 174];
      const result = near(pixel(600, 60), grey) && near(pixel(450, 66), grey);
      let hash = 2166136261;
      if (result) {
        // The balloon at (452, 880) from the bottom, up to 1.1 times its size.
        const data = scratch.getImageData(150, 55, 152, 145).data;
        for (let i = 0; i < data.length; ++i) hash = Math.imul(hash ^ data[i], 16777619) >>> 0;
      }
      window.frames_.push({ result, hash });
    };
  });
}

// The visits to the result screen: runs of consecutive frames that show it,
// each as the number of its frames and of the different pictures of its
// balloon, from the frame given on.
async function resultVisits(page, from = 0) {
  const frames = await page.evaluate(() => window.frames_);
  const visits = [];
  let current = null;
  for (let i = from; i < frames.length; ++i) {
    if (!frames[i].result) {
      current = null;
      continue;
    }
    if (!current) visits.push((current = { frames: 0, pictures: new Set() }));
    current.frames += 1;
    current.pictures.add(frames[i].hash);
  }
  return visits
    .filter((visit) => visit.frames >= 10)
    .map((visit) => ({ ...visit, pictures: visit.pictures.size }));
}

describe("reduced motion", () => {
  let web, config;
  before(async () => {
    web = await s.startStaticServer();
    config = await s.startConfigServer();
  });
  after(async () => {
    await config.stop();
    await web.close();
  });

  test("from the start: the autoplay finishes and the result screen's balloon holds still", async () => {
    const { context } = await s.launchPhone();
    try {
      await watchResultBalloon(context);
      if (context.pages().length === 0) await context.newPage();
      for (const page of context.pages()) await page.emulateMedia({ reducedMotion: "reduce" });
      const game = await s.openGame(context, web.url, { autoplay: "1", seed: "4" }, config.base);
      const summary = await s.waitForLine(game.lines, /^autoplay: \d+ of /, 180000);
      assert.match(summary, /^autoplay: 1 of 1 situations finished, .*, ok$/);
      assert.ok(game.lines.some((line) => /reduced motion: moves end at once/.test(line.text)));
      const visits = await resultVisits(game.page);
      assert.ok(visits.length >= 3, `the result screen was seen ${visits.length} times`);
      for (const visit of visits)
        assert.equal(visit.pictures, 1, `the balloon moved: ${JSON.stringify(visits)}`);
      assert.deepEqual(game.lines.filter(isError), []);
    } finally {
      await context.close();
    }
  });

  test("switched on while the game runs: the pulse that moved holds still from then on", async () => {
    const { context } = await s.launchPhone();
    try {
      await watchResultBalloon(context);
      const game = await s.openGame(context, web.url, { autoplay: "1", seed: "4" }, config.base);
      assert.ok(!game.lines.some((line) => /reduced motion/.test(line.text)));
      // With motion the balloon pulses on its first visit.
      for (const end = Date.now() + 120000; (await resultVisits(game.page)).length === 0;) {
        assert.ok(Date.now() < end, "no result screen within 2 minutes");
        await new Promise((resolve) => setTimeout(resolve, 100));
      }
      await new Promise((resolve) => setTimeout(resolve, 400)); // the rest of the visit
      const moving = await resultVisits(game.page);
      assert.ok(moving[0].pictures > 1, `the balloon did not pulse: ${JSON.stringify(moving)}`);

      await game.page.emulateMedia({ reducedMotion: "reduce" });
      await s.waitForLine(game.lines, /reduced motion on/, 10000);
      const switchedAt = await game.page.evaluate(() => window.frames_.length);
      const summary = await s.waitForLine(game.lines, /^autoplay: \d+ of /, 180000);
      assert.match(summary, /^autoplay: 1 of 1 situations finished, .*, ok$/);
      const still = await resultVisits(game.page, switchedAt);
      assert.ok(still.length >= 2, `the result screen was seen ${still.length} times after the switch`);
      // A visit under way at the switch may have moved before it.
      for (const visit of still.slice(1))
        assert.equal(visit.pictures, 1, `the balloon moved: ${JSON.stringify(still)}`);
      assert.deepEqual(game.lines.filter(isError), []);
    } finally {
      await context.close();
    }
  });
});
