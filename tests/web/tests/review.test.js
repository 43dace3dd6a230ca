// The finish screen's review request on the page: taken up, it reaches the
// page's host as the opening of the game's link, in the host's log lines on
// the console as every other host call; declined, it reaches no host.
"use strict";

const assert = require("node:assert/strict");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { after, before, describe, test } = require("node:test");

const s = require("../lib/support.js");

const sampleName = "kw-json-bucket/date/quillmere_sample.json";
const link = "https://quillmere.example/review-request";

// The sample configuration asking for a review at every finish, with a link of its own.
function writeConfig() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "quillmere-config-"));
  const document = JSON.parse(fs.readFileSync(path.join(s.root, "resources/server", sampleName), "utf8"));
  Object.assign(document.status_a, { review_count: 1, share_link: link });
  fs.mkdirSync(path.dirname(path.join(dir, sampleName)), { recursive: true });
  fs.writeFileSync(path.join(dir, sampleName), JSON.stringify(document));
  return dir;
}

describe("the review request", () => {
  let web, config;
  before(async () => {
    web = await s.startStaticServer();
    config = await s.startSlowConfigServer(writeConfig(), 0);
  });
  after(async () => {
    await config.stop();
    await web.close();
  });

  // The autoplay answers the request by its seed: on the page 5 says yes
  // and 1 says no (its first situation is another than on the desktop).
  for (const [seed, answer, opened] of [
    ["5", "yes", 1],
    ["1", "no", 0],
  ]) {
    test(`answered ${answer}: ${opened ? "the host's log has the link opened" : "no host hears of it"}`, async () => {
      const { context } = await s.launchPhone();
      try {
        const game = await s.openGame(context, web.url, { autoplay: "1", seed }, config.base);
        const summary = await s.waitForLine(game.lines, /^autoplay: \d+ of /, 180000);
        assert.match(summary, /^autoplay: 1 of 1 situations finished, .*, ok$/);
        const opens = game.lines.filter((line) => /^INFO\/host: .*"event":"openURL"/.test(line.text));
        assert.equal(opens.length, opened, opens.map((line) => line.text).join("\n"));
        for (const line of opens) assert.equal(JSON.parse(line.text.slice("INFO/host: ".length)).url, link);
      } finally {
        await context.close();
      }
    });
  }
});
