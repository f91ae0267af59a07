// SPDX-License-Identifier: MIT
// The program's words for the JavaScript tests, read from their one
// statement, tests/data/dialogue.txt (which says what each key means): the
// prompt, the headings, what the program writes for the years the tests
// type, and the form of an error report.
import fs from 'node:fs';

const file = new URL('../data/dialogue.txt', import.meta.url);

// A field between double quotes, with \r, \n and \\ for CR, LF and a backslash.
function text(field, line) {
  const quoted = /^"((?:[^"\\]|\\[rn\\])*)"$/.exec(field);
  if (!quoted) throw new Error(`${file.pathname}: not a quoted text in: ${line}`);
  return quoted[1].replace(/\\([rn\\])/g, (_, c) => ({ r: '\r', n: '\n', '\\': '\\' })[c]);
}

function read() {
  const said = { report: [], headings: [], error: [], years: new Map() };
  for (const line of fs.readFileSync(file, 'utf8').split('\n')) {
    if (line === '' || line.startsWith('#')) continue;
    const [key, ...fields] = line.split('\t');
    if (key === 'prompt') said.prompt = text(fields[0], line);
    else if (key === 'answer') said.answer = text(fields[0], line);
    else if (key === 'report') said.report = fields.map((field) => text(field, line));
    else if (key === 'heading') said.headings.push({ feast: fields[0], text: text(fields[1], line), named: text(fields[2], line) });
    else if (key === 'error') said.error = fields.map((field) => text(field, line));
    else if (key === 'year') said.years.set(fields[0], fields.slice(1).map((field) => text(field, line)));
    else if (key !== 'date' && key !== 'month') throw new Error(`${file.pathname}: an unknown key in: ${line}`);
  }
  if (!said.prompt || said.headings.length === 0) throw new Error(`${file.pathname}: no prompt or no heading`);
  return said;
}

const said = read();

export const prompt = said.prompt;

// The reports' feasts and headings, in their order.
export const headings = said.headings;

// The heading of the report that dates `feast`.
export function heading(feast) {
  const found = said.headings.find((h) => h.feast === feast);
  if (!found) throw new Error(`${file.pathname}: no report of the feast ${feast}`);
  return found.text;
}

// What the program writes after the prompt for a year the statement
// answers ('2024'): its answer, in full or as far as the overflow.
export function answerTo(year) {
  const dates = said.years.get(year);
  if (!dates) throw new Error(`${file.pathname}: no answer to the year ${year}`);
  let bytes = said.answer;
  dates.forEach((date, n) => {
    for (const statement of said.report) bytes += statement.replaceAll('{heading}', said.headings[n].text).replaceAll('{date}', date);
  });
  return bytes;
}

// Bytes as a regular expression's source that matches them alone.
export function escaped(bytes) {
  return bytes.replace(/[\\^$.*+?()[\]{}|]/g, '\\$&');
}

// A regular expression's source of the error report of `number`: its
// first location is group 1, the caller's group 2.
export function errorReportPattern(number) {
  let located = false;
  return escaped(said.error.join(''))
    .replaceAll('\\{number\\}', String(number))
    .replaceAll('\\{location\\}', () => (located ? '\\1' : ((located = true), '([0-9A-F]{8})')))
    .replaceAll('\\{caller\\}', '([0-9A-F]{8})');
}
