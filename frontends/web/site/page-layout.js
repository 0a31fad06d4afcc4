// Where the screen goes and how large: on a desktop at the largest whole number of device pixels
// per page pixel that fits, with the controls and pictures beside it or below it, each page pixel
// at a whole device pixel; on a phone or in a narrow window in a box of its own that pans by touch,
// zoomed by whole device pixels with − and +.
'use strict';

var Strav = Strav || {};
Strav.layout = function (app, canvas, screenBox, controls, zoomOut, zoomIn) {
  const coarsePointer = window.matchMedia('(pointer: coarse)');
  const kSideWidth = 360;     // the column beside the screen, at least
  const kPhoneWidth = 660;    // narrower than this, the screen pans in its box
  let phoneScale = null;      // device pixels a page pixel on a phone, chosen with + and −
  let onPhoneChange = () => {};

  // A whole number of CSS pixels that is also a whole number of device pixels, at most `room`
  // device pixels (the browser places elements on whole CSS pixels: a fraction of either would
  // draw some rows or columns of the page twice or not at all). The ratio is a single in the
  // browser (1.1 is 1.10000002): "whole" within a thousandth.
  function wholeOffset(room, ratio) {
    const ideal = Math.max(0, Math.floor(room / ratio));
    for (let css = ideal; css >= 0 && css > ideal - 64; --css) {
      if (Math.abs(css * ratio - Math.round(css * ratio)) < 1e-3) return css;
    }
    return ideal;
  }
  function place(scale, ratio, roomX, roomY) {
    canvas.style.width = (640 * scale / ratio) + 'px';
    canvas.style.height = (480 * scale / ratio) + 'px';
    canvas.style.marginLeft = wholeOffset(roomX, ratio) + 'px';
    canvas.style.marginTop = wholeOffset(roomY, ratio) + 'px';
  }
  function arrange(side) {
    app.classList.toggle('side', side);
    app.classList.toggle('below', !side);
  }

  function fitPhone(width, height, ratio) {
    const landscape = width > height;
    if (phoneScale === null) {
      // Landscape: the whole screen in the height; portrait: about a CSS pixel a page pixel.
      phoneScale = landscape ? Math.max(1, Math.floor(height * ratio / 480))
                             : Math.max(1, Math.round(ratio));
    }
    arrange(landscape);
    place(phoneScale, ratio, 0, 0);
    const shownWidth = 640 * phoneScale / ratio, shownHeight = 480 * phoneScale / ratio;
    screenBox.style.width = Math.min(shownWidth, landscape ? width * 0.62 : width) + 'px';
    screenBox.style.height = Math.min(shownHeight, landscape ? height : height * 0.6) + 'px';
  }

  function fitDesktop(width, height, ratio) {
    screenBox.style.width = screenBox.style.height = '';
    // Below the screen the controls need a few lines (the pictures follow further down); beside
    // it, the controls and pictures a column of their own.
    arrange(false);
    const below = (height - controls.offsetHeight - 8) * ratio;
    const scaleBelow = Math.floor(Math.min(width * ratio / 640, below / 480));
    const scaleSide = Math.floor(Math.min((width - kSideWidth) * ratio / 640, (height - 4) * ratio / 480));
    if (scaleSide >= 1 && scaleSide >= scaleBelow) {
      arrange(true);
      place(scaleSide, ratio, 4 * ratio, (height * ratio - 480 * scaleSide) / 2);
    } else {
      const scale = Math.max(1, scaleBelow);
      place(scale, ratio, (width * ratio - 640 * scale) / 2, (below - 480 * scale) / 2);
    }
  }

  function fit() {
    const ratio = window.devicePixelRatio || 1;
    // The viewport without scroll bars (innerWidth would count the width the canvas itself gave
    // the page).
    const width = document.documentElement.clientWidth;
    const height = window.innerHeight;
    const phone = coarsePointer.matches || width < kPhoneWidth;
    if (phone !== app.classList.contains('phone')) {
      app.classList.toggle('phone', phone);
      onPhoneChange(phone);
    }
    if (phone) fitPhone(width, height, ratio);
    else fitDesktop(width, height, ratio);
  }

  zoomIn.addEventListener('click', () => { phoneScale = (phoneScale || 1) + 1; fit(); });
  zoomOut.addEventListener('click', () => { phoneScale = Math.max(1, (phoneScale || 2) - 1); fit(); });
  window.addEventListener('resize', fit);
  coarsePointer.addEventListener('change', fit);
  return {
    fit: fit,
    isPhone: () => app.classList.contains('phone'),
    /// `handler(phone)` when the page changes between the phone's layout and the desktop's.
    onPhoneChange: handler => { onPhoneChange = handler; },
  };
};
