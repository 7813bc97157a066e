// The browser build played in Debian's chromium, as a player meets it: the page loads cleanly, the
// privacy policy is agreed to and the welcome box closed with clicks where the game lays them out,
// the carts dig, a reload and a new browser on the same profile keep the progress, a tap works like a
// click, the site starts with the network gone, and a second tab refuses to play the same save.
//
//   node --test tests/web/   (after scripts/web; scripts/test runs it)
//
// CARTLINE_SITE (default build-web/site), CARTLINE_BINARY (default build/cartline: its headless
// dump-ui gives the layout), CHROMIUM (default: chromium on PATH), CARTLINE_WEB_OUT (screenshots and
// figures; default build-web/test).
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { spawn, execFileSync } from "node:child_process";
import { mkdtempSync, rmSync, mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import puppeteer from "puppeteer-core";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const site = process.env.CARTLINE_SITE || path.join(root, "build-web/site");
const binary = process.env.CARTLINE_BINARY || path.join(root, "build/cartline");
const out = process.env.CARTLINE_WEB_OUT || path.join(root, "build-web/test");
const chromium = process.env.CHROMIUM || execFileSync("sh", ["-c", "command -v chromium"]).toString().trim();
const work = mkdtempSync(path.join(tmpdir(), "cartline-web-"));
const profile = path.join(work, "profile");
mkdirSync(out, { recursive: true });

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const figures = {};

// ---------------------------------------------------------------- the layout, from the headless game

function dumpUi(agree, seconds) {
  const file = path.join(work, `ui-${agree}.json`);
  execFileSync(binary, ["--headless", ...(agree ? ["--agree"] : []), "--seed", "1", "--script", "-",
                        "--data-dir", path.join(work, `layout-${agree}`)],
               { input: `wait ${seconds}\ndump-ui ${file}\n`, stdio: ["pipe", "ignore", "ignore"] });
  return JSON.parse(readFileSync(file, "utf8"));
}

function rectOf(tree, suffix) {
  const stack = [tree];
  while (stack.length) {
    const node = stack.pop();
    if (node && typeof node === "object") {
      if (typeof node.path === "string" && node.path.endsWith(suffix) && Array.isArray(node.rect)) return node.rect;
      stack.push(...Object.values(node));
    }
  }
  throw new Error(`no ${suffix} in the game's layout`);
}

const layout = {};

// ---------------------------------------------------------------- the site and the browser

let server;
let origin;

async function startServer() {
  server = spawn("/usr/bin/python3", [path.join(root, "web/serve.py"), site, "0"], { stdio: ["ignore", "pipe", "inherit"] });
  origin = await new Promise((resolve, reject) => {
    server.stdout.on("data", (chunk) => {
      const m = /http:\/\/127\.0\.0\.1:(\d+)\//.exec(chunk.toString());
      if (m) resolve(`http://127.0.0.1:${m[1]}/`);
    });
    server.on("exit", (code) => reject(new Error(`the server stopped (${code})`)));
  });
}

function launch(extra = [], userDataDir = profile) {
  const args = [...extra, "--enable-unsafe-swiftshader", "--use-angle=swiftshader", "--disable-background-networking",
                "--disable-component-update", "--disable-sync", "--no-first-run", "--disable-quic",
                "--autoplay-policy=no-user-gesture-required"];
  // Chromium will not start as root without it; a user's run keeps the sandbox.
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  return puppeteer.launch({ executablePath: chromium, headless: true, args, userDataDir,
                            defaultViewport: { width: 450, height: 800, hasTouch: true, isMobile: false } });
}

// A page whose console errors and uncaught exceptions are collected, and whose log is kept.
async function openPage(browser) {
  const page = await browser.newPage();
  page.problems = [];
  page.log = [];
  page.on("console", (m) => {
    page.log.push(m.text());
    if (m.type() === "error") page.problems.push(m.text());
  });
  page.on("pageerror", (e) => page.problems.push(e.message));
  return page;
}

async function waitForLog(page, text, timeout = 20000) {
  const end = Date.now() + timeout;
  while (Date.now() < end) {
    if (page.log.some((line) => line.includes(text))) return;
    await sleep(100);
  }
  throw new Error(`the page never logged "${text}"; its last lines: ${page.log.slice(-5).join(" | ")}`);
}

// A point of the 720 × 1280 canvas (y up) in page pixels, through the canvas's place on the page.
async function onPage(page, rect) {
  const box = await page.$eval("#canvas", (c) => {
    const r = c.getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height };
  });
  const [x, y, w, h] = rect;
  return { x: box.left + ((x + w / 2) * box.width) / 720, y: box.top + ((1280 - (y + h / 2)) * box.height) / 1280 };
}

async function press(page, rect, touch) {
  const p = await onPage(page, rect);
  if (touch) await page.touchscreen.tap(p.x, p.y);
  else await page.mouse.click(p.x, p.y);
}

async function loadPage(page) {
  const start = Date.now();
  await page.goto(origin, { waitUntil: "load" });
  await page.waitForFunction(() => window.cartline?.started && window.cartline.frames > 1, { timeout: 30000 });
  return Date.now() - start;
}

// Agrees to the privacy policy and closes the welcome box; answers the state once the game runs.
async function enterGame(page, { touch = false } = {}) {
  await waitForLog(page, "场景: 首页");
  // The policy window opens with an animation: on a slow machine a press may come before its button
  // is in place, and is pressed again (the game, once in, logs its welcome box).
  for (let attempt = 1; ; attempt++) {
    await sleep(500);
    await press(page, layout.agree, touch);
    try {
      await waitForLog(page, "信息框: ", 5000);
      break;
    } catch (e) {
      if (attempt === 4) throw e;
    }
  }
  await sleep(1000);  // the box's opening animation
  await press(page, layout.close, touch);
  await page.waitForFunction(() => window.cartline.state() !== null, { timeout: 10000 });
  return page.evaluate(() => window.cartline.state());
}

const dug = (state) => BigInt(state.Mountaininformation["0"].已挖取Ex);

let browser;
let dugBefore;

before(async () => {
  layout.agree = rectOf(dumpUi(false, 0.5), "隐私政策窗口/确定框/具体内容/Button_确定");
  layout.close = rectOf(dumpUi(true, 2.1), "信息框/窗口/Button_关闭");
  await startServer();
});

after(async () => {
  await browser?.close().catch(() => {});
  server?.kill();
  writeFileSync(path.join(out, "figures.json"), JSON.stringify(figures, null, 2) + "\n");
  console.log("web figures:", JSON.stringify(figures));
  rmSync(work, { recursive: true, force: true });
});

test("the first visit: consent, welcome box, the carts dig", async () => {
  browser = await launch();
  const page = await openPage(browser);
  figures.consent_ms = await loadPage(page);
  await page.screenshot({ path: path.join(out, "consent.png") });
  const state = await enterGame(page);
  assert.ok(state.Playerinformation, "the game's records are there");
  await sleep(12000);  // the carts dig, and the autosave writes
  const running = await page.evaluate(() => window.cartline.state());
  dugBefore = dug(running);
  assert.ok(dugBefore > 0n, "ore has been dug");
  // The running scene's pace and the game's own share of each frame.
  const [f0, m0] = await page.evaluate(() => [window.cartline.frames, window.cartline.frameMs]);
  await sleep(5000);
  const [f1, m1] = await page.evaluate(() => [window.cartline.frames, window.cartline.frameMs]);
  figures.fps = Math.round(((f1 - f0) / 5) * 10) / 10;
  figures.frame_ms = Math.round(((m1 - m0) / (f1 - f0)) * 100) / 100;
  await page.screenshot({ path: path.join(out, "game.png") });
  await page.evaluate(() => window.cartline.persisted());
  assert.deepEqual(page.problems, [], "no console error");
  assert.deepEqual(page.log.filter((line) => /audio: no clip|font:|skin:/.test(line)), [], "every sound, picture and glyph loaded");
});

// A save file as the browser keeps it: in IndexedDB, where the page's IDBFS mount writes it back.
function storedFile(page, name) {
  return page.evaluate((file) => new Promise((resolve, reject) => {
    const open = indexedDB.open("/data");
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const db = open.result;
      const get = db.transaction("FILE_DATA", "readonly").objectStore("FILE_DATA").get(file);
      get.onerror = () => reject(get.error);
      get.onsuccess = () => {
        db.close();
        resolve(get.result ? new TextDecoder().decode(get.result.contents) : null);
      };
    };
  }), `/data/${name}`);
}

async function setHidden(page, hidden) {
  await page.evaluate((h) => {
    Object.defineProperty(document, "hidden", { configurable: true, get: () => h });
    Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (h ? "hidden" : "visible") });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
}

test("a page hidden saves at once, into IndexedDB", async () => {
  const [page] = (await browser.pages()).filter((p) => p.url().startsWith(origin));
  const storedDug = async () => {
    const text = await storedFile(page, "Mountaininformation.json");
    return text ? BigInt(JSON.parse(text).Mountaininformation["0"].已挖取str) : -1n;  // the file keeps the decimal mirror
  };
  const before = await storedDug();
  // Digging goes on; the autosave comes only every ten seconds.
  await page.waitForFunction((b) => BigInt(window.cartline.state().Mountaininformation["0"].已挖取Ex) > BigInt(b),
                             { timeout: 20000 }, before.toString());
  const now = dug(await page.evaluate(() => window.cartline.state()));
  await setHidden(page, true);
  await page.evaluate(() => window.cartline.persisted());
  assert.ok((await storedDug()) >= now, `stored after the page was hidden: ${await storedDug()}, in play: ${now}`);
  await setHidden(page, false);
  await sleep(500);
  assert.equal(await page.evaluate(() => window.cartline.started), true);
});

test("a second tab refuses to play the same save", async () => {
  const second = await openPage(browser);
  await second.goto(origin, { waitUntil: "load" });
  await second.waitForFunction(() => getComputedStyle(document.getElementById("message")).display !== "none",
                               { timeout: 10000 });
  const text = await second.$eval("#message", (m) => m.textContent);
  assert.match(text, /另一个标签页/);
  await sleep(1000);
  assert.equal(await second.evaluate(() => window.cartline.started), false, "the second tab did not start");
  await second.close();
});

test("a reload keeps the progress, and a tap works like a click", async () => {
  const [page] = (await browser.pages()).filter((p) => p.url().startsWith(origin));
  page.log = [];
  await loadPage(page);
  const state = await enterGame(page, { touch: true });
  assert.ok(dug(state) >= dugBefore, `ore dug after the reload: ${dug(state)}, before: ${dugBefore}`);
  await sleep(3000);
  dugBefore = dug(await page.evaluate(() => window.cartline.state()));
  await page.evaluate(() => window.cartline.persisted());
  assert.deepEqual(page.problems, [], "no console error");
});

test("with the network gone the site still starts", async () => {
  const [page] = (await browser.pages()).filter((p) => p.url().startsWith(origin));
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 20000 });
  await page.setOfflineMode(true);
  page.log = [];
  await loadPage(page);
  const state = await enterGame(page);
  assert.ok(dug(state) >= dugBefore, "the save is there offline too");
  await page.setOfflineMode(false);
  dugBefore = dug(state);
  // The page hidden is the phone's pause: the game saves, and the save goes back into IndexedDB.
  await page.evaluate(() => window.cartline.persisted());
});

test("the save goes out and comes back through the clipboard", async () => {
  const [page] = (await browser.pages()).filter((p) => p.url().startsWith(origin));
  await browser.defaultBrowserContext().overridePermissions(origin.slice(0, -1), ["clipboard-read", "clipboard-write",
                                                                                  "clipboard-sanitized-write"]);
  await page.click("#save-button");
  await page.click("#save-export");
  await page.waitForFunction(() => document.getElementById("save-note").textContent.includes("已复制"), { timeout: 5000 });
  const text = await page.evaluate(() => navigator.clipboard.readText());
  assert.match(text, /^cartline-save-1:[0-9a-f]+:\d+:/);
  dugBefore = dug(await page.evaluate(() => window.cartline.state()));
  page.once("dialog", (dialog) => dialog.accept());
  page.log = [];
  await Promise.all([page.waitForNavigation({ waitUntil: "load" }), page.click("#save-import")]);
  await page.waitForFunction(() => window.cartline?.started && window.cartline.frames > 1, { timeout: 30000 });
  const state = await enterGame(page);
  assert.ok(dug(state) >= dugBefore, `ore dug after the import: ${dug(state)}, exported: ${dugBefore}`);
  assert.deepEqual(page.problems, [], "no console error");
});

test("a new browser on the same profile finds the game where it was", async () => {
  await browser.close();
  browser = await launch();
  const page = await openPage(browser);
  await loadPage(page);
  const state = await enterGame(page);
  assert.ok(dug(state) >= dugBefore, `ore dug in the new browser: ${dug(state)}, before: ${dugBefore}`);
  assert.deepEqual(page.problems, [], "no console error");
});

test("a browser without WebGL gets a message in Chinese instead of the game", async () => {
  const plain = await launch(["--disable-3d-apis"], path.join(work, "no-webgl"));
  try {
    const page = await openPage(plain);
    await page.goto(origin, { waitUntil: "load" });
    await page.waitForFunction(() => getComputedStyle(document.getElementById("message")).display !== "none",
                               { timeout: 10000 });
    assert.match(await page.$eval("#message", (m) => m.textContent), /WebGL/);
    assert.equal(await page.evaluate(() => window.cartline.started), false);
  } finally {
    await plain.close();
  }
});
