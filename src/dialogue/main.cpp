// SPDX-License-Identifier: MIT
// feastdates: Orthodox Easter, Western Easter and the first day of Passover
// for each year typed at the prompt.  Arguments and environment are ignored.
#include "base/runtime_error.h"
#include "dialogue/dialogue.h"

int main() {
  feastdates::RecordCallerOfMain(__builtin_return_address(0));
  feastdates::RunDialogue();
  return 0;
}
