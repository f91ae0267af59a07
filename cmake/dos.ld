/* SPDX-License-Identifier: MIT */
/* The DOS .COM program of the tiny model: DOS loads the file's bytes at
   offset 0x100 of a segment that CS, DS, ES and SS all name, after the
   256-byte program segment prefix, and jumps to its first byte.  Code, read-
   only data, data, bss and the stack all lie in that one 64 KiB segment: a
   real 386 faults on an offset past 0xFFFF, and dosbox does not check. */
OUTPUT_FORMAT("elf32-i386")
OUTPUT_ARCH(i386)
ENTRY(_start)

STACK_BYTES = 8192;

SECTIONS
{
  . = 0x100;
  /* The start-up code first: it is where DOS jumps. */
  .text : {
    KEEP(*(.text.dos_start))
    *(.text .text.*)
  }
  .rodata : { *(.rodata .rodata.*) }
  .data : { *(.data .data.*) }
  /* The program has no static constructor and nothing to run at exit; the
     start-up code calls none. */
  .init_array : { *(.init_array .init_array.* .ctors .ctors.*) }
  .fini_array : { *(.fini_array .fini_array.* .dtors .dtors.*) }
  ASSERT(SIZEOF(.init_array) == 0, "the DOS start-up code runs no static constructor")
  ASSERT(SIZEOF(.fini_array) == 0, "the DOS start-up code runs no exit handler")
  /* Everything up to here is the .COM file; bss and the stack are not in
     it, and the start-up code clears the bss. */
  __com_end = .;
  .bss (NOLOAD) : {
    __bss_start = .;
    *(.bss .bss.* COMMON)
    . = ALIGN(4);
    __bss_end = .;
  }
  .stack (NOLOAD) : {
    . += STACK_BYTES;
    . = ALIGN(16);
    __stack_top = .;
  }
  __paragraphs_needed = (__stack_top + 15) / 16;
  ASSERT(__stack_top <= 0xFFF0, "code, data, bss and stack must lie inside the one 64 KiB segment")
  /DISCARD/ : { *(.eh_frame .eh_frame_hdr .note .note.* .comment .got .got.plt .interp .dynamic) }
}
