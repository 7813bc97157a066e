// The page around the game: checks that the browser can run it, holds the save's lock, mounts the
// save folder on IndexedDB, shows the download's progress, writes the saves back, and offers the
// save's export and import. The game itself is cartline.js / cartline.wasm / cartline.data.
"use strict";

const SAVE_FOLDER = "/data";
const $ = (id) => document.getElementById(id);

function showMessage(text) {
  $("loading").style.display = "none";
  const box = $("message");
  box.textContent = text;
  box.style.display = "block";
}

function browserProblem() {
  if (typeof WebAssembly !== "object" || typeof WebAssembly.instantiate !== "function") {
    return "您的浏览器不支持 WebAssembly，无法运行矿车远征。请换用新版的 Chrome、Edge、Firefox 或 Safari。";
  }
  const gl = document.createElement("canvas").getContext("webgl");
  if (!gl) {
    return "您的浏览器没有开启 WebGL（或显卡不支持），无法显示矿车远征的画面。请在浏览器设置中开启硬件加速，或换用新版浏览器。";
  }
  return null;
}

// Writing the save folder back into IndexedDB: one write-back at a time; a request during one makes
// one more follow, so the newest files always arrive. Each caller gets a promise of its files' arrival.
const persist = { running: null, again: false };
function persistSaves() {
  if (persist.running) {
    persist.again = true;
    return persist.running.then(() => persist.next);
  }
  persist.running = new Promise((resolve) => {
    FS.syncfs(false, (error) => {
      if (error) console.warn("矿车远征: 存档写回 IndexedDB 失败", error);
      persist.running = null;
      if (persist.again) {
        persist.again = false;
        persist.next = persistSaves();
      } else {
        persist.next = Promise.resolve();
      }
      resolve();
    });
  });
  return persist.running;
}

function takeText(pointer) {
  const text = UTF8ToString(pointer);
  _free(pointer);
  return text;
}

// For tests and for players' own tools: the running game's state, as `cartline state` prints it.
const hooks = {
  started: false,
  frames: 0,          // animation frames the game ran
  frameMs: 0,         // time spent in them (update and draw)
  state() {
    return hooks.started ? JSON.parse(takeText(Module.ccall("cartline_state", "number", [], []))) : null;
  },
  persisted() {
    return persistSaves();
  },
};
window.cartline = hooks;

function setUpSavePanel() {
  const panel = $("save-panel");
  const note = (text) => ($("save-note").textContent = text);
  // Offered once the player is in the game, beside it rather than over the privacy policy.
  const offer = setInterval(() => {
    if (!Module.ccall("cartline_playing", "number", [], [])) return;
    clearInterval(offer);
    $("save-button").style.display = "block";
  }, 500);
  $("save-button").onclick = () => {
    note("");
    panel.style.display = "flex";
  };
  $("save-close").onclick = () => (panel.style.display = "none");
  $("save-export").onclick = async () => {
    const text = takeText(Module.ccall("cartline_export", "number", [], []));
    if (!text) return note("导出失败：存档读取不了。");
    $("save-text").value = text;
    try {
      await navigator.clipboard.writeText(text);
      note("存档已复制到剪贴板。");
    } catch (e) {
      $("save-text").select();
      note("浏览器不允许写剪贴板：请手动复制上面的文字。");
    }
  };
  $("save-import").onclick = async () => {
    let text = $("save-text").value.trim();
    try {
      text = (await navigator.clipboard.readText()).trim() || text;
    } catch (e) {
      if (!text) return note("浏览器不允许读剪贴板：请把存档文字粘贴到上面的框里，再点导入。");
    }
    if (!text) return note("剪贴板里没有存档文字。");
    if (!confirm("导入会替换本设备上的存档（原存档会保留一份备份）。继续吗？")) return;
    const refusal = takeText(Module.ccall("cartline_import", "number", ["string"], [text]));
    if (refusal) return note("导入失败：" + refusal);
    note("导入成功，正在重新载入……");
    await persistSaves();
    location.reload();
  };
}

function startGame() {
  const canvas = $("canvas");
  let frameStart = 0;
  window.Module = {
    canvas,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    preRun: [
      () => {
        // The save folder lives in IndexedDB: load it before the game reads a file.
        FS.mkdir(SAVE_FOLDER);
        FS.mount(IDBFS, {}, SAVE_FOLDER);
        addRunDependency("cartline-saves");
        FS.syncfs(true, (error) => {
          if (error) console.warn("矿车远征: 读取 IndexedDB 中的存档失败", error);
          removeRunDependency("cartline-saves");
        });
      },
    ],
    setStatus(text) {
      const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text);
      if (!m) return;
      const percent = Math.floor((100 * Number(m[1])) / Number(m[2]));
      $("percent").textContent = percent + "%";
      $("bar-fill").style.width = percent + "%";
    },
    preMainLoop() {
      frameStart = performance.now();
    },
    postMainLoop() {
      hooks.frames += 1;
      hooks.frameMs += performance.now() - frameStart;
    },
    cartlinePersist: persistSaves,
    cartlineStarted() {
      hooks.started = true;
      // SDL sizes the canvas's pixels to its box on the page (at the screen's density) on a resize.
      dispatchEvent(new Event("resize"));
      $("loading").style.display = "none";
      canvas.focus();
      setUpSavePanel();
    },
    cartlineFailed(problem) {
      showMessage("矿车远征无法启动：" + problem + "。请刷新页面重试。");
    },
    onAbort(what) {
      showMessage("矿车远征出错停止了：" + what + "。请刷新页面重试。");
    },
  };
  // A page that goes away writes its last save back (the game saved when the page was hidden).
  addEventListener("pagehide", () => hooks.started && persistSaves());
  const script = document.createElement("script");
  script.src = "cartline.js";
  script.onerror = () => showMessage("游戏文件下载失败。请检查网络后刷新页面。");
  document.body.appendChild(script);
}

function main() {
  const problem = browserProblem();
  if (problem) return showMessage(problem);
  if ("serviceWorker" in navigator) {
    // Caches the site on the first visit, so that the game starts again without a network.
    navigator.serviceWorker.register("sw.js").catch((e) => console.warn("矿车远征: 离线缓存不可用", e));
  }
  if (!navigator.locks) return startGame();
  // One tab at a time writes the save: a second one says so and does not start.
  navigator.locks.request("cartline-save", { ifAvailable: true }, (lock) => {
    if (!lock) {
      showMessage("矿车远征已经在另一个标签页或窗口中打开。请回到那里继续游戏，或先关闭它再刷新本页。");
      return;
    }
    startGame();
    return new Promise(() => {}); // held for as long as this page lives
  });
}

main();
