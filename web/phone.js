// The phone's own side of the page: the first tap asks for the full screen held sideways, the
// phone's tilt reaches the game (its Tilt scheme), and a hidden page stops the game and its sound
// until the player is back.
'use strict';
(function () {
  const touchScreen = matchMedia('(pointer: coarse)').matches;

  // ---- Full screen, sideways ----
  // Browsers grant both only in answer to a tap. An installed game already fills the screen;
  // a browser that will not (a desktop's, an iPhone's Safari) plays the game as it is.
  function installed() {
    return matchMedia('(display-mode: fullscreen), (display-mode: standalone)').matches;
  }

  async function fillScreenSideways() {
    try {
      const page = document.documentElement;
      if (!installed() && !document.fullscreenElement && page.requestFullscreen)
        await page.requestFullscreen({ navigationUI: 'hide' });
      if (screen.orientation && screen.orientation.lock) await screen.orientation.lock('landscape');
    } catch (refused) {
      console.log('skyshift: the browser keeps its own screen (' + refused.name + ')');
    }
  }

  // ---- Tilt ----
  // What the game's Tilt scheme tells the player: 0 no reading yet, 1 working, 2 refused by
  // the player or the browser, 3 no sensor. The game asks for them once it runs
  // (Module.skyshiftTiltListening, Module.skyshiftTiltReady).
  const Tilt = { waiting: 0, working: 1, refused: 2, missing: 3 };
  // A sensor that has said nothing this long after the page listened is not there.
  const silenceMeansMissing = 2500;
  let tiltState = Tilt.waiting;
  let lastOrientation = null;

  function game() {
    const module = window.Module;
    return module && module.skyshiftTiltListening && module._skyshift_tilt_sensor ? module : null;
  }

  function screenAngle() {
    if (screen.orientation && typeof screen.orientation.angle === 'number')
      return screen.orientation.angle;
    return typeof window.orientation === 'number' ? window.orientation : 0;
  }

  function setTiltState(state) {
    if (tiltState === state) return;
    tiltState = state;
    const module = game();
    if (module) module._skyshift_tilt_sensor(state);
  }

  function onOrientation(event) {
    if (event.beta === null || event.gamma === null) {
      // Chromium answers the first listener with an empty reading where there is no sensor.
      if (tiltState === Tilt.waiting) setTiltState(Tilt.missing);
      return;
    }
    lastOrientation = event;
    setTiltState(Tilt.working);
    const module = game();
    if (module) module._skyshift_device_orientation(event.beta, event.gamma, screenAngle());
  }

  function listenToTilt() {
    window.addEventListener('deviceorientation', onOrientation);
    setTimeout(() => {
      if (tiltState === Tilt.waiting) setTiltState(Tilt.missing);
    }, silenceMeansMissing);
  }

  // Safari asks the player, once, and only from a tap; Chromium has the same question but
  // answers it at once. So it is asked now, and where that is not enough, again at the first tap.
  const asksPermission = typeof DeviceOrientationEvent !== 'undefined' &&
    typeof DeviceOrientationEvent.requestPermission === 'function';
  let askAtTap = false;

  async function askForTilt(fromTap) {
    let answer;
    try {
      answer = await DeviceOrientationEvent.requestPermission();
    } catch (notNow) {
      answer = 'denied';
    }
    if (answer === 'granted') listenToTilt();
    else if (fromTap) setTiltState(Tilt.refused);
    else askAtTap = true;
  }

  if (typeof DeviceOrientationEvent === 'undefined') setTiltState(Tilt.missing);
  else if (asksPermission) askForTilt(false);
  else listenToTilt();

  // The game calls this when it starts listening: it hears the state and the last reading.
  window.Module = window.Module || {};
  window.Module.skyshiftTiltReady = function () {
    const module = game();
    if (!module) return;
    module._skyshift_tilt_sensor(tiltState);
    if (lastOrientation)
      module._skyshift_device_orientation(lastOrientation.beta, lastOrientation.gamma, screenAngle());
  };
  window.Module.skyshiftTiltReady();

  // ---- The first tap ----
  function firstTap() {
    for (const kind of ['touchend', 'pointerup', 'keydown'])
      document.removeEventListener(kind, firstTap, true);
    if (touchScreen) fillScreenSideways();
    if (askAtTap) askForTilt(true);
  }
  for (const kind of ['touchend', 'pointerup', 'keydown'])
    document.addEventListener(kind, firstTap, { capture: true, passive: true });

  // ---- A hidden page ----
  // The browser stops drawing a hidden page, but the sound would play on and the game would
  // run its next frame as if no time had passed: both stop until the page is shown again.
  function audioContext() {
    const sdl = window.Module && window.Module.SDL2;
    return sdl && sdl.audioContext;
  }

  let stoppedWhileHidden = false;
  document.addEventListener('visibilitychange', () => {
    const module = window.Module;
    const audio = audioContext();
    if (document.visibilityState === 'hidden') {
      if (audio && audio.state === 'running') audio.suspend();
      // A game that has ended has no loop to stop or to start again.
      if (module && module.pauseMainLoop && window.skyshiftExitStatus === undefined) {
        module.pauseMainLoop();
        stoppedWhileHidden = true;
      }
      return;
    }
    if (stoppedWhileHidden) module.resumeMainLoop();
    stoppedWhileHidden = false;
    if (audio && audio.state === 'suspended') audio.resume();
  });
})();
