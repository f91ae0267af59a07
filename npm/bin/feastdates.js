#!/usr/bin/env node
// SPDX-License-Identifier: MIT
// feastdates: Orthodox Easter, Western Easter and the first day of Passover
// for each year typed at the prompt, as the native program writes them; the
// exit status is the program's.  Arguments and environment are ignored.
'use strict';

require('../lib/feastdates.js').run(require('node:path').join(__dirname, '..', 'feastdates.wasm'));
