// SPDX-License-Identifier: MIT
/* The floor for feastdates's batch and start-up costs: the same read and
 * write requests, with nothing computed.  It reads standard input through a
 * 256-byte buffer, refilled when empty and a byte is needed, and answers
 * each line with the prompt and the statements of a positive year's
 * reports (fixed texts, the year 2000's), until a line "0".  The texts are
 * the program's words: bench/floor_words.sh writes floor_words.h from
 * tests/data/dialogue.txt. */
#include <unistd.h>

#include "floor_words.h"

static char buffer[256];
static ssize_t position, fill;

static int next_byte(void) {
  if (position == fill) {
    fill = read(0, buffer, sizeof buffer);
    position = 0;
    if (fill <= 0) return -1;
  }
  return (unsigned char)buffer[position++];
}

static void say(const char* text, size_t size) {
  if (write(1, text, size) != (ssize_t)size) _exit(101);
}
#define SAY(text) say(text, sizeof text - 1)

int main(void) {
  for (;;) {
    SAY(FLOOR_PROMPT);
    int c, length = 0, zero = 0;
    while ((c = next_byte()) >= 0 && c != '\n') zero = ++length == 1 && c == '0';
    if (c < 0 || (zero && length == 1)) return 0;
    // The statements of the answer, as the program writes them.
    FLOOR_ANSWER
  }
}
