// The page's adverts. The game's four advertising networks (A to D) reach the page that hosts
// it through one object, window.skyshiftAds, which any page may implement in its own way:
//
//   skyshiftAds.init(network, appId)              the game starts; appId may be empty
//   skyshiftAds.consent(network, granted)         "true" or "false": whether the player accepted
//                                                 the privacy notice (before any advert, and on
//                                                 every change)
//   skyshiftAds.pause(network, paused)            "true" or "false": the game is hidden or back
//   skyshiftAds.show(network, format, unit)       format "interstitial" or "rewarded"
//   skyshiftAds.banner(network, position, unit)   optional, like showBanner, hideBanner and
//                                                 destroyBanner(network): a page without them
//                                                 shows no banners
//
// Each show() is answered later (never inside the call) through
//   Module.skyshiftAdAnswer(network, answer, format)
// with answer "shown" (the advert is on screen), then "earned" (a rewarded advert was watched to
// its end) and "closed"; or with "failed" alone when nothing could be shown, after which the game
// asks the next network of its chain. Without window.skyshiftAds every show fails.
//
// This page's implementation plays VAST 4 video adverts in a <video> over the canvas. The tag
// address of each network comes from ads.json beside the page, {"vast": {"A": URL, …}}; a
// network without one shows nothing and answers "failed", and so does an empty VAST answer
// (no <Ad>), a failed download or a video that cannot play. Tracking follows the standard:
// the <Impression> and "creativeView"/"start" addresses when the first frame plays, the
// quartiles, "complete", "skip" and "closeLinear", and <Error> with the [ERRORCODE] macro;
// Wrapper answers are followed (at most five) and their tracking kept. The skip button appears
// at the creative's skipoffset, never earlier; a creative without one cannot be skipped.
'use strict';
(function () {
  const kMaxWrappers = 5;
  const kMaxVastBytes = 256 * 1024;
  const kTimeoutMs = 8000;
  const kQuartiles = [['firstQuartile', 0.25], ['midpoint', 0.5], ['thirdQuartile', 0.75]];

  let consentGiven = false;
  let onScreen = null;  // the advert now shown, if any
  let busy = false;  // from a show() until its advert is over
  let tracking = Promise.resolve();  // tracking requests, sent one after another

  const settings = fetch('ads.json', { cache: 'no-store' })
    .then((response) => (response.ok ? response.json() : {}))
    .catch(() => ({}));

  function answer(network, what, format) {
    const game = window.Module;
    if (game && game.skyshiftAdAnswer) game.skyshiftAdAnswer(network, what, format);
  }

  // Only web addresses are ever requested: a VAST answer is outside input.
  function webAddress(text) {
    try {
      const url = new URL(String(text).trim(), location.href);
      return url.protocol === 'https:' || url.protocol === 'http:' ? url.href : '';
    } catch {
      return '';
    }
  }

  function playhead(seconds) {
    const ms = Math.max(0, Math.round(seconds * 1000));
    const pad = (n, width) => String(n).padStart(width, '0');
    return `${pad(Math.floor(ms / 3600000), 2)}:${pad(Math.floor(ms / 60000) % 60, 2)}:` +
      `${pad(Math.floor(ms / 1000) % 60, 2)}.${pad(ms % 1000, 3)}`;
  }

  // The standard's macros that this player knows; the others stay as they are.
  function withMacros(address, values) {
    const all = {
      CACHEBUSTING: String(Math.floor(10000000 + Math.random() * 89999999)),
      TIMESTAMP: new Date().toISOString(),
      LIMITADTRACKING: consentGiven ? '0' : '1',
      ...values,
    };
    return address.replace(/\[([A-Z]+)\]/g, (whole, name) =>
      name in all ? encodeURIComponent(all[name]) : whole);
  }

  function track(addresses, values = {}) {
    for (const address of addresses) {
      const url = webAddress(withMacros(address, values));
      if (!url) continue;
      tracking = tracking.then(() => fetch(url, { mode: 'no-cors', credentials: 'omit',
        cache: 'no-store', keepalive: true }).catch(() => {}));
    }
  }

  async function download(address) {
    const abort = new AbortController();
    const timer = setTimeout(() => abort.abort(), kTimeoutMs);
    try {
      const response = await fetch(address, { signal: abort.signal, credentials: 'omit' });
      if (!response.ok) throw new Error('HTTP ' + response.status);
      const text = await response.text();
      if (text.length > kMaxVastBytes) throw new Error('a VAST answer larger than 256 KB');
      return text;
    } finally {
      clearTimeout(timer);
    }
  }

  const textsOf = (node, selector) => [...node.querySelectorAll(selector)]
    .map((element) => element.textContent.trim()).filter(Boolean);

  // A VAST error: its code goes to the <Error> addresses collected so far.
  class VastError extends Error {
    constructor(code, message) {
      super(message);
      this.code = code;
    }
  }

  // Seconds from "HH:MM:SS(.mmm)" or a percentage of `duration`; null when absent or unreadable.
  function offsetSeconds(text, duration) {
    if (!text) return null;
    const percent = /^(\d+(?:\.\d+)?)%$/.exec(text.trim());
    if (percent) return (Number(percent[1]) / 100) * duration;
    const time = /^(\d+):(\d{2}):(\d{2}(?:\.\d+)?)$/.exec(text.trim());
    return time ? Number(time[1]) * 3600 + Number(time[2]) * 60 + Number(time[3]) : null;
  }

  // The ad to play: the first <Ad> (the lowest sequence of a pod), its Wrappers followed.
  async function resolveAd(address, found) {
    for (let depth = 0; ; depth++) {
      let text;
      try {
        text = await download(address);
      } catch (error) {
        throw new VastError(depth ? 301 : 900, 'the VAST tag cannot be read: ' + error.message);
      }
      const doc = new DOMParser().parseFromString(text, 'text/xml');
      const root = doc.documentElement;
      if (doc.querySelector('parsererror') || root.nodeName !== 'VAST')
        throw new VastError(100, 'the answer is not VAST');
      const ads = [...root.children].filter((node) => node.nodeName === 'Ad');
      if (!ads.length) {
        // No fill: the root's <Error> is told, and the next network is asked.
        found.errors.push(...textsOf(root, ':scope > Error'));
        throw new VastError(303, 'the VAST answer has no advert');
      }
      ads.sort((a, b) => (Number(a.getAttribute('sequence')) || 0) -
        (Number(b.getAttribute('sequence')) || 0));
      const ad = ads[0];
      found.impressions.push(...textsOf(ad, 'Impression'));
      found.errors.push(...textsOf(ad, ':scope > * > Error'));
      for (const event of ad.querySelectorAll('Linear TrackingEvents Tracking')) {
        const name = event.getAttribute('event');
        (found.events[name] = found.events[name] || []).push(event.textContent.trim());
      }
      const wrapper = ad.querySelector(':scope > Wrapper');
      if (!wrapper) return ad.querySelector(':scope > InLine');
      if (depth + 1 >= kMaxWrappers) throw new VastError(302, 'too many VAST wrappers');
      address = webAddress(textsOf(wrapper, 'VASTAdTagURI')[0] || '');
      if (!address) throw new VastError(300, 'a VAST wrapper without an address');
    }
  }

  function pickMedia(inline, video) {
    const linear = inline && inline.querySelector('Creatives Creative Linear');
    if (!linear) throw new VastError(201, 'no linear creative');
    const files = [...linear.querySelectorAll('MediaFiles MediaFile')].filter((file) =>
      (file.getAttribute('delivery') || 'progressive') === 'progressive' &&
      video.canPlayType(file.getAttribute('type') || '') !== '' &&
      webAddress(file.textContent));
    if (!files.length) throw new VastError(403, 'no media file this browser plays');
    return { linear, src: webAddress(files[0].textContent) };
  }

  function overlay() {
    const box = document.createElement('div');
    box.id = 'skyshift-ad';
    box.setAttribute('role', 'dialog');
    box.setAttribute('aria-label', 'Advertisement');
    box.style.cssText = 'position:fixed;inset:0;z-index:10;background:#000;display:flex;' +
      'align-items:center;justify-content:center;touch-action:none;';
    const video = document.createElement('video');
    video.playsInline = true;
    video.preload = 'auto';
    video.style.cssText = 'max-width:100%;max-height:100%;width:100%;height:100%;';
    const label = document.createElement('div');
    label.textContent = 'Advertisement';
    label.style.cssText = 'position:absolute;left:12px;top:10px;color:#fff;opacity:0.8;' +
      'font:14px system-ui,sans-serif;';
    const button = document.createElement('button');
    button.id = 'skyshift-ad-button';
    button.style.cssText = 'position:absolute;right:12px;bottom:12px;display:none;padding:10px 18px;' +
      'font:16px system-ui,sans-serif;color:#fff;background:rgba(0,0,0,0.6);border:1px solid #fff;' +
      'border-radius:6px;';
    box.append(video, label, button);
    return { box, video, button };
  }

  async function play(network, format) {
    const found = { impressions: [], errors: [], events: {} };
    const view = overlay();
    let inline;
    let media;
    try {
      const address = webAddress(((await settings).vast || {})[network] || '');
      if (!address) throw new VastError(0, 'no VAST address for network ' + network);
      inline = await resolveAd(withMacros(address, {}), found);
      media = pickMedia(inline, view.video);
    } catch (error) {
      if (error.code) track(found.errors, { ERRORCODE: String(error.code) });
      console.log(`ads: network ${network}: ${error.message}`);
      return false;
    }
    const events = found.events;
    const ad = { network, format, view, started: false, ended: false, done: false };
    onScreen = ad;
    const video = view.video;
    const button = view.button;
    let skipAt = null;
    const fired = new Set();
    const fire = (name) => {
      if (fired.has(name)) return;
      fired.add(name);
      track(events[name] || [], { ADPLAYHEAD: playhead(video.currentTime) });
    };
    const finish = (answerWith) => {
      if (ad.done) return;
      ad.done = true;
      clearTimeout(startTimer);
      view.box.remove();
      onScreen = null;
      busy = false;
      answer(network, answerWith, format);
    };
    const fail = (code, why) => {
      track(found.errors, { ERRORCODE: String(code) });
      console.log(`ads: network ${network}: ${why}`);
      // Once the advert was on screen, it closes; before, nothing was shown.
      finish(ad.started ? 'closed' : 'failed');
    };
    const startTimer = setTimeout(() => fail(402, 'the video did not start in time'), kTimeoutMs);

    video.addEventListener('loadedmetadata', () => {
      skipAt = offsetSeconds(media.linear.getAttribute('skipoffset'), video.duration);
    });
    video.addEventListener('playing', () => {
      if (ad.started) return;
      ad.started = true;
      clearTimeout(startTimer);
      track(found.impressions);
      fire('creativeView');
      fire('start');
      answer(network, 'shown', format);
    });
    video.addEventListener('timeupdate', () => {
      if (!ad.started || !video.duration) return;
      const part = video.currentTime / video.duration;
      for (const [name, at] of kQuartiles)
        if (part >= at) fire(name);
      if (ad.ended || skipAt === null) return;
      const left = skipAt - video.currentTime;
      button.style.display = 'block';
      button.disabled = left > 0;
      button.textContent = left > 0 ? `Skip in ${Math.ceil(left)}` : 'Skip';
    });
    video.addEventListener('ended', () => {
      for (const [name] of kQuartiles) fire(name);
      fire('complete');
      ad.ended = true;
      if (format === 'rewarded') answer(network, 'earned', format);
      button.style.display = 'block';
      button.disabled = false;
      button.textContent = 'Close';
    });
    video.addEventListener('error', () => {
      const code = video.error && video.error.code === 2 ? 401 : 405;
      fail(code, 'the video cannot play (' + (video.error && video.error.message) + ')');
    });
    button.addEventListener('click', (event) => {
      event.stopPropagation();
      if (ad.ended) fire('closeLinear');
      else if (skipAt !== null && video.currentTime >= skipAt) fire('skip');
      else return;
      finish('closed');
    });
    document.body.appendChild(view.box);
    video.src = media.src;
    video.play().catch((error) => {
      if (error.name !== 'NotAllowedError') return;
      // The browser allows a silent advert where it allows no sound yet.
      video.muted = true;
      video.play().catch(() => fail(400, 'the browser does not let the video play'));
    });
    return true;
  }

  window.skyshiftAds = {
    init() {},
    consent(network, granted) {
      consentGiven = granted === 'true';
    },
    pause(network, paused) {
      if (!onScreen || onScreen.network !== network) return;
      if (paused === 'true') onScreen.view.video.pause();
      else onScreen.view.video.play().catch(() => {});
    },
    show(network, format) {
      // One advert at a time; the answer always comes after this call has returned.
      if (busy) {
        Promise.resolve().then(() => answer(network, 'failed', format));
        return;
      }
      busy = true;
      play(network, format).then((shown) => {
        if (shown) return;
        busy = false;
        answer(network, 'failed', format);
      });
    },
  };
})();
