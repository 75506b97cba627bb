// The game's side of its page, run before the game starts: the page's address gives the command
// line, and the data folder lives in the browser's IndexedDB across reloads and restarts.

// ?autoplay=career:1&set-pref=Coins=500 reads as --autoplay career:1 --set-pref Coins=500; a
// key without a value (?verbose) is a flag. The page may add options of its own first
// (Module.pageArguments: the safe areas it measured).
Module['arguments'] = (Module['pageArguments'] || []).slice();
for (const [key, value] of new URLSearchParams(location.search)) {
  Module['arguments'].push('--' + key);
  if (value !== '') Module['arguments'].push(value);
}

// A player starts the game with a tap: only a tap lets a page start the sound, fill the screen
// and turn it sideways, and the tap that does should not also press a button of the game. The
// page downloads meanwhile and says "Tap to play". A run the address sets up (?autoplay=…,
// ?frames=…) starts as soon as it is downloaded.
Module['waitsForTap'] = Module['arguments'].length === (Module['pageArguments'] || []).length;
if (Module['waitsForTap']) {
  Module['preRun'] = (Module['preRun'] || []).concat([function () {
    addRunDependency('skyshift-tap');
    const kinds = ['pointerup', 'touchend', 'keydown'];
    function tapped() {
      for (const kind of kinds) document.removeEventListener(kind, tapped, true);
      Module['waitsForTap'] = false;
      removeRunDependency('skyshift-tap');
    }
    for (const kind of kinds) document.addEventListener(kind, tapped, true);
  }]);
}

// The game's data folder is $XDG_DATA_HOME/skyshift, here /data/skyshift on IndexedDB.
const skyshiftDataRoot = '/data';

Module['preRun'] = (Module['preRun'] || []).concat([function () {
  ENV['XDG_DATA_HOME'] = skyshiftDataRoot;
  // The browser's own video driver, never a headless one.
  ENV['SDL_VIDEODRIVER'] = 'emscripten';
  FS.mkdir(skyshiftDataRoot);
  FS.mount(IDBFS, {}, skyshiftDataRoot);
  addRunDependency('skyshift-data');
  FS.syncfs(true, function (error) {
    if (error) console.error('skyshift: the saved games cannot be read: ' + error);
    removeRunDependency('skyshift-data');
  });
}]);

// One copy to IndexedDB at a time; a change made meanwhile is copied once that one is done.
let skyshiftSyncing = false;
let skyshiftSyncAgain = false;
Module['syncDataFolder'] = function () {
  if (skyshiftSyncing) {
    skyshiftSyncAgain = true;
    return;
  }
  skyshiftSyncing = true;
  FS.syncfs(false, function (error) {
    skyshiftSyncing = false;
    if (error) console.error('skyshift: the game cannot be saved: ' + error);
    if (skyshiftSyncAgain) {
      skyshiftSyncAgain = false;
      Module['syncDataFolder']();
    } else if (Module['onDataSaved']) {
      Module['onDataSaved']();
    }
  });
};
// A phone may close a hidden page without another word.
addEventListener('pagehide', function () { Module['syncDataFolder'](); });
document.addEventListener('visibilitychange', function () {
  if (document.visibilityState === 'hidden') Module['syncDataFolder']();
});
