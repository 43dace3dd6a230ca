// The page's figures, each beside its anchor measured in the same run
// (docs/testing.md): `make web-bench`.
//
//   transfer   the bytes a static server sends for the page, each file gzipped
//              (goal: at most 15 MB), beside the files' own size;
//   start      navigation to the top screen's first frame in headless chromium
//              on 127.0.0.1, a fresh profile each time (goal: at most 2 s),
//              beside the desktop build's start to the same frame;
//   frames     the intervals between the page's frames over 10 s of play
//              (goal: 60 per second, none over 33 ms), beside the intervals
//              the same browser gives an empty page, and the game's own work
//              in each frame (the rest is the browser's drawing).
"use strict";

const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const zlib = require("node:zlib");
const { spawn } = require("node:child_process");

const s = require("./lib/support.js");

const runs = Number(process.env.BENCH_RUNS || 5);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const ms = (value) => `${value.toFixed(0)} ms`;

// What the page loads: index.html and what it names, and what the program fetches.
function transfer() {
  const files = [
    "index.html",
    "style.css",
    "host.js",
    "page.js",
    "quillmere.js",
    "quillmere.wasm",
    "quillmere.data",
  ];
  let raw = 0,
    gzipped = 0;
  const rows = files.map((name) => {
    const content = fs.readFileSync(path.join(s.webDir, name));
    const packed = zlib.gzipSync(content, { level: 6 }).length;
    raw += content.length;
    gzipped += packed;
    return `  ${name.padEnd(16)} ${(content.length / 1e6).toFixed(2).padStart(7)} MB  gzipped ${(packed / 1e6).toFixed(2).padStart(7)} MB`;
  });
  return { raw, gzipped, rows };
}

// The desktop program from its start to the first frame of the top screen.
function desktopStart() {
  const dataDir = fs.mkdtempSync(path.join(os.tmpdir(), "quillmere-bench-"));
  return new Promise((resolve, reject) => {
    const started = process.hrtime.bigint();
    const child = spawn(path.join(s.desktopDir, "quillmere"), [
      "--headless",
      "--autoplay",
      "0",
      "--data-dir",
      dataDir,
    ]);
    let text = "";
    child.stdout.on("data", (chunk) => {
      text += chunk;
      if (/^screen top /m.test(text) && !child.reached)
        child.reached = Number(process.hrtime.bigint() - started) / 1e6;
    });
    child.on("error", reject);
    child.on("exit", (code) =>
      code === 0 && child.reached ? resolve(child.reached) : reject(new Error(`desktop run ended ${code}`)),
    );
  });
}

// Navigation to the page's "screen top" line (written at the top screen's
// first frame), in the page's own clock.
async function pageStart(web, config) {
  const { context } = await s.launchPhone();
  try {
    const page = context.pages()[0] || (await context.newPage());
    await page.addInitScript(() => {
      const log = console.log;
      console.log = (...args) => {
        if (/^screen top /.test(String(args[0])) && !window.topShownAt) window.topShownAt = performance.now();
        log.apply(console, args);
      };
    });
    await page.goto(`${web.url}?autoplay=0&config-base=${encodeURIComponent(config.base)}`);
    await page.waitForFunction(() => window.topShownAt, null, { timeout: 60000 });
    return await page.evaluate(() => window.topShownAt);
  } finally {
    await context.close();
  }
}

// The intervals between animation frames over `seconds`, after `settle`.
async function frameIntervals(page, settle, seconds) {
  await page.waitForTimeout(settle * 1000);
  return page.evaluate(
    (span) =>
      new Promise((resolve) => {
        // The game's frame, between emscripten's hooks around each of its main loop's runs.
        const work = [];
        if (window.Module) {
          let began = 0;
          Module.preMainLoop = () => {
            began = performance.now();
          };
          Module.postMainLoop = () => {
            if (began) work.push(performance.now() - began);
          };
        }
        const intervals = [];
        let last = 0;
        const end = performance.now() + span * 1000;
        const step = (now) => {
          if (last) intervals.push(now - last);
          last = now;
          if (now < end) requestAnimationFrame(step);
          else resolve({ intervals, work });
        };
        requestAnimationFrame(step);
      }),
    seconds,
  );
}

function describeFrames(intervals, seconds) {
  const longest = Math.max(...intervals);
  const over = intervals.filter((interval) => interval > 33).length;
  return `${(intervals.length / seconds).toFixed(1)} frames/s, median ${median(intervals).toFixed(1)} ms, longest ${longest.toFixed(1)} ms, ${over} over 33 ms`;
}

async function frames(web, config) {
  const seconds = 10;
  const { context } = await s.launchPhone();
  try {
    const blank = await context.newPage();
    await blank.goto("about:blank");
    const empty = (await frameIntervals(blank, 1, seconds)).intervals;
    await blank.close();
    const game = await s.openGame(context, web.url, { autoplay: "20" }, config.base);
    // Play: the autoplay taps through screens, chats and their transitions.
    await s.waitForLine(game.lines, /^screen stage_select /, 60000);
    const played = await frameIntervals(game.page, 1, seconds);
    return { empty, played: played.intervals, work: played.work, seconds };
  } finally {
    await context.close();
  }
}

(async () => {
  const web = await s.startStaticServer();
  const config = await s.startConfigServer();
  try {
    const size = transfer();
    console.log(
      `transfer: ${(size.gzipped / 1e6).toFixed(2)} MB gzipped (goal: at most 15 MB); the files themselves ${(size.raw / 1e6).toFixed(2)} MB`,
    );
    for (const row of size.rows) console.log(row);

    const desktop = [],
      page = [];
    for (let i = 0; i < runs; ++i) {
      desktop.push(await desktopStart());
      page.push(await pageStart(web, config));
    }
    console.log(
      `start: the page ${ms(median(page))} from navigation to the top screen's first frame (median of ${runs}; ` +
        `${page.map(ms).join(", ")}; goal: at most 2000 ms); the desktop build ${ms(median(desktop))} from its start (${desktop.map(ms).join(", ")})`,
    );

    const measured = await frames(web, config);
    console.log(
      `frames while playing: ${describeFrames(measured.played, measured.seconds)} (goal: 60 frames/s, none over 33 ms)`,
    );
    console.log(
      `frames of an empty page in the same browser: ${describeFrames(measured.empty, measured.seconds)}`,
    );
    const work = measured.work;
    console.log(
      `the game's own work per frame: median ${median(work).toFixed(1)} ms, longest ${Math.max(...work).toFixed(1)} ms, ` +
        `${work.filter((each) => each > 16.7).length} of ${work.length} over 16.7 ms`,
    );
  } finally {
    await config.stop();
    await web.close();
  }
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
