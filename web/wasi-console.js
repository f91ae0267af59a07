// SPDX-License-Identifier: MIT
// The WASI system interface of the page: one run of the program for as long
// as it lasts, its standard input a console in cooked mode that hands over
// one line per read request, as it is typed.
//
// The module is built with binaryen's Asyncify (cmake/wasi_mark_sites.js):
// when the program asks for a line that has not come yet, its read unwinds
// the module's stack into a buffer and the call of _start returns; when the
// line comes, _start is called again to rewind the stack into the same read,
// which then hands the line over.  The program thus runs once, as in a
// terminal.  Lines that are there already (a paste of many) are read without
// unwinding, in slices of some milliseconds each: between two slices the
// module unwinds too, so that the page draws what it wrote and takes the
// next key.
//
// What the program writes and the echo of each line at the moment the
// program reads it make the screen's stream, in the order they happen.
(function (root, factory) {
  if (typeof module === 'object' && module.exports) module.exports = factory();
  else root.FeastdatesConsole = factory();
})(globalThis, function () {
  'use strict';

  // WASI's error numbers (they are not Linux's).
  const ESUCCESS = 0;
  const EBADF = 8;
  const ENOSYS = 52;
  const ESPIPE = 70;
  const FILETYPE_CHARACTER_DEVICE = 2;
  // Asyncify's states (asyncify_get_state).
  const kUnwinding = 1;
  const kRewinding = 2;
  const kPage = 65536;

  // Thrown out of proc_exit to end the run; never seen by the caller.
  class Exit {
    constructor(status) {
      this.status = status;
    }
  }

  const encoder = new TextEncoder();
  // Space, tab, LF and CR: what the program skips before a year.
  const isBlank = (byte) => byte === 0x20 || byte === 0x09 || byte === 0x0a || byte === 0x0d;

  // A growing byte buffer.
  class Bytes {
    constructor() {
      this.data = new Uint8Array(1024);
      this.length = 0;
    }
    push(bytes) {
      if (this.length + bytes.length > this.data.length) {
        let size = this.data.length * 2;
        while (size < this.length + bytes.length) size *= 2;
        const grown = new Uint8Array(size);
        grown.set(this.data.subarray(0, this.length));
        this.data = grown;
      }
      this.data.set(bytes, this.length);
      this.length += bytes.length;
    }
    view() {
      return this.data.subarray(0, this.length);
    }
  }

  // A prompt continuation: a task of its own, without the clamping of
  // nested timers to 4 ms.
  function soon(callback) {
    if (typeof MessageChannel === 'undefined') return setTimeout(callback, 0);
    const channel = new MessageChannel();
    channel.port1.onmessage = () => {
      channel.port1.close();
      callback();
    };
    channel.port2.postMessage(null);
  }

  // Starts `module` (a compiled WebAssembly.Module of a WASI command built
  // with Asyncify) and returns its run:
  //   deliver(bytes, echo)  queues one delivery of standard input: the bytes
  //                         a read request hands over (a line with its LF,
  //                         a line cut short by Ctrl-D, none for an end of
  //                         input) and what the console shows of it when it
  //                         is first read, each bytes or a string (UTF-8);
  //   deliverLines(texts, ending, echoEnding)
  //                         queues a delivery of each of `texts` (strings:
  //                         a paste's lines), with `ending` after it and
  //                         echoed with `echoEnding`, made as it is read, so
  //                         that a paste of many lines takes no time in its
  //                         own event;
  //   close()               every read after the queued ones meets the end
  //                         of input;
  //   screen(), stdout()    the screen's stream and standard output so far;
  //   delivered, consumed   how many deliveries were queued, and read whole;
  //   echoEnd               where in the screen's stream the newest echo
  //                         ends; lastRead, the text of the newest line of
  //                         deliverLines that a read took from;
  //   waiting, exited, status
  //   endedAtEnd            after an exit: whether the program's last reads
  //                         since its last write met the end of input having
  //                         taken nothing but blanks (else it stopped in
  //                         what it read).
  // `onSlice(run)` is called after each slice of the program's running,
  // once it waits, exits, traps (`run.trap`) or has run `sliceMs`: the
  // first time before start() returns, the others each in a task of its
  // own.
  function start(module, onSlice, { sliceMs = 16, programName = 'feastdates' } = {}) {
    const screen = new Bytes();
    const stdout = new Bytes();
    // The deliveries not read whole yet: queue[head] on, each one delivery
    // or a list of lines (deliverLines).  (Array.shift copies a long
    // array's rest each time.)
    let queue = [];
    let head = 0;
    let offset = 0; // bytes of queue[head] already read
    let closed = false;
    let memory = null;
    let exports = null;
    let stack = 0; // Asyncify's buffer, in a page added past the program's memory
    let deadline = 0;
    let scheduled = false;
    // The reads since the program's last write, and those before it.
    let blanks = true;
    let reads = 0;
    let metEnd = false;
    const args = [encoder.encode(programName + '\0')];

    const run = {
      delivered: 0,
      consumed: 0,
      echoEnd: 0,
      lastRead: '',
      waiting: false,
      exited: false,
      status: null,
      endedAtEnd: false,
      trap: null,
      screen: () => screen.view(),
      stdout: () => stdout.view(),
      deliver(bytes, echo) {
        queue.push({ bytes, echo });
        run.delivered += 1;
        wake();
      },
      deliverLines(texts, ending, echoEnding) {
        if (texts.length === 0) return;
        queue.push({ texts, next: 0, ending, echoEnding, line: null });
        run.delivered += texts.length;
        wake();
      },
      close() {
        closed = true;
        wake();
      },
    };

    // The delivery the next read takes from, as bytes.
    function current() {
      const entry = queue[head];
      if (entry.texts) {
        if (!entry.line) {
          const text = entry.texts[entry.next];
          run.lastRead = text;
          entry.line = { bytes: encoder.encode(text + entry.ending), echo: encoder.encode(text + entry.echoEnding) };
        }
        return entry.line;
      }
      if (typeof entry.bytes === 'string') entry.bytes = encoder.encode(entry.bytes);
      if (typeof entry.echo === 'string') entry.echo = encoder.encode(entry.echo);
      return entry;
    }

    // The delivery read whole: the next one's turn.
    function advance() {
      const entry = queue[head];
      if (entry.texts) {
        entry.line = null;
        entry.next += 1;
        if (entry.next < entry.texts.length) return;
      }
      queue[head] = null;
      head += 1;
      if (head === queue.length) {
        queue = [];
        head = 0;
      }
    }

    const view = () => new DataView(memory.buffer);
    const bytesAt = (pointer, length) => new Uint8Array(memory.buffer, pointer, length);

    // The iovec list at `iovs`: [pointer, length] pairs.
    function iovecs(iovs, count) {
      const list = [];
      const dv = view();
      for (let i = 0; i < count; i++) {
        list.push([dv.getUint32(iovs + 8 * i, true), dv.getUint32(iovs + 8 * i + 4, true)]);
      }
      return list;
    }

    // The program's stack unwound into `stack`, for the read to be called
    // again once there is input to hand over or the page has drawn.
    function suspend() {
      if (stack === 0) stack = memory.grow(1) * kPage;
      const dv = view();
      dv.setUint32(stack, stack + 8, true);
      dv.setUint32(stack + 4, stack + kPage, true);
      exports.asyncify_start_unwind(stack);
    }

    // What the reads since the last write came to: blanks only, the last
    // of them at the end of input.
    function settleReads() {
      if (reads === 0) return;
      run.endedAtEnd = metEnd && blanks;
      blanks = true;
      reads = 0;
    }

    const wasi = {
      fd_read(fd, iovs, count, nread) {
        if (fd !== 0) return EBADF;
        if (exports.asyncify_get_state() === kRewinding) exports.asyncify_stop_rewind();
        else if ((head === queue.length && !closed) || performance.now() >= deadline) {
          suspend();
          return ESUCCESS; // not seen: the stack unwinds
        }
        let given = 0;
        if (head < queue.length) {
          const line = current();
          if (offset === 0) {
            screen.push(line.echo);
            run.echoEnd = screen.length;
          }
          // A line longer than the request is handed over a request's
          // worth at a time, as a console does.
          for (const [pointer, length] of iovecs(iovs, count)) {
            const part = line.bytes.subarray(offset, offset + length);
            bytesAt(pointer, part.length).set(part);
            if (blanks) blanks = part.every(isBlank);
            offset += part.length;
            given += part.length;
            if (part.length < length) break;
          }
          if (offset >= line.bytes.length) {
            advance();
            offset = 0;
            run.consumed += 1;
          }
        }
        reads += 1;
        metEnd = given === 0;
        view().setUint32(nread, given, true);
        return ESUCCESS;
      },
      fd_write(fd, iovs, count, nwritten) {
        if (fd !== 1 && fd !== 2) return EBADF;
        settleReads();
        let written = 0;
        for (const [pointer, length] of iovecs(iovs, count)) {
          const part = bytesAt(pointer, length).slice();
          screen.push(part);
          if (fd === 1) stdout.push(part);
          written += length;
        }
        view().setUint32(nwritten, written, true);
        return ESUCCESS;
      },
      proc_exit(status) {
        throw new Exit(status >>> 0);
      },
      fd_fdstat_get(fd, stat) {
        if (fd > 2) return EBADF;
        const dv = view();
        dv.setUint8(stat, FILETYPE_CHARACTER_DEVICE);
        dv.setUint16(stat + 2, 0, true);
        dv.setBigUint64(stat + 8, 0xffffffffn, true);
        dv.setBigUint64(stat + 16, 0n, true);
        return ESUCCESS;
      },
      fd_close(fd) {
        return fd <= 2 ? ESUCCESS : EBADF;
      },
      fd_seek(fd) {
        return fd <= 2 ? ESPIPE : EBADF;
      },
      fd_prestat_get() {
        return EBADF; // no directories are opened for the program
      },
      fd_prestat_dir_name() {
        return EBADF;
      },
      args_sizes_get(argc, size) {
        const dv = view();
        dv.setUint32(argc, args.length, true);
        dv.setUint32(size, args.reduce((sum, arg) => sum + arg.length, 0), true);
        return ESUCCESS;
      },
      args_get(argv, buffer) {
        const dv = view();
        args.forEach((arg, i) => {
          dv.setUint32(argv + 4 * i, buffer, true);
          bytesAt(buffer, arg.length).set(arg);
          buffer += arg.length;
        });
        return ESUCCESS;
      },
      environ_sizes_get(count, size) {
        const dv = view();
        dv.setUint32(count, 0, true);
        dv.setUint32(size, 0, true);
        return ESUCCESS;
      },
      environ_get() {
        return ESUCCESS;
      },
      clock_time_get(id, precision, time) {
        const ns = BigInt(Math.round((performance.timeOrigin + performance.now()) * 1e6));
        view().setBigUint64(time, ns, true);
        return ESUCCESS;
      },
      random_get(buffer, length) {
        // getRandomValues fills at most 65,536 bytes a call.
        for (let done = 0; done < length; done += 65536) {
          crypto.getRandomValues(bytesAt(buffer + done, Math.min(65536, length - done)));
        }
        return ESUCCESS;
      },
      sched_yield() {
        return ESUCCESS;
      },
    };

    // Whatever else the module imports from WASI answers "not supported",
    // so that the very module any WASI runtime runs runs here too.
    const imports = { wasi_snapshot_preview1: {} };
    for (const entry of WebAssembly.Module.imports(module)) {
      if (entry.kind !== 'function') continue;
      if (entry.module !== 'wasi_snapshot_preview1') {
        throw new Error(`the module imports ${entry.module}.${entry.name}, which is not WASI`);
      }
      imports.wasi_snapshot_preview1[entry.name] = wasi[entry.name] || (() => ENOSYS);
    }
    const instance = new WebAssembly.Instance(module, imports);
    exports = instance.exports;
    memory = exports.memory;
    if (typeof exports.asyncify_start_unwind !== 'function') throw new Error('the module was built without Asyncify');

    // One slice: the program runs (or goes on) until it waits for input,
    // ends, or has had its milliseconds.
    let started = false;
    function slice() {
      scheduled = false;
      deadline = performance.now() + sliceMs;
      run.waiting = false;
      try {
        if (started) exports.asyncify_start_rewind(stack);
        started = true;
        exports._start();
        if (exports.asyncify_get_state() === kUnwinding) {
          exports.asyncify_stop_unwind();
          run.waiting = head === queue.length && !closed;
          if (!run.waiting) later();
        } else {
          settleReads();
          run.exited = true; // returned from _start: status 0
          run.status = 0;
        }
      } catch (stop) {
        settleReads();
        run.exited = true;
        if (stop instanceof Exit) run.status = stop.status;
        else run.trap = stop;
      }
      onSlice(run);
    }

    function later() {
      if (scheduled || run.exited) return;
      scheduled = true;
      soon(slice);
    }

    // New input for a program that waits: it goes on in a task of its own,
    // after the event that brought the input.
    function wake() {
      if (run.waiting) later();
    }

    // The first slice at once: the page shows the first prompt in the
    // task that starts the run.
    slice();
    return run;
  }

  // `bytes` (an ArrayBuffer or a typed array) compiled at once, on the
  // calling thread, so that a caller can run the module in the very task
  // in which its bytes arrived: the asynchronous compilers answer in a
  // task of their own, and a frame may come before it.  The module is
  // small, and its functions are compiled at their first call (some 2 ms
  // for the whole in Chromium).  An engine that allows no compilation of
  // this size on the main thread (Chromium before version 114 allowed
  // 4 KB) throws a RangeError, and the asynchronous compiler takes over:
  // the result is then a promise of the module.
  function compileBytes(bytes) {
    try {
      return new WebAssembly.Module(bytes);
    } catch (error) {
      if (!(error instanceof RangeError)) throw error;
      return WebAssembly.compile(bytes);
    }
  }

  return { start, compileBytes };
});
