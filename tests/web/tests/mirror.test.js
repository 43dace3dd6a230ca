// The page for a player who does not see the screen: a whole situation (the
// phone chat, then the date) played only through the accessible mirror's
// roles and names, with what the live region says at each question and
// result; every screen and layer checked by axe-core; and a document whose
// answers and name hold markup, which must read as written and run nothing.
"use strict";

const assert = require("node:assert/strict");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { after, before, describe, test } = require("node:test");

const s = require("../lib/support.js");

const sampleName = "kw-json-bucket/date/quillmere_sample.json";
const sample = JSON.parse(fs.readFileSync(path.join(s.root, "resources/server", sampleName), "utf8"));
const axeSource = fs.readFileSync(require.resolve("axe-core/axe.min.js"), "utf8");

// The sample document cut short: the first volume's first character with
// two questions of each situation, no trap nor review request on the way
// (the interstitials come as they do); change may alter the character.
function writeDocument(change = () => {}) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "quillmere-mirror-"));
  const document = JSON.parse(JSON.stringify(sample));
  Object.assign(document.status_a, { trap_on: 0, review_count: 0 });
  const stage = document.data_date_1[0];
  const line = stage.section.filter((section) => section.type === 1).slice(0, 2);
  const date = stage.section.filter((section) => section.type === 2).slice(0, 2);
  stage.section = [...line, ...date];
  change(stage);
  fs.mkdirSync(path.dirname(path.join(dir, sampleName)), { recursive: true });
  fs.writeFileSync(path.join(dir, sampleName), JSON.stringify(document));
  return { dir, stage };
}

const flat = (text) => text.replace(/\s+/g, " ").trim();

// The page's own violations by axe-core (its whole default rule set), as
// "rule: where" lines.
async function axeViolations(page) {
  if (!(await page.evaluate(() => typeof window.axe === "object"))) await page.evaluate(axeSource);
  const found = await page.evaluate(async () => {
    const result = await window.axe.run(document);
    return result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(" ")).join(", ")}`);
  });
  return found;
}

describe("the accessible mirror", { concurrency: false }, () => {
  let web;
  before(async () => {
    web = await s.startStaticServer();
  });
  after(async () => {
    await web.close();
  });

  async function open(document, query = {}) {
    const config = await s.startConfigServer(document.dir);
    const { context } = await s.launchPhone();
    const game = await s.openGame(context, web.url, query, config.base);
    return {
      ...game,
      context,
      close: async () => {
        await context.close();
        await config.stop();
      },
    };
  }

  // Presses the mirror's button of that name as a screen reader does (its
  // click, which a touch on the transparent button would not give); a
  // host's full-screen advertisement in the way is closed by its button.
  async function press(scope, name, timeout = 30000) {
    const page = scope.page ? scope.page() : scope;
    const button = scope.getByRole("button", { name, exact: true });
    const closeAd = page.getByRole("button", { name: "広告を閉じる", exact: true });
    const end = Date.now() + timeout;
    for (;;) {
      if (name !== "広告を閉じる" && (await closeAd.count())) await closeAd.dispatchEvent("click");
      else if (await button.count()) return button.first().dispatchEvent("click");
      if (Date.now() > end) throw new Error(`no button "${name}" within ${timeout} ms`);
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
  }

  // A button that shows while its screen or panel still comes in takes no
  // press yet (the game's flow waits for it, for a tap as for a key):
  // pressed again until done() holds.
  async function pressUntil(page, name, done, timeout = 30000) {
    const end = Date.now() + timeout;
    const button = page.getByRole("button", { name, exact: true });
    await press(page, name, timeout);
    for (;;) {
      const deadline = Date.now() + 500;
      while (Date.now() < deadline) {
        const result = await done();
        if (result) return result;
        await new Promise((resolve) => setTimeout(resolve, 50));
      }
      if (Date.now() > end) throw new Error(`pressing "${name}" did nothing within ${timeout} ms`);
      // Still there: pressed again (gone: its screen is on its way).
      if (await button.count()) await press(page, name, timeout);
    }
  }

  // Pressed until the live region says what follows.
  async function pressUntilSaid(page, name, pattern) {
    return pressUntil(page, name, async () => {
      const text = flat(await page.getByRole("status").textContent());
      return pattern.test(text) ? text : null;
    });
  }

  const showing = (page, title) => async () =>
    (await page.getByRole("heading", { name: title, exact: true }).count()) > 0;

  // The live region, until it says something matching pattern; a host's
  // full-screen advertisement on the way is closed by its button.
  async function said(page, pattern, timeout = 30000) {
    const region = page.getByRole("status");
    const closeAd = page.getByRole("button", { name: "広告を閉じる", exact: true });
    const end = Date.now() + timeout;
    for (;;) {
      if (await closeAd.count()) await closeAd.dispatchEvent("click");
      const text = flat(await region.textContent());
      if (pattern.test(text)) return text;
      if (Date.now() > end) throw new Error(`the live region said "${text}", not ${pattern}`);
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
  }

  test("a whole situation, chat and date, played by roles and names, ends with the score stored", async () => {
    const document = writeDocument();
    const game = await open(document);
    const { page } = game;
    const heard = [];
    try {
      await press(page, "デート編 Vol.1", 90000);
      await press(page, document.stage.name);
      for (const [situation, kind] of [
        ["スマホでやりとり編をはじめる", 1],
        ["会話でやりとり編をはじめる", 2],
      ]) {
        await press(page, situation);
        await press(page.getByRole("dialog"), "はじめる");
        const questions = document.stage.section.filter((section) => section.type === kind);
        for (const [number, question] of questions.entries()) {
          heard.push(await said(page, new RegExp(`^${number + 1}問目 `)));
          assert.equal(heard.at(-1), flat(`${number + 1}問目 ${question.text_question}`));
          // The best answer, by its own text.
          const best = [1, 2, 3, 4].find((k) => question[`score${k}`] === 2);
          await press(page, flat(question[`text_answer_${best}`]));
          heard.push(await pressUntilSaid(page, "これに決める", /^よい答え/));
          assert.equal(heard.at(-1), flat(`よい答え ${question[`text_reaction_${best}`]}`));
          await press(page, "OK");
          await press(page, number + 1 < questions.length ? "つぎの質問へ" : "結果発表へ");
        }
        heard.push(await said(page, /点/));
        assert.match(heard.at(-1), /^あなたの会話力は… 100点/);
        await press(page, "おわる");
        // Back on the character's panel: the score is stored and shown.
        await page
          .getByRole("heading", { name: "話す相手をえらぶ" })
          .waitFor({ state: "attached", timeout: 30000 });
      }
      const texts = await page.locator("#mirror .mirror-screen").textContent();
      assert.match(texts, /100点[\s\S]*100点/, "both situations' scores on the character's panel");
      await page.reload();
      await press(page, "デート編 Vol.1", 90000);
      await press(page, document.stage.name);
      await page
        .getByRole("button", { name: "会話でやりとり編をはじめる", exact: true })
        .waitFor({ state: "attached" });
      assert.match(await page.locator("#mirror .mirror-screen").textContent(), /100点[\s\S]*100点/);
      assert.deepEqual(
        game.lines.filter((line) => line.type === "pageerror"),
        [],
      );
    } catch (error) {
      if (process.env.QUILLMERE_SCREENSHOT_DIR)
        await page.screenshot({ path: path.join(process.env.QUILLMERE_SCREENSHOT_DIR, "mirror-failed.png") });
      error.message += `\nheard: ${JSON.stringify(heard)}\nmirror: ${await page.locator("#mirror").innerHTML()}`;
      throw error;
    } finally {
      await game.close();
    }
  });

  test("each screen and layer passes axe-core", async () => {
    const document = writeDocument();
    const game = await open(document, { host: "movie_warmup=0;movie_seconds=4" });
    const { page } = game;
    const seen = {};
    const check = async (where) => {
      seen[where] = await axeViolations(page);
    };
    try {
      await press(page, "デート編 Vol.1", 90000);
      await page.getByRole("heading", { name: "話す相手をえらぶ" }).waitFor({ state: "attached" });
      await check("stage select");
      await press(page, document.stage.name);
      await press(page, "スマホでやりとり編をはじめる");
      await page.getByRole("dialog").getByRole("button", { name: "はじめる" }).waitFor({ state: "attached" });
      await check("start card");
      await press(page.getByRole("dialog"), "はじめる");
      await said(page, /^1問目/);
      await check("question");
      await press(page, "プロフィール");
      await page.getByRole("dialog", { name: "プロフィール" }).waitFor({ state: "attached" });
      await check("profile");
      await press(page.getByRole("dialog"), "OK");
      await press(page, "ヒント");
      await page.getByRole("dialog", { name: "お知らせ" }).waitFor({ state: "attached" });
      await check("hint question");
      await press(page.getByRole("dialog"), "OK");
      // The hint's movie: the host's full-screen view over everything.
      await page.getByRole("button", { name: "広告を閉じる" }).waitFor({ state: "attached" });
      await check("movie");
      await press(page, "広告を閉じる");
      const first = document.stage.section[0];
      await press(page, flat(first.text_answer_1));
      await pressUntilSaid(page, "これに決める", /答え/);
      await check("result");
      await press(page, "OK");
      await page.getByRole("button", { name: "つぎの質問へ" }).waitFor({ state: "attached" });
      await check("next");
      await press(page, "つぎの質問へ");
      await said(page, /^2問目/);
      const second = document.stage.section[1];
      await press(page, flat(second.text_answer_1));
      await check("confirm");
      await pressUntilSaid(page, "これに決める", /答え/);
      await press(page, "OK");
      await press(page, "結果発表へ");
      await said(page, /点/);
      await check("finish");
      await pressUntil(page, "答えをふりかえる", showing(page, "答えのふりかえり"));
      await check("answer review");
      await pressUntil(page, "閉じる", showing(page, "結果発表"));
      await press(page, "おわる");
      // Back to the title through a rewarded movie, watched to its end.
      const movie = page.getByRole("dialog", { name: "動画広告" });
      await pressUntil(
        page,
        "タイトルへ",
        async () => (await movie.count()) > 0 || showing(page, "タイトル")(),
      );
      await page.getByRole("heading", { name: "タイトル", exact: true }).waitFor({ state: "attached" });
      await check("top");
      const failing = Object.fromEntries(Object.entries(seen).filter(([, violations]) => violations.length));
      assert.deepEqual(failing, {}, `checked: ${Object.keys(seen).join(", ")}`);
    } catch (error) {
      if (process.env.QUILLMERE_SCREENSHOT_DIR)
        await page.screenshot({
          path: path.join(process.env.QUILLMERE_SCREENSHOT_DIR, "mirror-axe-failed.png"),
        });
      error.message += `\nmirror: ${await page.locator("#mirror").innerHTML()}`;
      throw error;
    } finally {
      await game.close();
    }
  });

  test("keys: the page's focus and the game's ring agree, and a key presses once", async () => {
    const document = writeDocument();
    const game = await open(document);
    const { page } = game;
    // Links open no tab (which would send the game to the background).
    await page.evaluate(() => {
      window.open = () => null;
    });
    const focused = () => page.evaluate(() => document.activeElement && document.activeElement.textContent);
    const until = async (check, what) => {
      for (const end = Date.now() + 15000; !(await check());) {
        if (Date.now() > end) throw new Error(`${what}; focused: ${await focused()}`);
        await new Promise((resolve) => setTimeout(resolve, 50));
      }
    };
    try {
      // Enter on a mirror button presses it once: the review link opens
      // once, not once for the page and once more for the game's keyboard.
      await page
        .getByRole("button", { name: "レビューを書く", exact: true })
        .waitFor({ state: "attached", timeout: 90000 });
      await page.keyboard.press("Tab"); // the game's ring shows: the game takes Enter from now on
      await until(
        async () => (await focused()) === "プライバシーポリシー",
        "the focus did not follow the ring",
      );
      await page.getByRole("button", { name: "レビューを書く", exact: true }).focus();
      await page.keyboard.press("Enter");
      await page.waitForTimeout(1000);
      const opened = game.lines.filter((line) => line.text.includes('"event":"openURL"'));
      assert.equal(opened.length, 1, opened.map((line) => line.text).join("\n"));
      await press(page, "デート編 Vol.1");
      await press(page, document.stage.name);
      await press(page, "スマホでやりとり編をはじめる");
      await press(page.getByRole("dialog"), "はじめる");
      await said(page, /^1問目/);
      // A keyboard player's ring shows on the new screen at its first
      // button, and the game hears the keys (Tab moves its ring): the page's
      // focus follows.
      await until(
        async () => (await focused()) === "音楽",
        "the focus did not come to the ring's first button",
      );
      // The music switch says whether it is on, and M turns it off and on.
      const music = (pressed) => page.getByRole("button", { name: "音楽", exact: true, pressed });
      assert.equal(await music(true).count(), 1, "the music switch is not said to be on");
      await page.keyboard.press("m");
      await until(async () => (await music(false).count()) === 1, "M did not turn the music off");
      await page.keyboard.press("m");
      await until(async () => (await music(true).count()) === 1, "M did not turn the music on again");
      await page.keyboard.press("Tab");
      await until(async () => (await focused()) === "ヒント", "the focus did not follow the ring");
      // The page's focus moved by a screen reader: the ring follows, and
      // one Enter there opens the card once (a second press would have
      // closed it again with its OK).
      await page.getByRole("button", { name: "プロフィール", exact: true }).focus();
      await page.keyboard.press("Enter");
      await page.getByRole("dialog", { name: "プロフィール" }).waitFor({ state: "attached" });
      await until(async () => (await focused()) === "OK", "the focus did not go to the card's OK");
      await page.waitForTimeout(500);
      assert.equal(
        await page.getByRole("dialog", { name: "プロフィール" }).count(),
        1,
        "the card is still up",
      );
      // Escape closes it; a digit chooses an answer.
      await page.keyboard.press("Escape");
      await until(
        async () => (await page.getByRole("dialog", { name: "プロフィール" }).count()) === 0,
        "no close",
      );
      await page.waitForTimeout(500);
      await page.keyboard.press("2");
      await page.getByRole("button", { name: "これに決める", exact: true }).waitFor({ state: "attached" });
      assert.equal(
        await page.getByRole("button", { name: flat(document.stage.section[0].text_answer_2) }).count(),
        0,
      );
    } finally {
      await game.close();
    }
  });

  test("the buttons sit where the game draws them on every shape, and follow a new shape", async () => {
    const document = writeDocument();
    // The top screen's music button: its centre at (580, 1076) in the design.
    const centre = async (page) => {
      const button = page.getByRole("button", { name: "音楽", exact: true });
      await button.waitFor({ state: "attached", timeout: 90000 });
      const box = await button.boundingBox();
      return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
    };
    const near = (seen, viewport, what) => {
      const wanted = s.designFrame(viewport).point(580, 1076);
      assert.ok(
        Math.abs(seen.x - wanted.x) < 2 && Math.abs(seen.y - wanted.y) < 2,
        `${what}: at ${JSON.stringify(seen)}, drawn at ${JSON.stringify(wanted)}`,
      );
    };
    const config = await s.startConfigServer(document.dir);
    try {
      for (const device of [s.phone, s.tablet, s.landscape]) {
        const { context } = await s.launchPhone(undefined, [], device);
        try {
          const { page } = await s.openGame(context, web.url, {}, config.base);
          near(await centre(page), device.viewport, `${device.viewport.width} x ${device.viewport.height}`);
          const turned = { width: device.viewport.height, height: device.viewport.width };
          await page.setViewportSize(turned);
          await page.waitForTimeout(500);
          near(await centre(page), turned, `turned to ${turned.width} x ${turned.height}`);
        } finally {
          await context.close();
        }
      }
    } finally {
      await config.stop();
    }
  });

  test("markup in the document reads as written and runs nothing", async () => {
    const markup = ["<img src=x onerror=window.pwned=1>", '"><script>window.pwned=2</script>'];
    const document = writeDocument((stage) => {
      stage.name = '<b onmouseover="window.pwned=3">湊</b>';
      const first = stage.section[0];
      first.text_answer_1 = markup[0];
      first.text_answer_2 = markup[1];
      first.text_question = "<svg onload=window.pwned=4>";
    });
    const game = await open(document);
    const { page } = game;
    try {
      await press(page, "デート編 Vol.1", 90000);
      await press(page, document.stage.name);
      await press(page, "スマホでやりとり編をはじめる");
      await press(page.getByRole("dialog"), "はじめる");
      assert.equal(await said(page, /^1問目/), "1問目 <svg onload=window.pwned=4>");
      for (const text of markup)
        await page.getByRole("button", { name: text, exact: true }).waitFor({ state: "attached" });
      const found = await page.evaluate(() => ({
        pwned: window.pwned,
        elements: document.querySelectorAll("#mirror img, #mirror script, #mirror svg, #mirror b").length,
        names: [...document.querySelectorAll("#mirror button")].map((b) => b.textContent),
      }));
      assert.equal(found.pwned, undefined);
      assert.equal(found.elements, 0);
      assert.ok(found.names.includes(markup[0]) && found.names.includes(markup[1]), found.names.join(" | "));
      // Chosen and confirmed, the markup still reads as text.
      await press(page, markup[0]);
      await pressUntilSaid(page, "これに決める", /答え/);
      assert.equal(await page.evaluate(() => window.pwned), undefined);
    } finally {
      await game.close();
    }
  });
});
