// What the accessible mirror gives a screen reader on the play screen, for
// docs/web/accessibility.md: the page with its mirror's buttons outlined
// (?mirror-outline=1) at the first question, Chromium's accessibility tree
// of it as text (playwright's ARIA snapshot), and what the live region says
// through that question. `node mirror-note.js DIR` (after `make web` and the
// desktop build, which has the configuration server).
"use strict";

const fs = require("node:fs");
const path = require("node:path");

const s = require("./lib/support.js");

const out = path.resolve(process.argv[2] || "mirror-note");

async function main() {
  fs.mkdirSync(out, { recursive: true });
  const web = await s.startStaticServer();
  const config = await s.startConfigServer();
  const { context } = await s.launchPhone();
  try {
    const game = await s.openGame(context, web.url, { "mirror-outline": "1" }, config.base);
    const page = game.page;
    const said = [];
    await page.exposeFunction("noteSaid", (text) => said.push(text));
    await page.evaluate(() => {
      const region = document.getElementById("mirror-said");
      new MutationObserver(() => window.noteSaid(region.textContent)).observe(region, {
        childList: true,
        subtree: true,
      });
    });
    const press = async (scope, name) => {
      const button = scope.getByRole("button", { name, exact: true });
      await button.waitFor({ state: "attached", timeout: 90000 });
      await button.dispatchEvent("click");
    };
    await press(page, "デート編 Vol.1");
    await press(page, "蒼井 湊");
    await press(page, "スマホでやりとり編をはじめる");
    await press(page.getByRole("dialog"), "はじめる");
    await page.waitForFunction(() => /1問目/.test(document.getElementById("mirror-said").textContent));
    await page.waitForTimeout(1500);
    await page.screenshot({ path: path.join(out, "mirror-outline.jpeg"), type: "jpeg", quality: 82 });
    const tree = await page.locator("body").ariaSnapshot();
    fs.writeFileSync(path.join(out, "play-screen-tree.txt"), tree + "\n");
    // Through the question: the last answer, confirmed, and its result.
    const answer = page.locator("#mirror .mirror-item[data-action='1']").last();
    await answer.dispatchEvent("click");
    for (let i = 0; i < 60 && !said.some((text) => /答え/.test(text)); ++i) {
      const decide = page.getByRole("button", { name: "これに決める", exact: true });
      if (await decide.count()) await decide.dispatchEvent("click");
      await page.waitForTimeout(250);
    }
    const confirmTree = await page.locator("body").ariaSnapshot();
    fs.writeFileSync(path.join(out, "result-screen-tree.txt"), confirmTree + "\n");
    fs.writeFileSync(path.join(out, "said.txt"), said.join("\n---\n") + "\n");
    console.log(`written to ${out}`);
  } finally {
    await context.close();
    await config.stop();
    await web.close();
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
