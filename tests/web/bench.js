// The page's figures, each beside its anchor measured in the same run
// (docs/testing.md): `make web-bench`.
//
//   mobile     on Chromium's throttled network (fast 4G: 10 Mbps, 40 ms; slow
//              4G: 1.6 Mbps, 150 ms), from a server that gzips and answers
//              revalidations as a static server does (ETag, no-cache; the
//              hashed packs immutable):
//              - a first visit (fresh profile, cache disabled): the bytes to the
//                top screen's first frame (goal: at most 3 MB) and the time
//                (goals: 3 s on fast 4G, 10 s on slow 4G), beside a blank
//                page's load on the same network and the bytes' own floor
//                (bytes / bandwidth);
//              - opening a volume on fast 4G, from the tap to its stage select
//                screen (goal: 2 s), once the top screen's background load is
//                done and right after the top screen's first frame, beside
//                the volume pack's floor;
//              - a second visit (the same profile, cache on) to the top screen
//                (goal: 1 s), beside the blank page;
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
const { runLighthouse } = require("./lib/lighthouse.js");

const runs = Number(process.env.BENCH_RUNS || 5);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const ms = (value) => `${value.toFixed(0)} ms`;

// What the page loads: index.html and what it names, and what the program fetches.
function transfer() {
  const files = [
    "index.html",
    "style.css",
    "host.js",
    "mirror.js",
    "page.js",
    "loading.js",
    ...fs.readdirSync(s.webDir).filter((name) => /^quillmere\.[0-9a-f]+\.(js|wasm|data)$/.test(name)),
    ...fs.readdirSync(s.webDir).filter((name) => name.endsWith(".pack")),
  ].filter((name) => fs.existsSync(path.join(s.webDir, name)));
  let raw = 0,
    gzipped = 0;
  const rows = files.map((name) => {
    const content = fs.readFileSync(path.join(s.webDir, name));
    const packed = zlib.gzipSync(content, { level: 6 }).length;
    raw += content.length;
    gzipped += packed;
    return `  ${name.padEnd(26)} ${(content.length / 1e6).toFixed(2).padStart(7)} MB  gzipped ${(packed / 1e6).toFixed(2).padStart(7)} MB`;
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

// --- on a mobile network ------------------------------------------------------

const networks = {
  "fast 4G": { latency: 40, bitsPerSecond: 10e6 },
  "slow 4G": { latency: 150, bitsPerSecond: 1.6e6 },
};

// The anchor: a blank page on the same network, from nginx with the same
// configuration as the page's.
function startBlankServer() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "quillmere-blank-"));
  fs.writeFileSync(path.join(dir, "blank.html"), "<!doctype html><title>blank</title>");
  return s.startStaticServer(dir);
}

// A page on the given network, counting the bytes that come over it.
async function throttledPage(context, network, { cache = false } = {}) {
  const page = context.pages()[0] || (await context.newPage());
  const cdp = await context.newCDPSession(page);
  await cdp.send("Network.enable");
  await cdp.send("Network.setCacheDisabled", { cacheDisabled: !cache });
  await cdp.send("Network.emulateNetworkConditions", {
    offline: false,
    latency: network.latency,
    downloadThroughput: network.bitsPerSecond / 8,
    uploadThroughput: network.bitsPerSecond / 8,
  });
  const counted = { bytes: 0, requests: new Map() };
  cdp.on("Network.requestWillBeSent", (event) =>
    counted.requests.set(event.requestId, { url: event.request.url, at: performance.now() }),
  );
  cdp.on("Network.loadingFinished", (event) => {
    counted.bytes += event.encodedDataLength;
    const known = counted.requests.get(event.requestId);
    if (known) {
      known.done = performance.now();
      known.bytes = event.encodedDataLength;
    }
  });
  await page.addInitScript(() => {
    const log = console.log;
    console.log = (...args) => {
      const line = String(args[0]);
      if (/^screen top /.test(line) && !window.topShownAt) window.topShownAt = performance.now();
      if (/^screen stage_select /.test(line) && !window.stageSelectAt) window.stageSelectAt = Date.now();
      log.apply(console, args);
    };
  });
  return { page, cdp, counted };
}

async function blankLoad(blankServer, network) {
  const { context } = await s.launchPhone();
  try {
    const { page } = await throttledPage(context, network);
    await page.goto(`${blankServer.url}blank.html`);
    return await page.evaluate(() => performance.getEntriesByType("navigation")[0].loadEventEnd);
  } finally {
    await context.close();
  }
}

// A first visit to the top screen; then, with the same profile, a second.
async function visits(web, config, network, { second = false } = {}) {
  const { context, profile } = await s.launchPhone();
  const result = {};
  try {
    const { page, counted } = await throttledPage(context, network);
    await page.goto(`${web.url}?autoplay=0&config-base=${encodeURIComponent(config.base)}`);
    await page.waitForFunction(() => window.topShownAt, null, { timeout: 180000, polling: 20 });
    result.first = await page.evaluate(() => window.topShownAt);
    result.bytes = counted.bytes;
    // Of them, the configuration server's (the stage document, as the test's server sends it).
    result.configBytes = [...counted.requests.values()]
      .filter((each) => each.url.startsWith(config.base))
      .reduce((sum, each) => sum + (each.bytes || 0), 0);
    // Where the bytes and the time went: each request by its start and end.
    const started = Math.min(...[...counted.requests.values()].map((each) => each.at));
    result.requests = [...counted.requests.values()].map((each) => ({
      name: new URL(each.url).pathname.replace(/^\//, "") || "index.html",
      bytes: each.bytes || 0,
      from: each.at - started,
      to: each.done ? each.done - started : null,
    }));
    // The background load of the volumes' shared files, for the second visit.
    if (second) {
      const shared = [...counted.requests.values()].find((each) =>
        /\/shared\.[0-9a-f]{12}\.pack$/.test(each.url),
      );
      const end = Date.now() + 120000;
      while (shared && !shared.done && Date.now() < end) await page.waitForTimeout(100);
      await page.waitForTimeout(500); // kept in IndexedDB
    }
  } finally {
    await context.close();
  }
  if (second) {
    const again = await s.launchPhone(profile);
    try {
      const { page } = await throttledPage(again.context, network, { cache: true });
      await page.goto(`${web.url}?autoplay=0&config-base=${encodeURIComponent(config.base)}`);
      await page.waitForFunction(() => window.topShownAt, null, { timeout: 60000, polling: 20 });
      result.second = await page.evaluate(() => window.topShownAt);
    } finally {
      await again.context.close();
    }
  }
  return result;
}

// Opening a volume: from the tap (the volume pack's request) to its stage
// select screen. With wait, the tap's request is held until the top
// screen's background load is done, as for a player who looked at the top
// screen for that long.
async function openVolume(web, config, network, wait) {
  const { context } = await s.launchPhone();
  try {
    const { page, counted } = await throttledPage(context, network);
    const volumePack = /\/(Date|Friend)\d\.[0-9a-f]{12}\.pack$/;
    let tapped = 0;
    let sharedDone = null;
    const sharedFinished = new Promise((resolve) => {
      sharedDone = resolve;
    });
    const poll = setInterval(() => {
      const shared = [...counted.requests.values()].find((each) =>
        /\/shared\.[0-9a-f]{12}\.pack$/.test(each.url),
      );
      if (shared && shared.done) sharedDone();
    }, 50);
    await page.route(volumePack, async (route) => {
      if (wait) await sharedFinished;
      tapped = Date.now();
      await route.continue();
    });
    await page.goto(`${web.url}?autoplay=1&config-base=${encodeURIComponent(config.base)}`);
    await page.waitForFunction(() => window.stageSelectAt, null, { timeout: 180000, polling: 20 });
    clearInterval(poll);
    const volume = [...counted.requests.values()].find((each) => volumePack.test(each.url));
    if (!volume) return null; // a page without volume packs
    const bytes = fs.statSync(path.join(s.webDir, path.basename(new URL(volume.url).pathname))).size;
    return { ms: (await page.evaluate(() => window.stageSelectAt)) - tapped, bytes };
  } finally {
    await context.close();
  }
}

const verdict = (met) => (met ? "met" : "NOT met");

async function mobile(web, config, blankServer) {
  const mobileRuns = Number(process.env.BENCH_MOBILE_RUNS || 3);
  for (const [name, network] of Object.entries(networks)) {
    const blank = [],
      first = [],
      bytes = [],
      configBytes = [];
    for (let i = 0; i < mobileRuns; ++i) {
      blank.push(await blankLoad(blankServer, network));
      const visit = await visits(web, config, network);
      first.push(visit.first);
      bytes.push(visit.bytes);
      configBytes.push(visit.configBytes);
      if (i === 0) {
        console.log(`  the requests of the first visit on ${name} (the first run):`);
        for (const each of visit.requests)
          console.log(
            `    ${each.name.slice(0, 40).padEnd(40)} ${(each.bytes / 1e3).toFixed(0).padStart(6)} kB  ` +
              `${ms(each.from).padStart(8)} to ${each.to === null ? "(open)" : ms(each.to)}`,
          );
      }
    }
    const floor = ((median(bytes) * 8) / network.bitsPerSecond) * 1000;
    const goal = name === "fast 4G" ? 3000 : 10000;
    console.log(
      `first visit on ${name}: ${ms(median(first))} to the top screen's first frame (median of ${mobileRuns}; ${first.map(ms).join(", ")}; ` +
        `goal: at most ${goal} ms, ${verdict(median(first) <= goal)}); a blank page ${ms(median(blank))}; the bytes' floor ${ms(floor)}`,
    );
    console.log(
      `  transfer to the top screen on ${name}: ${(median(bytes) / 1e6).toFixed(2)} MB (goal: at most 3 MB, ${verdict(median(bytes) <= 3e6)}); ` +
        `of it the configuration server's ${(median(configBytes) / 1e6).toFixed(2)} MB`,
    );
  }
  const fast = networks["fast 4G"];
  const seconds = [];
  const blank = [];
  for (let i = 0; i < mobileRuns; ++i) {
    blank.push(await blankLoad(blankServer, fast));
    seconds.push((await visits(web, config, fast, { second: true })).second);
  }
  console.log(
    `second visit on fast 4G: ${ms(median(seconds))} to the top screen (median of ${mobileRuns}; ${seconds.map(ms).join(", ")}; ` +
      `goal: at most 1000 ms, ${verdict(median(seconds) <= 1000)}); a blank page ${ms(median(blank))}`,
  );
  for (const wait of [true, false]) {
    const opened = [];
    let bytes = 0;
    for (let i = 0; i < mobileRuns; ++i) {
      const one = await openVolume(web, config, fast, wait);
      if (!one) break;
      opened.push(one.ms);
      bytes = one.bytes;
    }
    if (!opened.length) {
      console.log("opening a volume: the page has no volume packs (every file came with the first load)");
      break;
    }
    const floor = ((bytes * 8) / fast.bitsPerSecond) * 1000;
    console.log(
      `opening a volume on fast 4G ${wait ? "after the top screen's background load" : "at once after the top screen's first frame"}: ` +
        `${ms(median(opened))} from the tap to its stage select screen (median of ${mobileRuns}; ${opened.map(ms).join(", ")}; ` +
        `goal: at most 2000 ms, ${verdict(median(opened) <= 2000)}); its pack's floor ${ms(floor)} (${(bytes / 1e6).toFixed(2)} MB)`,
    );
  }
}

async function lighthouseScores(web, config) {
  const scores = await runLighthouse(`${web.url}?config-base=${encodeURIComponent(config.base)}`);
  for (const each of scores) {
    console.log(
      `lighthouse ${each.id}: ${each.score} (goal: at least ${each.goal}, ${verdict(each.met)})` +
        (each.metrics ? `; ${each.metrics}` : "") +
        (each.failed.length ? `; short of 100 by: ${each.failed.join(", ")}` : ""),
    );
  }
}

(async () => {
  // Every figure of the page from nginx with the docs' configuration
  // (docs/web/nginx.conf), as a player gets it.
  const web = await s.startStaticServer();
  const blankServer = await startBlankServer();
  const config = await s.startConfigServer();
  const only = (part) =>
    !process.argv.some((arg) => arg.startsWith("--only=")) || process.argv.includes(`--only=${part}`);
  try {
    if (only("transfer")) {
      const size = transfer();
      console.log(
        `transfer: ${(size.gzipped / 1e6).toFixed(2)} MB gzipped (goal: at most 15 MB); the files themselves ${(size.raw / 1e6).toFixed(2)} MB`,
      );
      for (const row of size.rows) console.log(row);
    }

    if (only("start")) {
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
    }

    if (only("mobile")) await mobile(web, config, blankServer);

    if (only("lighthouse")) await lighthouseScores(web, config);

    if (only("frames")) {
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
    }
  } finally {
    await config.stop();
    await blankServer.close();
    await web.close();
  }
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
