#include <benchmark/benchmark.h>

// The one main of the benchmark program; each *_bench.cpp registers its own benchmarks.
BENCHMARK_MAIN();
