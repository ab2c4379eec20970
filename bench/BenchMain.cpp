// The main of every benchmark program: a Qt application (offscreen, so no
// display is needed) around Google Benchmark.
#ifdef PASTIVA_BENCH_WIDGETS
#include <QApplication>
#else
#include <QGuiApplication>
#endif

#include <benchmark/benchmark.h>

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#ifdef PASTIVA_BENCH_WIDGETS
    QApplication application(argc, argv);
#else
    QGuiApplication application(argc, argv);
#endif
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
