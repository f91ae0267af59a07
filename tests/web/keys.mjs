// SPDX-License-Identifier: MIT
// The keys the shared scenario presses, which each engine's driver maps to
// its own (a new key goes here).

// The scenario's names of the keys it presses, each as the keys held down
// in turn.
export const kChords = {
  Enter: ['Enter'],
  Backspace: ['Backspace'],
  Tab: ['Tab'],
  'Shift+Tab': ['Shift', 'Tab'],
  'Control+d': ['Control', 'd'],
};
