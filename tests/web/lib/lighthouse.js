// Lighthouse (pinned in tests/web/lighthouse/package.json, its mobile
// defaults: a phone's screen, simulated slow 4G and a slowed processor) on
// Debian's chromium, against the page as nginx serves it. `make web-bench`
// runs it; tests/web/lighthouse/ is installed there, apart from the browser
// tests' own packages.
"use strict";

const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { spawn } = require("node:child_process");

const lighthouseEntry = path.join(__dirname, "../lighthouse/node_modules/lighthouse/core/index.js");

// The categories and their goals.
const goals = [
  { id: "performance", goal: 90 },
  { id: "accessibility", goal: 95 },
  { id: "best-practices", goal: 100 },
  { id: "seo", goal: 95 },
];

function chromiumPath() {
  for (const dir of (process.env.PATH || "").split(path.delimiter)) {
    const file = path.join(dir, "chromium");
    if (fs.existsSync(file)) return file;
  }
  throw new Error("no chromium on PATH");
}

// Headless chromium with a debugging port of its own, for Lighthouse to drive.
function startChromium(profile) {
  const args = [
    "--headless=new",
    "--remote-debugging-port=0",
    `--user-data-dir=${profile}`,
    "--disable-gpu",
    "--no-first-run",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
    "--ignore-certificate-errors", // the configuration server's certificate is made by the test
    "about:blank",
  ];
  if (process.getuid && process.getuid() === 0) args.unshift("--no-sandbox");
  const child = spawn(chromiumPath(), args, { stdio: ["ignore", "ignore", "pipe"] });
  return new Promise((resolve, reject) => {
    let text = "";
    const timer = setTimeout(() => reject(new Error(`chromium gave no debugging port: ${text}`)), 20000);
    child.stderr.on("data", (chunk) => {
      text += chunk;
      const found = /DevTools listening on ws:\/\/[^:]+:(\d+)\//.exec(text);
      if (found) {
        clearTimeout(timer);
        resolve({ child, port: Number(found[1]) });
      }
    });
    child.on("exit", (code) => {
      clearTimeout(timer);
      reject(new Error(`chromium ended (${code}): ${text}`));
    });
  });
}

// The four scores (0 to 100) and what kept each from 100: the audits that
// did not pass, by weight.
async function runLighthouse(url) {
  if (!fs.existsSync(lighthouseEntry))
    throw new Error("no lighthouse: npm ci in tests/web/lighthouse (make web-bench does)");
  const { default: lighthouse } = await import(lighthouseEntry);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "quillmere-lighthouse-"));
  const chromium = await startChromium(profile);
  try {
    const result = await lighthouse(url, { port: chromium.port, output: "json", logLevel: "error" });
    const lhr = result.lhr;
    // The whole report, for a closer look: BENCH_LIGHTHOUSE_REPORT=FILE.json.
    if (process.env.BENCH_LIGHTHOUSE_REPORT)
      fs.writeFileSync(process.env.BENCH_LIGHTHOUSE_REPORT, result.report);
    return goals.map(({ id, goal }) => {
      const category = lhr.categories[id];
      const score = Math.round((category.score || 0) * 100);
      const failed = category.auditRefs
        .filter((ref) => ref.weight > 0 || id !== "performance")
        .map((ref) => ({ ref, audit: lhr.audits[ref.id] }))
        .filter(
          ({ audit }) => audit.score !== null && audit.score < 1 && audit.scoreDisplayMode !== "informative",
        )
        .sort((a, b) => b.ref.weight - a.ref.weight)
        .map(({ audit }) => `${audit.id}${audit.displayValue ? ` (${audit.displayValue})` : ""}`);
      const metrics =
        id === "performance"
          ? ["first-contentful-paint", "largest-contentful-paint", "total-blocking-time", "speed-index"]
              .map((name) => `${name} ${lhr.audits[name].displayValue}`)
              .join(", ")
          : "";
      // What the largest paint was (the page's own element, or none).
      const element = lhr.audits["largest-contentful-paint-element"];
      const snippet = element?.details?.items?.[0]?.items?.[0]?.node?.snippet;
      const largest = id === "performance" && snippet ? `; the largest paint: ${snippet}` : "";
      return {
        id,
        title: category.title,
        score,
        goal,
        met: score >= goal,
        failed,
        metrics: metrics + largest,
      };
    });
  } finally {
    // Its profile once it has ended (it writes there to the last).
    const ended = new Promise((resolve) => chromium.child.once("exit", resolve));
    chromium.child.kill("SIGKILL");
    await ended;
    fs.rmSync(profile, { recursive: true, force: true, maxRetries: 3 });
  }
}

module.exports = { runLighthouse };
