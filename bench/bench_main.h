// The main() of the benchmarks that run the programs' windows: Qt's
// application on the offscreen platform unless one is asked for
// (QT_QPA_PLATFORM=xcb measures the windows under X), then Google
// Benchmark with the command line. Qt sees only the program name, so the
// benchmark flags reach Google Benchmark whole.
#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>

namespace suite::bench {

inline int RunWithQt(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace suite::bench

#define SUITE_BENCHMARK_MAIN_WITH_QT() \
    int main(int argc, char** argv) { return suite::bench::RunWithQt(argc, argv); }
