// SPDX-License-Identifier: MIT
// The WASI system interface of the page, for a program that reads standard
// input line by line and keeps nothing but what that input gives it.
//
// A browser cannot block a WebAssembly call until the user types: the ways
// to do so need special headers (a Worker waiting on shared memory), a
// transformed module (asyncify) or an API not every browser has (JS promise
// integration).  Instead the program is replayed.  Every run starts the
// module afresh and hands it the lines delivered so far, one line per read
// request as a console in cooked mode hands them; when the program asks for
// a line that has not been typed yet, the read throws, which unwinds the
// module's stack, and the instance is dropped.  When the next line comes,
// a new instance runs from the start on the longer list of lines.  Being
// deterministic, the program writes the same bytes up to that point again;
// the caller shows only what lies beyond what it has shown already.
//
// A run's result is the screen's stream: the program's standard output and
// error, and the echo of each line at the moment the program reads it, in
// the order they happen.
(function (root, factory) {
  if (typeof module === 'object' && module.exports) module.exports = factory();
  else root.FeastdatesReplay = factory();
})(globalThis, function () {
  'use strict';

  // WASI's error numbers (they are not Linux's).
  const ESUCCESS = 0;
  const EBADF = 8;
  const ENOSYS = 52;
  const ESPIPE = 70;
  const FILETYPE_CHARACTER_DEVICE = 2;

  // Thrown out of fd_read when the next line has not been delivered yet,
  // and out of proc_exit to end the run; never seen by the caller.
  class Waiting {}
  class Exit {
    constructor(status) {
      this.status = status;
    }
  }

  const encoder = new TextEncoder();

  // One delivery of standard input: the bytes a read request hands over
  // (a whole line with its LF, a line cut short by Ctrl-D, or none for the
  // end of input), and what the console shows of it when it is read.
  function delivery(bytes, echo) {
    return { bytes, echo: encoder.encode(echo) };
  }

  // A growing byte buffer for the screen's stream and standard output.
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

  // Runs `module` (a compiled WebAssembly.Module of a WASI command) once,
  // from the start, on `deliveries`.  Returns
  //   { screen, stdout, consumed, exited, status }:
  // screen: the bytes a console shows, output and echo interleaved;
  // stdout: the program's standard output alone;
  // consumed: how many deliveries the program has read (the rest, after an
  //   exit, were never asked for);
  // exited: whether the program ended (else it waits for delivery number
  //   deliveries.length); status: its exit status when it ended.
  function run(module, deliveries, programName = 'feastdates') {
    const screen = new Bytes();
    const stdout = new Bytes();
    let memory = null;
    let next = 0; // the delivery the next read takes
    let offset = 0; // bytes of that delivery already read
    const args = [encoder.encode(programName + '\0')];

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

    const wasi = {
      fd_read(fd, iovs, count, nread) {
        if (fd !== 0) return EBADF;
        if (next >= deliveries.length) throw new Waiting();
        const line = deliveries[next];
        if (offset === 0) screen.push(line.echo);
        // A line longer than the request is handed over a request's worth
        // at a time, as a console does.
        let taken = 0;
        for (const [pointer, length] of iovecs(iovs, count)) {
          const part = line.bytes.subarray(offset, offset + length);
          bytesAt(pointer, part.length).set(part);
          offset += part.length;
          taken += part.length;
          if (part.length < length) break;
        }
        if (offset >= line.bytes.length) {
          next += 1;
          offset = 0;
        }
        view().setUint32(nread, taken, true);
        return ESUCCESS;
      },
      fd_write(fd, iovs, count, nwritten) {
        if (fd !== 1 && fd !== 2) return EBADF;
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
    memory = instance.exports.memory;
    let exited = true;
    let status = 0;
    try {
      instance.exports._start();
    } catch (stop) {
      if (stop instanceof Waiting) exited = false;
      else if (stop instanceof Exit) status = stop.status;
      else throw stop;
    }
    return { screen: screen.view(), stdout: stdout.view(), consumed: next, exited, status };
  }

  // Fetches and compiles the module at `url`, once: every run and every
  // start again instantiates it from memory, so that the page goes on
  // working offline.  A server that sends another type than
  // application/wasm cannot feed the streaming compiler: the bytes are
  // compiled instead.
  async function compile(url) {
    const response = await fetch(url);
    if (!response.ok) throw new Error(`${url}: ${response.status} ${response.statusText}`);
    const type = (response.headers.get('Content-Type') || '').split(';')[0].trim();
    if (WebAssembly.compileStreaming && type === 'application/wasm') return WebAssembly.compileStreaming(response);
    return WebAssembly.compile(await response.arrayBuffer());
  }

  return { run, delivery, compile };
});
