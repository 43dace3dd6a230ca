// What the browser tests share: the page's server (nginx, the one place the
// page is served from), the configuration servers, Debian's chromium (found
// on PATH, never downloaded) and the devices: a phone, a tablet, landscape.
"use strict";

const fs = require("node:fs");
const http = require("node:http");
const net = require("node:net");
const os = require("node:os");
const path = require("node:path");
const { spawn } = require("node:child_process");
const { chromium } = require("playwright-core");

const root = path.resolve(__dirname, "../../..");
const webDir = process.env.QUILLMERE_WEB_DIR || path.join(root, "build-web");
const desktopDir = process.env.QUILLMERE_BUILD_DIR || path.join(root, "build");

const nginxConfig = path.join(root, "docs/web/nginx.conf");

function findNginx() {
  for (const dir of ["/usr/sbin", ...(process.env.PATH || "").split(path.delimiter)]) {
    const file = path.join(dir, "nginx");
    try {
      fs.accessSync(file, fs.constants.X_OK);
      return file;
    } catch {
      // not in this folder: try the next
    }
  }
  throw new Error("no nginx (scripts/setup.sh installs Debian's)");
}

function freePort() {
  return new Promise((resolve, reject) => {
    const probe = net.createServer();
    probe.on("error", reject);
    probe.listen(0, "127.0.0.1", () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

// Resolves once something answers on the port; rejects when the child ends first.
async function waitForPort(port, child, log) {
  for (const end = Date.now() + 10000; Date.now() < end;) {
    if (child.exitCode !== null)
      throw new Error(
        `nginx ended (${child.exitCode}): ${fs.existsSync(log) ? fs.readFileSync(log, "utf8") : ""}`,
      );
    const up = await new Promise((done) => {
      const socket = net.connect(port, "127.0.0.1", () => {
        socket.end();
        done(true);
      });
      socket.on("error", () => done(false));
    });
    if (up) return;
    await new Promise((done) => setTimeout(done, 50));
  }
  throw new Error(`nginx did not listen on ${port}`);
}

// The page as players get it: nginx with the configuration of the docs
// (docs/web/nginx.conf), as a normal user runs it, on a free port of
// 127.0.0.1 with its files in a temporary folder. The configuration servers
// the tests start are on 127.0.0.1 too, on ports of their own.
async function startStaticServer(dir = webDir) {
  const prefix = fs.mkdtempSync(path.join(os.tmpdir(), "quillmere-nginx-"));
  const log = path.join(prefix, "error.log");
  for (let attempt = 0; ; ++attempt) {
    const port = await freePort();
    const config = fs
      .readFileSync(nginxConfig, "utf8")
      .replaceAll("@PREFIX@", prefix)
      .replaceAll("@LISTEN@", `127.0.0.1:${port}`)
      .replaceAll("@ROOT@", fs.realpathSync(dir))
      .replaceAll("@CONFIG_SERVER@", "https://127.0.0.1:* http://127.0.0.1:*");
    fs.writeFileSync(path.join(prefix, "nginx.conf"), config);
    const child = spawn(findNginx(), ["-p", prefix, "-c", path.join(prefix, "nginx.conf"), "-e", log], {
      stdio: ["ignore", "inherit", "inherit"],
    });
    try {
      await waitForPort(port, child, log);
    } catch (error) {
      if (child.exitCode === null) child.kill("SIGKILL");
      if (attempt < 2 && /Address already in use/.test(String(error))) continue; // the port was taken meanwhile
      throw error;
    }
    return {
      url: `http://127.0.0.1:${port}/`,
      port,
      close: () =>
        new Promise((done) => {
          if (child.exitCode !== null) return done();
          child.on("exit", () => done());
          child.kill("SIGQUIT"); // nginx's graceful stop
        }),
    };
  }
}

// A configuration server on a slow network: plain HTTP on 127.0.0.1 with the
// CORS header, answering the files below dir after delayMs.
function startSlowConfigServer(dir, delayMs) {
  const base = fs.realpathSync(dir);
  const server = http.createServer((request, response) => {
    const file = path.resolve(base, "." + decodeURIComponent(new URL(request.url, "http://x").pathname));
    setTimeout(() => {
      const found = file.startsWith(base + path.sep) && fs.existsSync(file) && fs.statSync(file).isFile();
      response.writeHead(found ? 200 : 404, {
        "Content-Type": "application/json",
        "Access-Control-Allow-Origin": "*",
      });
      response.end(found ? fs.readFileSync(file) : "not found");
    }, delayMs);
  });
  return new Promise((resolve) => {
    server.listen(0, "127.0.0.1", () => {
      resolve({
        base: `http://127.0.0.1:${server.address().port}`,
        stop: () =>
          new Promise((done) => {
            server.closeAllConnections();
            server.close(done);
          }),
      });
    });
  });
}

// The project's local HTTPS server with the sample configuration.
function startConfigServer(dir = path.join(root, "resources/server")) {
  const program = path.join(desktopDir, "tests/web/web_config_server");
  const child = spawn(program, [dir], { stdio: ["pipe", "pipe", "inherit"] });
  return new Promise((resolve, reject) => {
    let text = "";
    child.on("error", reject);
    child.on("exit", (code) => reject(new Error(`web_config_server ended (${code}) before listening`)));
    child.stdout.on("data", (chunk) => {
      text += chunk;
      const match = /port (\d+)/.exec(text);
      if (!match) return;
      child.removeAllListeners("exit");
      resolve({
        base: `https://127.0.0.1:${match[1]}`,
        stop: () =>
          new Promise((done) => {
            if (child.exitCode !== null) return done();
            child.on("exit", () => done());
            child.stdin.end();
          }),
      });
    });
  });
}

function findChromium() {
  for (const dir of (process.env.PATH || "").split(path.delimiter)) {
    for (const name of ["chromium", "chromium-browser"]) {
      const file = path.join(dir, name);
      try {
        fs.accessSync(file, fs.constants.X_OK);
        return file;
      } catch {
        // not there, or not a program: the next name or folder
      }
    }
  }
  throw new Error("no chromium on PATH (scripts/setup.sh installs Debian's)");
}

const phone = {
  viewport: { width: 390, height: 844 },
  deviceScaleFactor: Number(process.env.QUILLMERE_DPR || 3),
  hasTouch: true,
  isMobile: true,
};

// The other shapes a page is played on, touch screens of a pixel ratio of 2.
const tablet = { ...phone, viewport: { width: 768, height: 1024 }, deviceScaleFactor: 2 };
const landscape = { ...phone, viewport: { width: 844, height: 390 } };

// Headless chromium with a fresh profile of its own (or the one given, to
// come back to), as a phone (or the device given). Playwright adds
// --no-sandbox when run as root.
async function launchPhone(
  profile = fs.mkdtempSync(path.join(os.tmpdir(), "quillmere-chromium-")),
  extraArgs = [],
  device = phone,
) {
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: findChromium(),
    headless: true,
    args: [
      "--disable-gpu",
      "--disable-quic",
      "--no-first-run",
      "--disable-background-networking",
      "--disable-component-update",
      "--disable-sync",
      ...extraArgs,
    ],
    ignoreHTTPSErrors: true, // the configuration server's certificate is made by the test
    ...device,
  });
  return { context, profile };
}

// Every console line and page error of a page, kept in order.
function recordConsole(page) {
  const lines = [];
  page.on("console", (message) => lines.push({ type: message.type(), text: message.text() }));
  page.on("pageerror", (error) => lines.push({ type: "pageerror", text: String(error) }));
  return lines;
}

// Waits for a console line matching pattern; returns it.
async function waitForLine(lines, pattern, timeoutMs = 60000) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const found = lines.find((line) => pattern.test(line.text));
    if (found) return found.text;
    if (Date.now() > end) {
      const tail = lines
        .slice(-15)
        .map((line) => `  ${line.type}: ${line.text}`)
        .join("\n");
      throw new Error(`no console line like ${pattern} within ${timeoutMs} ms; the last ones:\n${tail}`);
    }
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

module.exports = {
  root,
  webDir,
  desktopDir,
  startStaticServer,
  startConfigServer,
  startSlowConfigServer,
  launchPhone,
  recordConsole,
  waitForLine,
  phone,
  tablet,
  landscape,
};

// Where the game's 640 x 1136 design sits on the page (letterboxed), in CSS pixels.
function designFrame(viewport = phone.viewport) {
  const scale = Math.min(viewport.width / 640, viewport.height / 1136);
  return {
    scale,
    x: (viewport.width - 640 * scale) / 2,
    y: (viewport.height - 1136 * scale) / 2,
    // A design point (origin bottom left, y up) on the page.
    point(x, y) {
      return { x: this.x + x * scale, y: this.y + (1136 - y) * scale };
    },
  };
}

// Opens the page with the given address options and records its console.
async function openGame(context, pageUrl, query, configBase) {
  const page = context.pages().find((p) => p.url() === "about:blank") || (await context.newPage());
  const lines = recordConsole(page);
  const params = new URLSearchParams(query);
  if (configBase) params.set("config-base", configBase);
  const started = Date.now();
  await page.goto(`${pageUrl}?${params}`);
  return { page, lines, started };
}

module.exports.designFrame = designFrame;
module.exports.openGame = openGame;
