// SPDX-License-Identifier: MIT
// One include, as a source file of a layer writes it: the layer's library
// decides which folders it is looked for in.
#include FEASTDATES_PROBE_HEADER
