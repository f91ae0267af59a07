// SPDX-License-Identifier: MIT
// The contrast and size of every text on the page, measured in the page
// (as a function's source, for any engine's driver): how the tests check
// what axe-core leaves open where it cannot tell a text's background.

// The colour arithmetic of the measures below, in the page: computed
// colours parsed, layers composited, the background an element is drawn on
// (the first ancestor's with a colour, transparent layers over it), WCAG's
// relative luminance and contrast ratio.
const kColourMath = `
  // Computed colours are rgb() or rgba() of sRGB's 0-255 channels.
  const parse = (value) => {
    const parts = /rgba?\\(([^)]*)\\)/.exec(value)[1].split(/[ ,/]+/).filter(Boolean).map(Number);
    return [parts[0], parts[1], parts[2], parts.length > 3 ? parts[3] : 1];
  };
  const over = (top, bottom) => [0, 1, 2].map((i) => top[i] * top[3] + bottom[i] * (1 - top[3])).concat(1);
  const background = (element) => {
    const layers = [];
    for (let e = element; e; e = e.parentElement) {
      const colour = parse(getComputedStyle(e).backgroundColor);
      if (colour[3] === 0) continue;
      layers.push(colour);
      if (colour[3] === 1) break;
    }
    let result = [255, 255, 255, 1];
    for (const layer of layers.reverse()) result = over(layer, result);
    return result;
  };
  const luminance = ([r, g, b]) => {
    const f = (v) => ((v /= 255) <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4);
    return 0.2126 * f(r) + 0.7152 * f(g) + 0.0722 * f(b);
  };
  const contrastOf = (a, b) => {
    const [l1, l2] = [luminance(a), luminance(b)].sort((x, y) => y - x);
    return (l1 + 0.05) / (l2 + 0.05);
  };
`;

// kTextColours: every text on the page (each text node but blanks, and
// each text field's value and label) with its font size in CSS px and the
// contrast of its colour against the background it is drawn on (the first
// ancestor's with a colour, transparent layers composited over it): what
// WCAG 2.1 (1.4.3) asks of each text, by its definition of relative
// luminance.  Resolves to [{ text, contrast, size, fore, back }].
export const kTextColours = `() => {
${kColourMath}  const measure = (element, text) => {
    const style = getComputedStyle(element);
    const back = background(element);
    const fore = over(parse(style.color), back);
    return { text: text.trim().slice(0, 40), contrast: contrastOf(fore, back), size: parseFloat(style.fontSize), fore, back };
  };
  const seen = [];
  const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    const element = node.parentElement;
    if (!node.data.trim() || element.closest('script, noscript')) continue;
    if (element.getClientRects().length === 0) continue;
    seen.push(measure(element, node.data));
  }
  for (const field of document.querySelectorAll('input')) if (field.value) seen.push(measure(field, field.value));
  return seen;
}`;

// What axe-core leaves "incomplete" (`incomplete`, from the scenario),
// checked in the page through a scenario driver: the contrast of a text,
// which it leaves open where it cannot tell the background, is measured
// for every text instead (kTextColours: 4.5:1 and 16 px at least); any
// other open rule fails, for a check of its own to be written.
export async function expectIncompleteChecked(driver, incomplete, where) {
  const texts = await driver.evaluate(kTextColours);
  if (texts.length <= 5) throw new Error(`${where}: only ${texts.length} texts found on the page`);
  for (const { text, contrast, size } of texts) {
    if (!(contrast >= 4.5)) throw new Error(`${where}: "${text}" has a contrast of ${contrast.toFixed(2)}:1`);
    if (!(size >= 16)) throw new Error(`${where}: "${text}" is ${size} px`);
  }
  const others = incomplete.filter((rule) => rule.id !== 'color-contrast').map((rule) => rule.id);
  if (others.length > 0) throw new Error(`${where}: axe-core left open ${others.join(', ')}`);
}

// kEdge: the edge of the element whose id is given, on each of its four
// sides: its width in CSS px, its style and the contrast of its colour
// against the background the element is drawn on, which is what tells the
// field from what is around it (WCAG 2.1, 1.4.11: 3:1).  Resolves to
// [{ side, width, style, contrast }].
export const kEdge = `(id) => {
${kColourMath}
  const element = document.getElementById(id);
  const style = getComputedStyle(element);
  const back = background(element.parentElement);
  return ['top', 'right', 'bottom', 'left'].map((side) => {
    const at = (what) => style.getPropertyValue('border-' + side + '-' + what);
    return { side, width: parseFloat(at('width')), style: at('style'), contrast: contrastOf(over(parse(at('color')), back), back) };
  });
}`;

// kPrinted: what the page shows as the media it is given: each control
// that has a box, and each text of the transcript with its colour and the
// background it is drawn on ([r, g, b, alpha]) and their contrast.
export const kPrinted = `() => {
${kColourMath}
  const shown = Array.from(document.querySelectorAll('#controls, button, input, #status'))
    .filter((element) => element.getClientRects().length > 0)
    .map((element) => element.id || element.tagName);
  const texts = [];
  const walker = document.createTreeWalker(document.getElementById('transcript'), NodeFilter.SHOW_TEXT);
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    const element = node.parentElement;
    if (!node.data.trim() || element.getClientRects().length === 0) continue;
    const back = background(element);
    const fore = over(parse(getComputedStyle(element).color), back);
    texts.push({ text: node.data.trim().slice(0, 40), fore, back, contrast: contrastOf(fore, back) });
  }
  return { shown, texts };
}`;
