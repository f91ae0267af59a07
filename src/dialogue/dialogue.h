// SPDX-License-Identifier: MIT
// The dialogue: prompt, read a year, write its three feast reports, and again,
// until the year 0.
#pragma once

namespace feastdates {

// Runs the dialogue on standard input and output, which the caller has
// prepared (system::PrepareStandardStreams).  Returns after the year 0;
// every failure ends the program inside it through the run-time error stop.
void RunDialogue();

}  // namespace feastdates
