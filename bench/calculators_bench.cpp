// SPDX-License-Identifier: MIT
// Per-year cost of the calculators, overflow checks included, and of the
// token conversion.  Years cycle through 1900-2099 so that no branch is
// predicted for free.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <string_view>

#include "dialogue/year_token.h"
#include "feasts/catholic_easter.h"
#include "feasts/orthodox_easter.h"
#include "feasts/passover.h"

namespace {

using feastdates::FeastDate;

// Times each calculator alone, then all three per year, then the token conversion. The calculator
// is a template argument, so each instance names its function at compile time instead of loading a
// pointer. Results go through DoNotOptimize, which keeps the compiler from dropping calls whose
// value is unused. Items equal iterations, so rates read as years or tokens per second.
template <FeastDate (*Calculator)(std::int32_t)>
void BM_Calculator(benchmark::State& state) {
  std::int32_t Y = 1900;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Calculator(Y));
    Y = Y == 2099 ? 1900 : Y + 1;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK_TEMPLATE(BM_Calculator, feastdates::OrthodoxEaster)->Name("OrthodoxEaster");
BENCHMARK_TEMPLATE(BM_Calculator, feastdates::CatholicEaster)->Name("CatholicEaster");
BENCHMARK_TEMPLATE(BM_Calculator, feastdates::Passover)->Name("Passover");

// One item is a year, so three calls: its time compares with the sum of the three single
// benchmarks.
void BM_AllThree(benchmark::State& state) {
  std::int32_t Y = 1900;
  for (auto _ : state) {
    benchmark::DoNotOptimize(feastdates::OrthodoxEaster(Y));
    benchmark::DoNotOptimize(feastdates::CatholicEaster(Y));
    benchmark::DoNotOptimize(feastdates::Passover(Y));
    Y = Y == 2099 ? 1900 : Y + 1;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AllThree)->Name("AllThree");

void BM_ConvertToken(benchmark::State& state) {
  // Mixes bases, signs and leading zeros with the largest positive decimal and "12abc", whose "a"
  // is no decimal digit.
  constexpr std::array<std::string_view, 6> kTokens = {"2000",       "-$7CF", "%11111001111",
                                                       "2147483647", "12abc", "0001999"};
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(feastdates::ConvertToken(kTokens[i]));
    i = i + 1 == kTokens.size() ? 0 : i + 1;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ConvertToken)->Name("ConvertToken");

}  // namespace

BENCHMARK_MAIN();
