// SPDX-License-Identifier: MIT
// INJECT.COM: runs a DOS program with a fault of the disk put in front of
// its standard input, as the tests ask, where dosbox itself never fails a
// read nor raises a critical error.
//
//   INJECT PROGRAM.COM READ CODE EXTENDED MODE
//
// It hooks int 21h and runs PROGRAM.COM (int 21h function 4Bh), which
// inherits its standard streams.  The READ-th read request on handle 0
// (function 3Fh, counted from 1; 0 none) meets what MODE does, and the
// program runs in the block of memory MODE asks for: the modes are the rows
// of kModes below.  A failed request has the carry set and AX = CODE.
// After a failure, function 59h with BX = 0 answers EXTENDED in AX, with
// BX, CX, DX, SI, DI, BP, DS and ES changed, as DOS leaves them.  Before
// the program starts, int 24h is set to a handler of this loader's that
// answers Retry, as a user would at COMMAND.COM's "Abort, Retry, Fail?":
// a program that handles no critical error of its own meets that answer.
//
// The program starts as a program before it may leave the machine, which
// DOS does not clean: in memory that holds bytes other than zero, with the
// direction flag set, and with the high halves of the 32-bit registers set
// (ESP's among them): DOS sets only their low halves.
//
// When the program has ended, the loader restores int 21h, writes what it
// saw to INJECT.TXT in the current folder, and ends with the program's exit
// status:
//   reads N           read requests on handle 0
//   failed N          the one that failed, or none
//   asked N           function 59h requests answered after it
//   critical N        the int 24h handler's answer (AL), or none
//   vectors ...       "unchanged", or "changed" and the numbers (hex) of
//                     the vectors 00h to 2Fh that differ after the program
//                     from before it, but for 22h, which DOS sets itself
//   beyond ...        in a mode of an exact block only: "unchanged", or
//                     "changed" where the header of the block after the
//                     program's, or the first 4 KiB of that block, differ
//                     after the program
//   unread N          where DOS read before the request failed: the bytes
//                     it left in the buffer
//   entered N         where the program's int 23h handler was entered: the
//                     bytes on the stack over the request's frame (or over
//                     its copy), so that a test sees which stack it met
// Exit status 254: the arguments were not understood; 253: the program
// could not be started, or its mode's block of memory could not be made.
#include <cstddef>
#include <cstdint>

#include "base/dos_block.h"

// What the int 21h hook reads and writes.  The hook runs on the program's
// registers, so it reaches these through CS, the loader's segment.
extern "C" {
[[gnu::used]] std::uint16_t inject_fail_at;   // the read to fail, from 1; 0 none
[[gnu::used]] std::uint16_t inject_code;      // AX of the failed request
[[gnu::used]] std::uint16_t inject_extended;  // function 59h's answer
[[gnu::used]] std::uint16_t inject_at_read;   // the offset of the mode's routine, which the READ-th read jumps to
[[gnu::used]] std::uint16_t inject_reads;     // read requests on handle 0 so far
[[gnu::used]] std::uint16_t inject_failed;    // the read that failed; 0 none
[[gnu::used]] std::uint16_t inject_asked;     // function 59h requests answered
[[gnu::used]] std::uint16_t inject_answer;    // the int 24h handler's AL, 0xFFFF none
[[gnu::used]] std::uint16_t inject_unread;    // bytes DOS read into a failed request's buffer, 0xFFFF none
[[gnu::used]] std::uint16_t inject_entered;   // bytes over the request's frame at int 23h, 0xFFFF none
[[gnu::used]] std::uint32_t inject_dos;       // DOS's int 21h: offset, then segment
// What BP:SI points at for int 24h: a block device's header (attribute
// word 0, bit 15 clear), which no handler of ours reads.
[[gnu::used]] std::uint16_t inject_device[9];
}

namespace {

constexpr std::uint16_t kNone = 0xFFFF;

// The loader's stand-in for COMMAND.COM's critical-error handler: Retry.
extern "C" [[gnu::naked, gnu::used]] void InjectRetry() {
  asm volatile(
      "movb $1, %al\n\t"
      "iret");
}

// The int 21h hook.  Every request but the two it answers goes on to DOS
// with the caller's registers and flags as they came; the READ-th read on
// handle 0 jumps to its mode's routine instead, as the request came.
extern "C" [[gnu::naked, gnu::used]] void InjectDos() {
  asm volatile(
      "cmpb $0x3f, %ah\n\t"
      "jne 5f\n\t"
      "testw %bx, %bx\n\t"
      "jne 9f\n\t"
      "incw %cs:inject_reads\n\t"
      "pushw %ax\n\t"
      "movw %cs:inject_reads, %ax\n\t"
      "cmpw %cs:inject_fail_at, %ax\n\t"
      "popw %ax\n\t"
      "jne 9f\n\t"
      "jmpw *%cs:inject_at_read\n"
      // function 59h after the failure: its code, and the registers DOS
      // changes changed
      "5:\n\t"
      "cmpb $0x59, %ah\n\t"
      "jne 9f\n\t"
      "testw %bx, %bx\n\t"
      "jne 9f\n\t"
      "cmpw $0, %cs:inject_failed\n\t"
      "je 9f\n\t"
      "incw %cs:inject_asked\n\t"
      "movw %cs:inject_extended, %ax\n\t"
      "movw $0x0b04, %bx\n\t"  // class: media, action: abort
      "movw $0x0201, %cx\n\t"  // locus: block device
      "movw $0x5a5a, %dx\n\t"
      "movw $0x5a5a, %si\n\t"
      "movw $0x5a5a, %di\n\t"
      "movw $0x5a5a, %bp\n\t"
      "pushw %cs\n\t"
      "popw %ds\n\t"
      "pushw %cs\n\t"
      "popw %es\n\t"
      "iret\n"
      "9:\n\t"
      "jmp InjectPassOn");
}

// The routines of the modes.  Each is entered by a jump from the hook, with
// the caller's registers and the request's interrupt frame on top, and ends
// in one of the two below: the request failed, or passed on to DOS.

// The request fails, with nothing more read: the carry set, AX = CODE.
extern "C" [[gnu::naked, gnu::used]] void InjectFail() {
  asm volatile(
      "pushw %cs:inject_reads\n\t"
      "popw %cs:inject_failed\n\t"
      "movw %cs:inject_code, %ax\n\t"
      "sti\n\t"
      "stc\n\t"
      "lretw $2");
}

// The request goes on to DOS as it came.
extern "C" [[gnu::naked, gnu::used]] void InjectPassOn() { asm volatile("ljmpw *%cs:inject_dos"); }

// DOS reads first, so that bytes lie in the buffer, and the request fails
// all the same: those bytes were never delivered.
extern "C" [[gnu::naked, gnu::used]] void InjectFailAfterReading() {
  asm volatile(
      "pushfw\n\t"
      "lcallw *%cs:inject_dos\n\t"
      "movw %ax, %cs:inject_unread\n\t"
      "jmp InjectFail");
}

// As DOS meets a disk error: int 24h raised on DOS's behalf with a read
// error in the data area of drive C:, Ignore, Retry and Fail allowed, and
// the critical error code EXTENDED - 19 in DI (the extended codes 19 to 31
// are the critical codes 0 to 12).  On Fail (AL = 3) the request fails; on
// any other answer it goes on to DOS, as a retry that worked.
extern "C" [[gnu::naked, gnu::used]] void InjectCriticalError() {
  asm volatile(
      "pushw %ax\n\t"
      "pushw %bx\n\t"
      "pushw %cx\n\t"
      "pushw %dx\n\t"
      "pushw %si\n\t"
      "pushw %di\n\t"
      "pushw %bp\n\t"
      "pushw %ds\n\t"
      "pushw %es\n\t"
      "movw %cs:inject_extended, %di\n\t"
      "subw $19, %di\n\t"
      "movw $0x3e02, %ax\n\t"
      "movw %cs, %bp\n\t"
      "movw $inject_device, %si\n\t"
      "int $0x24\n\t"
      "movb %al, %cs:inject_answer\n\t"
      "movb $0, %cs:inject_answer+1\n\t"
      "popw %es\n\t"
      "popw %ds\n\t"
      "popw %bp\n\t"
      "popw %di\n\t"
      "popw %si\n\t"
      "popw %dx\n\t"
      "popw %cx\n\t"
      "popw %bx\n\t"
      "popw %ax\n\t"
      "cmpb $3, %cs:inject_answer\n\t"
      "je InjectFail\n\t"
      "jmp InjectPassOn");
}

// As DOS finds a Ctrl-C typed during the request: int 23h raised before the
// request goes on to DOS, so that the handler finds DOS's own frame over the
// program's, with ESP's high half set, as 32-bit code on the way may leave
// it.
extern "C" [[gnu::naked, gnu::used]] void InjectBreak() {
  asm volatile(
      "movw $6, %cs:inject_entered\n\t"  // int 23h's own frame
      "orl $0x5a5a0000, %esp\n\t"
      "int $0x23\n\t"
      "jmp InjectPassOn");
}

// The same with one return address more between the two frames: a stack
// the handler does not know.
extern "C" [[gnu::naked, gnu::used]] void InjectNestedBreak() {
  asm volatile(
      "callw 1f\n\t"
      "jmp InjectPassOn\n"
      "1:\n\t"
      "movw $8, %cs:inject_entered\n\t"  // int 23h's frame and the return address
      "orl $0x5a5a0000, %esp\n\t"
      "int $0x23\n\t"
      "retw");
}

// The program's int 23h handler entered with the frame of the program's own
// int 21h on top, as a DOS that calls it from the request does, over a word
// of the program's segment, as a far pointer on its stack would be: a copy
// of the frame over that segment and one more word.  The handler never
// returns.
extern "C" [[gnu::naked, gnu::used]] void InjectBreakOnTop() {
  asm volatile(
      "movw $0, %cs:inject_entered\n\t"  // the copy of the request's frame on top
      "movw %sp, %bp\n\t"
      "pushw 2(%bp)\n\t"
      "pushw $0x5a5a\n\t"
      "pushw 4(%bp)\n\t"
      "pushw 2(%bp)\n\t"
      "pushw (%bp)\n\t"
      "xorw %ax, %ax\n\t"
      "movw %ax, %ds\n\t"
      "ljmpw *0x8c");  // the vector of int 23h, at 0000:008Ch
}

std::uint16_t CodeSegment() {
  std::uint16_t segment = 0;
  asm("movw %%cs, %0" : "=r"(segment));
  return segment;
}

std::uint16_t Offset(const void* address) {
  return static_cast<std::uint16_t>(reinterpret_cast<std::uintptr_t>(address));
}

// Sets the interrupt vector `number` to `segment`:`offset` (function 25h).
void SetVector(std::uint8_t number, std::uint16_t segment, std::uint16_t offset) {
  const auto ax = static_cast<std::uint16_t>(0x2500 | number);
  asm volatile(
      "pushw %%ds\n\t"
      "movw %2, %%ds\n\t"
      "int $0x21\n\t"
      "popw %%ds"
      :
      : "a"(ax), "d"(offset), "r"(segment)
      : "memory");
}

// Copies `words` words from `segment`:0 into the loader's own `into`.
void ReadFar(std::uint16_t segment, void* into, std::uint16_t words) {
  std::uint16_t to = Offset(into);
  std::uint16_t from = 0;
  asm volatile(
      "pushw %%ds\n\t"
      "movw %3, %%ds\n\t"
      "rep movsw\n\t"
      "popw %%ds"
      : "+D"(to), "+S"(from), "+c"(words)
      : "r"(segment)
      : "memory");
}

// The vectors 00h to 2Fh as the interrupt table holds them at 0000:0000.
constexpr std::size_t kVectors = 0x30;
void ReadVectors(std::uint32_t (&into)[kVectors]) { ReadFar(0, into, 2 * kVectors); }

// A decimal number at the command line's position `at`, which it moves on.
bool Number(const char*& at, const char* end, std::uint16_t& value) {
  while (at < end && *at == ' ') ++at;
  if (at == end || *at < '0' || *at > '9') return false;
  std::uint32_t number = 0;
  while (at < end && *at >= '0' && *at <= '9') {
    number = number * 10 + static_cast<std::uint32_t>(*at++ - '0');
    if (number > 0xFFFF) return false;
  }
  value = static_cast<std::uint16_t>(number);
  return true;
}

// A word of the command line into `into` (NUL-terminated), at most size - 1
// characters.
bool Word(const char*& at, const char* end, char* into, std::size_t size) {
  while (at < end && *at == ' ') ++at;
  std::size_t length = 0;
  while (at < end && *at != ' ') {
    if (length + 1 == size) return false;
    into[length++] = *at++;
  }
  into[length] = '\0';
  return length > 0;
}

bool Same(const char* a, const char* b) {
  while (*a != '\0' && *a == *b) ++a, ++b;
  return *a == *b;
}

// The report, built up in one buffer and written in one request.
char report[256];
std::size_t report_size = 0;

void Put(const char* text) {
  while (*text != '\0' && report_size < sizeof report) report[report_size++] = *text++;
}

void PutNumber(std::uint16_t value) {
  char digits[6];
  std::size_t count = 0;
  do {
    digits[count++] = static_cast<char>('0' + value % 10);
    value = static_cast<std::uint16_t>(value / 10);
  } while (value != 0);
  while (count > 0 && report_size < sizeof report) report[report_size++] = digits[--count];
}

void PutHex(std::uint8_t value) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  const char text[] = {kDigits[value >> 4], kDigits[value & 15], '\0'};
  Put(text);
}

void PutCount(const char* name, std::uint16_t value) {
  Put(name);
  if (value == kNone) {
    Put(" none\r\n");
    return;
  }
  Put(" ");
  PutNumber(value);
  Put("\r\n");
}

void WriteReport() {
  static const char kName[] = "INJECT.TXT";
  std::uint16_t ax = 0x3C00;
  bool failed = false;
  asm volatile("int $0x21" : "+a"(ax), "=@ccc"(failed) : "c"(std::uint16_t{0}), "d"(Offset(kName)) : "memory");
  if (failed) return;
  const std::uint16_t handle = ax;
  ax = 0x4000;
  asm volatile("int $0x21"
               : "+a"(ax)
               : "b"(handle), "c"(static_cast<std::uint16_t>(report_size)), "d"(Offset(report))
               : "memory", "cc");
  ax = 0x3E00;
  asm volatile("int $0x21" : "+a"(ax) : "b"(handle) : "memory", "cc");
}

// The parameter block of function 4Bh: the environment (0: a copy of the
// loader's), the command tail and the two FCBs, as segment:offset pairs.
struct [[gnu::packed]] ExecBlock {
  std::uint16_t environment;
  std::uint16_t tail_offset, tail_segment;
  std::uint16_t fcb1_offset, fcb1_segment;
  std::uint16_t fcb2_offset, fcb2_segment;
};

const char kEmptyTail[] = "\0\r";
const unsigned char kEmptyFcb[37] = {};
ExecBlock exec_block;
char program[80];

// Where the loader's stack pointer is kept while the program runs: DOS 2
// returns from function 4Bh with every register but CS and IP changed.
extern "C" {
[[gnu::used]] std::uint32_t inject_stack;
[[gnu::used]] std::uint16_t inject_exec_result;
[[gnu::used]] std::uint16_t inject_exec_failed;
}

// Runs `program` (function 4Bh, AL = 0), with the high halves of the
// 32-bit registers, the stack pointer's among them, not zero: whether it
// ran.
bool Execute() {
  asm volatile(
      "pushal\n\t"
      "pushw %%ds\n\t"
      "pushw %%es\n\t"
      "movl %%esp, %%cs:inject_stack\n\t"
      // The high halves of the 32-bit registers set, as a program before
      // may leave them: DOS sets only the low halves for the program.
      "movl $0x5a5a4b00, %%eax\n\t"
      "orl $0x5a5a0000, %%ebx\n\t"
      "movl $0x5a5a0000, %%ecx\n\t"
      "orl $0x5a5a0000, %%edx\n\t"
      "movl $0x5a5a0000, %%esi\n\t"
      "movl $0x5a5a0000, %%edi\n\t"
      "movl $0x5a5a0000, %%ebp\n\t"
      "orl $0x5a5a0000, %%esp\n\t"
      // And the direction flag set, as code before may leave it.
      "std\n\t"
      "int $0x21\n\t"
      "cld\n\t"
      "cli\n\t"
      "movw %%cs, %%bx\n\t"
      "movw %%bx, %%ss\n\t"
      "movl %%cs:inject_stack, %%esp\n\t"
      "sti\n\t"
      "sbbw %%bx, %%bx\n\t"
      "movw %%bx, %%cs:inject_exec_failed\n\t"
      "movw %%ax, %%cs:inject_exec_result\n\t"
      "popw %%es\n\t"
      "popw %%ds\n\t"
      "popal"
      :
      : "d"(Offset(program)), "b"(Offset(&exec_block))
      : "memory", "cc");
  return inject_exec_failed == 0;
}

// The size in paragraphs of the largest free block of memory: what a
// request for more than there is (function 48h, BX = FFFFh) answers.
std::uint16_t Largest() {
  std::uint16_t ax = 0x4800;
  std::uint16_t paragraphs = 0xFFFF;
  asm volatile("int $0x21" : "+a"(ax), "+b"(paragraphs) : : "memory", "cc");
  return paragraphs;
}

// Allocates `paragraphs` of memory (function 48h): the block's segment, or
// 0 where no free block holds them.
std::uint16_t Allocate(std::uint16_t paragraphs) {
  std::uint16_t ax = 0x4800;
  bool failed = false;
  asm volatile("int $0x21" : "+a"(ax), "+b"(paragraphs), "=@ccc"(failed) : : "memory");
  return failed ? 0 : ax;
}

void Free(std::uint16_t segment) {
  std::uint16_t ax = 0x4900;
  asm volatile(
      "pushw %%es\n\t"
      "movw %1, %%es\n\t"
      "int $0x21\n\t"
      "popw %%es"
      : "+a"(ax)
      : "r"(segment)
      : "memory", "cc");
}

// Fills the largest free block of memory, where DOS then loads the
// program, with bytes that are not zero, as a program before may leave it:
// DOS clears nothing of what it hands a program but its segment prefix.
void SoilFreeMemory() {
  const std::uint16_t paragraphs = Largest();
  const std::uint16_t block = Allocate(paragraphs);
  if (block == 0) return;
  for (std::uint16_t segment = block, left = paragraphs; left > 0;) {
    const std::uint16_t part = left < 0x0800 ? left : 0x0800;  // at most 32 KiB
    std::uint16_t words = static_cast<std::uint16_t>(part * 8);
    std::uint16_t at = 0;
    asm volatile(
        "pushw %%es\n\t"
        "movw %2, %%es\n\t"
        "movw $0xa5a5, %%ax\n\t"
        "rep stosw\n\t"
        "popw %%es"
        : "+c"(words), "+D"(at)
        : "r"(segment)
        : "eax", "memory");
    segment = static_cast<std::uint16_t>(segment + part);
    left = static_cast<std::uint16_t>(left - part);
  }
  Free(block);
}

// Leaves the program a block of memory that holds its file with 4 KiB to
// spare, less than the 8 KiB stack it needs beyond it: the rest of the free
// memory is taken as one block, whose segment this returns (0: none).
std::uint16_t LeaveTooLittleMemory() {
  std::uint16_t ax = 0x3D00;  // open the program's file, to take its size
  bool failed = false;
  asm volatile("int $0x21" : "+a"(ax), "=@ccc"(failed) : "d"(Offset(program)) : "memory");
  if (failed) return 0;
  const std::uint16_t handle = ax;
  ax = 0x4202;  // to its end: DX:AX is the size
  std::uint16_t high = 0;
  asm volatile("int $0x21" : "+a"(ax), "+d"(high) : "b"(handle), "c"(std::uint16_t{0}) : "memory", "cc");
  const std::uint16_t size = ax;
  ax = 0x3E00;
  asm volatile("int $0x21" : "+a"(ax) : "b"(handle) : "memory", "cc");
  // The segment prefix, the file, 4 KiB, and room for the copy of the
  // environment DOS makes first.
  const auto left = static_cast<std::uint16_t>((0x100 + size + 4096) / 16 + 0x40);
  const std::uint16_t largest = Largest();
  if (largest <= left) return 0;
  return Allocate(static_cast<std::uint16_t>(largest - left - 1));  // one for the rest's header
}

// The block of memory right after the program's, in mode exact (0: none),
// and the paragraph before it that keeps it apart from the environment's.
std::uint16_t beyond_segment;
std::uint16_t beyond_divider;

// That block's header, the paragraph before it, and its first 4 KiB, which
// follow the header without a gap, before and after the program ran.
constexpr std::uint16_t kBeyondWords = 8 + 2048;
std::uint16_t beyond_before[kBeyondWords], beyond_after[kBeyondWords];

void ReadBeyond(std::uint16_t (&into)[kBeyondWords]) {
  ReadFar(static_cast<std::uint16_t>(beyond_segment - 1), into, kBeyondWords);
}

// Shrinks the block at `segment` to `paragraphs` (function 4Ah): its rest
// becomes a free block of its own, right after it.
bool Shrink(std::uint16_t segment, std::uint16_t paragraphs) {
  std::uint16_t ax = 0x4A00;
  bool failed = false;
  asm volatile(
      "pushw %%es\n\t"
      "movw %3, %%es\n\t"
      "int $0x21\n\t"
      "popw %%es"
      : "+a"(ax), "+b"(paragraphs), "=@ccc"(failed)
      : "r"(segment)
      : "memory");
  return !failed;
}

// Takes the largest free block and leaves `paragraphs` of it taken: the
// block's segment, or 0.  What follows it is the rest, free.
std::uint16_t TakeFromLargest(std::uint16_t paragraphs) {
  const std::uint16_t segment = Allocate(Largest());
  return segment != 0 && Shrink(segment, paragraphs) ? segment : 0;
}

// Leaves the program a block of exactly `paragraphs`, followed by a block
// of the loader's.  DOS gives the environment's copy the first free block
// that holds it, and a .COM program the largest free block.  So the
// largest free block is cut into a small block, which the copy takes if
// no block before it does; a paragraph of the loader's that keeps that
// block apart from the next; the program's block; and the loader's block
// after it, the rest.  Blocks allocated by size alone could land in a hole
// lower down, so each is taken from the largest block.
bool LeaveExactMemory(std::uint16_t paragraphs) {
  const std::uint16_t environment = TakeFromLargest(0x100);  // 4 KiB: any copy fits
  beyond_divider = TakeFromLargest(1);
  const std::uint16_t program_block = TakeFromLargest(paragraphs);
  beyond_segment = Allocate(Largest());
  if (environment == 0 || beyond_divider == 0 || program_block == 0 || beyond_segment == 0) return false;
  Free(environment);
  Free(program_block);
  ReadBeyond(beyond_before);
  // Unless the program's block is now the largest free one, the program
  // would not run in it.
  return Largest() == paragraphs;
}

// The block of memory a mode runs the program in.
enum class Memory {
  kLargest,     // the largest free block, as DOS gives a .COM program
  kTooLittle,   // its file with only 4 KiB to spare, less than its segment
  kExactBlock,  // CODE paragraphs, with a block of the loader's right after
                // it, where a write past the program's block shows
};

// What a mode's EXTENDED may be.
enum class Extended {
  kAny,
  kCritical,  // a critical error's extended code, 19 to 31
};

struct Mode {
  const char* name;
  void (*at_read)();  // where the READ-th read jumps to
  Memory memory;
  Extended extended;
};

// The modes, each one row: a new mode is a row and, where it does something
// new at the read, its routine above.
constexpr Mode kModes[] = {
    {"fresh", InjectFail, Memory::kLargest, Extended::kAny},
    {"stale", InjectFailAfterReading, Memory::kLargest, Extended::kAny},
    {"critical", InjectCriticalError, Memory::kLargest, Extended::kCritical},
    {"break", InjectBreak, Memory::kLargest, Extended::kAny},
    {"nested", InjectNestedBreak, Memory::kLargest, Extended::kAny},
    {"top", InjectBreakOnTop, Memory::kLargest, Extended::kAny},
    {"short", InjectPassOn, Memory::kTooLittle, Extended::kAny},
    {"exact", InjectPassOn, Memory::kExactBlock, Extended::kAny},
};

// The mode named `name` that takes `extended`, or none.
const Mode* FindMode(const char* name, std::uint16_t extended) {
  for (const Mode& mode : kModes) {
    if (!Same(mode.name, name)) continue;
    if (mode.extended == Extended::kCritical && (extended < 19 || extended > 31)) return nullptr;
    return &mode;
  }
  return nullptr;
}

}  // namespace

extern "C" int main() {
  // The command tail in the program segment prefix: its length at 80h, the
  // characters from 81h.
  const auto* tail = reinterpret_cast<const char*>(std::uintptr_t{0x81});
  const char* at = tail;
  const char* const end = tail + *reinterpret_cast<const unsigned char*>(std::uintptr_t{0x80});
  char mode[10];
  if (!Word(at, end, program, sizeof program) || !Number(at, end, inject_fail_at) || !Number(at, end, inject_code) ||
      !Number(at, end, inject_extended) || !Word(at, end, mode, sizeof mode))
    return 254;
  const Mode* const chosen = FindMode(mode, inject_extended);
  if (chosen == nullptr) return 254;
  inject_at_read = Offset(reinterpret_cast<const void*>(chosen->at_read));
  inject_answer = kNone;
  inject_unread = kNone;
  inject_entered = kNone;

  const std::uint16_t segment = CodeSegment();
  std::uint32_t before[kVectors];
  ReadVectors(before);
  inject_dos = before[0x21];
  SetVector(0x24, segment, Offset(reinterpret_cast<const void*>(InjectRetry)));
  SetVector(0x21, segment, Offset(reinterpret_cast<const void*>(InjectDos)));
  ReadVectors(before);

  // The memory past the loader's stack goes back to DOS for the program
  // (function 4Ah on the loader's own block, ES = its segment).
  {
    extern char __paragraphs_needed[];
    std::uint16_t ax = 0x4A00;
    asm volatile("int $0x21" : "+a"(ax) : "b"(Offset(__paragraphs_needed)) : "memory", "cc");
  }
  SoilFreeMemory();
  const std::uint16_t hoard = chosen->memory == Memory::kTooLittle ? LeaveTooLittleMemory() : 0;
  if (chosen->memory == Memory::kExactBlock && !LeaveExactMemory(inject_code)) return 253;
  exec_block = {.environment = 0,
                .tail_offset = Offset(kEmptyTail),
                .tail_segment = segment,
                .fcb1_offset = Offset(kEmptyFcb),
                .fcb1_segment = segment,
                .fcb2_offset = Offset(kEmptyFcb),
                .fcb2_segment = segment};
  const bool ran = Execute();
  if (hoard != 0) Free(hoard);
  if (beyond_segment != 0) {
    ReadBeyond(beyond_after);
    Free(beyond_segment);
    Free(beyond_divider);
  }

  std::uint32_t after[kVectors];
  ReadVectors(after);
  SetVector(0x21, static_cast<std::uint16_t>(inject_dos >> 16), static_cast<std::uint16_t>(inject_dos));
  if (!ran) return 253;
  std::uint16_t ax = 0x4D00;  // the program's exit status, in AL
  asm volatile("int $0x21" : "+a"(ax) : : "memory", "cc");

  PutCount("reads", inject_reads);
  PutCount("failed", inject_failed == 0 ? kNone : inject_failed);
  PutCount("asked", inject_asked);
  PutCount("critical", inject_answer);
  bool changed = false;
  for (std::size_t vector = 0; vector < kVectors; ++vector) {
    // DOS itself points 22h, where a program returns to, at the loader's
    // return from function 4Bh for the program's run, and leaves it there.
    if (vector == 0x22 || before[vector] == after[vector]) continue;
    if (!changed) Put("vectors changed");
    changed = true;
    Put(" ");
    PutHex(static_cast<std::uint8_t>(vector));
  }
  Put(changed ? "\r\n" : "vectors unchanged\r\n");
  if (beyond_segment != 0) {
    bool same = true;
    for (std::size_t i = 0; i < kBeyondWords; ++i) same = same && beyond_before[i] == beyond_after[i];
    Put(same ? "beyond unchanged\r\n" : "beyond changed\r\n");
  }
  if (inject_unread != kNone) PutCount("unread", inject_unread);
  if (inject_entered != kNone) PutCount("entered", inject_entered);
  WriteReport();
  return ax & 0xFF;
}

// Where DOS starts the loader: the stack moved to the end of its image, the
// bss cleared, main called and its return the exit status.
extern "C" [[gnu::naked, gnu::used, gnu::section(".text.dos_start")]] void _start() {
  asm volatile(
      "cld\n\t"
      "movl $__stack_top, %esp\n\t"
      "movw $__bss_start, %di\n\t"
      "movw $__bss_end, %cx\n\t"
      "subw %di, %cx\n\t"
      "xorb %al, %al\n\t"
      "rep stosb\n\t"
      "calll main\n\t"
      "movb $0x4c, %ah\n\t"
      "int $0x21");
}

extern "C" [[clang::no_builtin]] void* memcpy(void* to, const void* from, std::size_t size) {
  return feastdates::dos::CopyBlock(to, from, size);
}

extern "C" [[clang::no_builtin]] void* memset(void* to, int byte, std::size_t size) {
  return feastdates::dos::FillBlock(to, byte, size);
}
