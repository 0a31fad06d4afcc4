// The on-screen keys, for touch: each button the key of the keyboard that has its name
// (KeyboardEvent.key), handed to the program as a typed key is.
'use strict';

var Strav = Strav || {};
Strav.onScreenKeys = function (panel, send) {
  // [key, label, spoken name] by row: the field letters and the termination's, the digits and
  // what a number needs, the named keys.
  const kRows = {
    letters: [['e', 'e Er'], ['h'], ['t'], ['1', '1 w1'], ['2', '2 w2'], ['l'], ['n'], ['f'],
              ['o', 'o end 2'], ['c'], ['x'], [' ', 'Space']],
    digits: [['7'], ['8'], ['9'], ['4'], ['5'], ['6'], ['1'], ['2'], ['3'], ['0'], ['.'],
             ['-', '−', 'minus']],
    named: [['Enter'], ['Backspace', '⌫', 'Backspace'], ['Escape', 'Esc'], ['Tab'],
            ['ArrowLeft', '←', 'Left'], ['ArrowRight', '→', 'Right'], ['ArrowUp', '↑', 'Up'],
            ['ArrowDown', '↓', 'Down'], ['F1'], ['F2'], ['F7']],
  };
  for (const [row, keys] of Object.entries(kRows)) {
    const line = panel.querySelector('.' + row);
    for (const [key, label, spoken] of keys) {
      const button = document.createElement('button');
      button.type = 'button';
      button.dataset.key = key;
      button.textContent = label || key;
      if (spoken) button.setAttribute('aria-label', spoken);
      line.appendChild(button);
    }
  }
  panel.addEventListener('click', event => {
    const button = event.target.closest('button[data-key]');
    if (button) send(button.dataset.key);
  });
};
