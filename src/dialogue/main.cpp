// SPDX-License-Identifier: MIT
// feastdates: Orthodox Easter, Western Easter and the first day of Passover
// for each year typed at the prompt.  Arguments and environment are ignored.
#include "base/runtime_error.h"
#include "base/system.h"
#include "dialogue/dialogue.h"

int main() {
  // Where code has no addresses, the build writes the caller's place in.  The
  // address alone, without what the processor keeps beside it (Stop's).
  if constexpr (feastdates::system::kCodeHasAddresses)
    feastdates::RecordCallerOfMain(__builtin_extract_return_addr(__builtin_return_address(0)));
  // A reader that has gone or a file at its size limit must show as a failed
  // write (error 101), not end the program before it can say so.
  feastdates::system::PrepareStandardStreams();
  feastdates::RunDialogue();
  return 0;
}
