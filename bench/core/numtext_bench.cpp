// SPDX-License-Identifier: GPL-3.0-or-later
// The log writes several fixed-form numbers per iteration.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "shell/core/numtext.h"

namespace {

void BM_FormatFixed(benchmark::State& state) {
  long double v = 0.123456789L;
  for (auto _ : state) {
    benchmark::DoNotOptimize(veltrane::FormatFixed(v, 6));
    // The value moves on each pass, so the loop does not format one constant over and over.
    v += 0.000123L;
  }
}
BENCHMARK(BM_FormatFixed);

void BM_AppendFixed(benchmark::State& state) {
  long double v = 0.123456789L;
  std::string line;
  for (auto _ : state) {
    // Clearing normally keeps the string's buffer, so later passes measure the appending rather
    // than an allocation.
    line.clear();
    veltrane::AppendFixed(line, v, 6);
    benchmark::DoNotOptimize(line.data());
    v += 0.000123L;
  }
}
BENCHMARK(BM_AppendFixed);

// Uses the same start, step and six digits as BM_FormatFixed, so the two times can be compared
// directly.
void BM_FormatFixedExact(benchmark::State& state) {
  long double v = 0.123456789L;
  for (auto _ : state) {
    benchmark::DoNotOptimize(veltrane::detail::FormatFixedExact(v, 6));
    v += 0.000123L;
  }
}
BENCHMARK(BM_FormatFixedExact);

void BM_FormatGeneral(benchmark::State& state) {
  long double v = 0.123456789L;
  for (auto _ : state) {
    // No digit count is passed here, unlike in the fixed-form calls.
    benchmark::DoNotOptimize(veltrane::FormatGeneral(v));
    v += 0.000123L;
  }
}
BENCHMARK(BM_FormatGeneral);

// Reading back the general form, as the differentiator reads its numbers:
// the exact fast path against strtold alone. Goal: a small fraction of
// strtold's time for the texts of up to 19 digits that dominate.
template <std::optional<long double> (*Read)(std::string_view)>
void BM_ReadGeneral(benchmark::State& state) {
  std::vector<std::string> texts;
  long double v = 0.123456789L;
  for (int i = 0; i < 256; ++i, v = v * 1.37L + 0.000123L) texts.push_back(veltrane::FormatGeneral(i % 2 ? v : -v));
  std::size_t k = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Read(texts[k]));
    k = (k + 1) % texts.size();
  }
}
BENCHMARK(BM_ReadGeneral<veltrane::TryParseFloat>)->Name("BM_TryParseFloat");
BENCHMARK(BM_ReadGeneral<veltrane::detail::TryParseFloatPlainly>)->Name("BM_TryParseFloatPlainly");

}  // namespace

BENCHMARK_MAIN();
