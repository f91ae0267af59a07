// SPDX-License-Identifier: MIT
#include "feasts/passover.h"

#include "feasts/passover_formula.h"

namespace feastdates {

// Runs the shared formula in PassoverReal and returns only its date: 2024 gives 23 April.
FeastDate Passover(std::int32_t year) { return PassoverFormula<PassoverReal>(year).date; }

}  // namespace feastdates
