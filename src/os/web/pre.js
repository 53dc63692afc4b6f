// Runs before the game's program in the page: mounts the browser's persistent
// storage on the data folder and loads it, so the program starts with the
// player's own settings file; keeps sound waiting for the first touch, as
// browsers require; and gives the program the page's hooks.
Module["preRun"] = Module["preRun"] || [];
Module["preRun"].push(function () {
  var dir = "/data";
  FS.mkdir(dir);
  Module["acehighStorageOk"] = false;
  try {
    FS.mount(IDBFS, {}, dir);
  } catch (e) {
    console.warn("Ace High: no persistent storage: " + e);
    return;
  }
  addRunDependency("acehigh-storage");
  FS.syncfs(true, function (err) {
    if (err) {
      console.warn("Ace High: the browser refused its storage: " + ((err && err.name) || err));
    } else {
      Module["acehighStorageOk"] = true;
    }
    removeRunDependency("acehigh-storage");
  });
});

// Browsers start sound only after a touch or key: every audio context the
// program makes is resumed by the first one.
(function () {
  var Base = window.AudioContext || window.webkitAudioContext;
  if (!Base) return;
  var contexts = [];
  window.acehighAudioContexts = contexts;  // for the browser test: sound runs after a touch
  function Tracked() {
    var c = new Base();
    contexts.push(c);
    return c;
  }
  Tracked.prototype = Base.prototype;
  window.AudioContext = Tracked;
  if (window.webkitAudioContext) window.webkitAudioContext = Tracked;
  function resume() {
    contexts.forEach(function (c) {
      if (c.state !== "running") c.resume();
    });
  }
  ["pointerdown", "touchend", "keydown"].forEach(function (type) {
    window.addEventListener(type, resume, { capture: true, passive: true });
  });
})();

Module["acehighInstallPageHooks"] = function () {
  // Back: one entry of the page's history is the game's; the Back gesture
  // takes it, the game gets its back key and the entry is put back.
  history.pushState({ acehigh: true }, "");
  window.addEventListener("popstate", function () {
    history.pushState({ acehigh: true }, "");
    Module["_acehigh_back"]();
  });
  document.addEventListener("visibilitychange", function () {
    Module["_acehigh_visibility"](document.hidden ? 1 : 0);
  });
  // A closed tab or a page left for another: saved as a hidden tab is.
  window.addEventListener("pagehide", function () {
    Module["_acehigh_visibility"](1);
  });
};
