// SPDX-License-Identifier: MIT
// The operating system seam on DOS, for a real-mode .COM program of the tiny
// model (see cmake/dos.cmake and cmake/dos.ld): the start-up code, the three
// int 21h requests the program makes (read handle 0, write handle 1, end
// with a status), and the two handlers DOS calls into the program, for the
// break key (int 23h) and for a critical error (int 24h).  There is no C
// library: this file also gives the two functions the compiler may call for
// a block copy or fill.
#include <cstddef>
#include <cstdint>

#include "base/dos_block.h"
#include "base/dos_read_failure.h"
#include "base/runtime_error.h"
#include "base/system.h"

extern "C" int main();

namespace feastdates::system {
namespace {

// An offset in the program's one segment, as the 16-bit registers of a DOS
// request take it: every address of the program lies below 64 KiB (the link
// checks it).
std::uint16_t Offset(const void* address) {
  return static_cast<std::uint16_t>(reinterpret_cast<std::uintptr_t>(address));
}

// Whether standard input is a device (the console, or another character
// device) rather than a file: asked once, before the first read.
bool input_is_device = false;

// IOCTL "get device information" (int 21h AX=4400h) on handle 0: bit 7 of DX
// is set for a character device.
bool StandardInputIsDevice() {
  std::uint16_t ax = 0x4400;
  std::uint16_t dx = 0;
  bool failed = false;
  asm volatile("int $0x21" : "+a"(ax), "=d"(dx), "=@ccc"(failed) : "b"(std::uint16_t{0}) : "memory");
  return !failed && (dx & 0x80) != 0;
}

// Sets the interrupt vector `number` to `handler` in this segment (int 21h
// AH=25h).  DOS restores the break and critical-error vectors from the
// program segment prefix when the program ends.
void SetVector(std::uint8_t number, void (*handler)()) {
  const auto ax = static_cast<std::uint16_t>(0x2500 | number);
  asm volatile("int $0x21" : : "a"(ax), "d"(Offset(reinterpret_cast<const void*>(handler))) : "memory");
}

// The extended error code of the last failed request (int 21h AH=59h,
// BX=0).  The call answers the error's class, action and locus in BH, BL
// and CH, overwrites CL, DX, SI, DI, and in some versions of DOS BP, DS and
// ES: those three are saved around it.
std::uint16_t ExtendedError() {
  std::uint16_t ax = 0x5900;
  std::uint16_t bx = 0;  // the call's version in, the class and action out
  asm volatile(
      "pushw %%ds\n\t"
      "pushw %%es\n\t"
      "pushl %%ebp\n\t"
      "int $0x21\n\t"
      "popl %%ebp\n\t"
      "popw %%es\n\t"
      "popw %%ds"
      : "+a"(ax), "+b"(bx)
      :
      : "ecx", "edx", "esi", "edi", "memory", "cc");
  return ax;
}

}  // namespace

// The critical-error handler: DOS calls it when a device or a disk fails a
// request (a drive not ready, a write-protected disk, a medium that has
// gone), where it would otherwise ask the user "Abort, Retry, Fail?" and
// wait for a key.  Answering Fail (AL=3) makes the failing request return
// with the carry set, so the program reports it as every other failure.
extern "C" [[gnu::naked, gnu::used]] void FeastdatesCriticalError() {
  asm volatile(
      "movb $3, %al\n\t"
      "iret");
}

// The break handler: DOS calls it when it finds Ctrl-C or Ctrl-Break typed,
// which it checks for in its requests.  The program handles no break of its
// own: it ends in the error stop with error number 0, located at the
// interrupted place of the program, and exits with status 0.  DOS calls the
// handler with the user's registers and stack as they were at the int 21h
// that noticed the break, so the return frame of that int 21h is on the
// stack: on top when DOS called the handler from there, or under the frame
// of DOS's own int 23h, whose segment is not the program's.  Either way the
// location is the address after the int 21h instruction of the seam's
// request: a break during a pending read is located at the read, one that
// arrives while the program computes at the next request DOS sees it in, the
// next statement's write.
extern "C" [[noreturn, gnu::used]] void FeastdatesBreak(std::uint16_t interrupted) {
  StopAt(0, reinterpret_cast<const void*>(std::uintptr_t{interrupted}));
}

extern "C" [[gnu::naked, gnu::used]] void FeastdatesBreakEntry() {
  asm volatile(
      "cld\n\t"
      "pushw %cs\n\t"
      "popw %ds\n\t"
      "pushw %cs\n\t"
      "popw %es\n\t"
      "movzwl %sp, %esp\n\t"
      "movw %cs, %dx\n\t"
      "xorl %eax, %eax\n\t"
      "cmpw 2(%esp), %dx\n\t"  // the frame on top is the program's own
      "jne 1f\n\t"
      "movw (%esp), %ax\n\t"
      "jmp 2f\n"
      "1:\n\t"
      "cmpw 8(%esp), %dx\n\t"  // the frame under DOS's own int 23h
      "jne 2f\n\t"
      "movw 6(%esp), %ax\n"
      "2:\n\t"
      "pushl %eax\n\t"
      "calll FeastdatesBreak");
}

void PrepareStandardStreams() {
  input_is_device = StandardInputIsDevice();
  SetVector(0x23, FeastdatesBreakEntry);
  SetVector(0x24, FeastdatesCriticalError);
}

Delivery ReadStandardInput(std::span<char> into) {
  std::uint16_t ax = 0x3F00;
  bool failed = false;
  // The address right after the int 21h instruction: where a break during
  // this read is located, as the frame DOS's int 23h finds there names it.
  std::uint32_t read_returns = 0;
  asm volatile(
      "int $0x21\n"
      "1:\n\t"
      "movl $1b, %2"
      : "+a"(ax), "=@ccc"(failed), "=r"(read_returns)
      : "b"(std::uint16_t{0}), "c"(static_cast<std::uint16_t>(into.size())), "d"(Offset(into.data()))
      : "memory");
  if (failed) return {.count = 0, .failure = DosReadFailure(ExtendedError(), ax)};
  if (input_is_device) {
    // DOS's console ends its input with a line that begins with Ctrl-Z; a
    // Ctrl-Z byte in a file is a byte like any other.
    if (ax > 0 && into[0] == '\x1a') return {};
    // DOS itself takes a Ctrl-C typed at its console for the break and
    // calls the break handler before the read returns.  A DOS whose console
    // hands the Ctrl-C over as a byte of the line instead (dosbox does) gets
    // the same stop, located at the same place: the read.
    for (std::uint16_t i = 0; i < ax; ++i) {
      if (into[i] == '\x03') StopAt(0, reinterpret_cast<const void*>(read_returns));
    }
  }
  return {.count = ax};
}

bool WriteStandardOutput(std::span<const char> bytes) {
  std::uint16_t ax = 0x4000;
  bool failed = false;
  const auto size = static_cast<std::uint16_t>(bytes.size());
  asm volatile("int $0x21"
               : "+a"(ax), "=@ccc"(failed)
               : "b"(std::uint16_t{1}), "c"(size), "d"(Offset(bytes.data()))
               : "memory");
  // A full disk takes fewer bytes than offered, without the carry.
  return !failed && ax == size;
}

void EndProcess(int status) {
  const auto ax = static_cast<std::uint16_t>(0x4C00 | (status & 0xFF));
  asm volatile("int $0x21" : : "a"(ax));
  __builtin_unreachable();
}

// A .COM program's addresses are offsets in its segment, and the ELF it was
// taken from is linked at those very offsets: nothing to subtract.
std::uintptr_t ImageBase(const void*) { return 0; }

}  // namespace feastdates::system

// Where DOS starts the program, with CS, DS, ES and SS on the program
// segment prefix and IP at 0x100.  The start-up code checks that DOS gave
// the program the whole of its segment (the word at offset 2 of the prefix
// is the first segment past the program's memory), or ends with status 8,
// DOS's "insufficient memory"; moves the stack to the end of the linked
// image; clears the bss, which DOS leaves as it finds it; sets the x87 to
// round to nearest in 53 bits (control word 027Fh: every exception masked,
// precision control 10b), the binary64 the Passover computation is proved
// for; and calls main, whose return is the last line of every error report.
extern "C" [[gnu::naked, gnu::used, gnu::section(".text.dos_start")]] void _start() {
  asm volatile(
      "cld\n\t"
      "movw 2, %ax\n\t"
      "movw %cs, %bx\n\t"
      "subw %bx, %ax\n\t"
      "cmpw $__paragraphs_needed, %ax\n\t"
      "jae 1f\n\t"
      "movw $0x4c08, %ax\n\t"
      "int $0x21\n"
      "1:\n\t"
      "movl $__stack_top, %esp\n\t"
      "xorl %ebp, %ebp\n\t"
      "movw $__bss_start, %di\n\t"
      "movw $__bss_end, %cx\n\t"
      "subw %di, %cx\n\t"
      "xorb %al, %al\n\t"
      "rep stosb\n\t"
      "fninit\n\t"
      "fldcw 2f\n\t"
      "calll main\n\t"
      "movb $0x4c, %ah\n\t"
      "int $0x21\n"
      "2:\n\t"
      ".word 0x027f");
}

// The block copy, move and fill the compiler calls for larger objects
// (src/base/dos_block.h).  no_builtin, so that the compiler does not make
// their loops calls of these very functions.
extern "C" [[clang::no_builtin]] void* memcpy(void* to, const void* from, std::size_t size) {
  return feastdates::dos::CopyBlock(to, from, size);
}

extern "C" [[clang::no_builtin]] void* memmove(void* to, const void* from, std::size_t size) {
  return feastdates::dos::MoveBlock(to, from, size);
}

extern "C" [[clang::no_builtin]] void* memset(void* to, int byte, std::size_t size) {
  return feastdates::dos::FillBlock(to, byte, size);
}
