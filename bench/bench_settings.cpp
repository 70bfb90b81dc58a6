// Reading a settings file of 1,000 to 40,000 keys in one section, and reading
// every key back: both grow linearly with the number of keys.
//   cmake --build build --target bench_settings && build/bin/bench_settings

#include "base/ini_file.h"

#include <benchmark/benchmark.h>

namespace {
QByteArray SettingsFile(int keys) {
    QByteArray file("[History]\r\n");
    for (int i = 1; i <= keys; ++i)
        file += "Item" + QByteArray::number(i) + "=entry " + QByteArray::number(i) + "\r\n";
    return file;
}

void ParseSettings(benchmark::State &state) {
    const QByteArray file = SettingsFile(int(state.range(0)));
    for (auto _ : state) {
        IniFile ini;
        ini.parse(file);
        benchmark::DoNotOptimize(ini);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(ParseSettings)->RangeMultiplier(2)->Range(1000, 40000)->Complexity();

void ReadEveryKey(benchmark::State &state) {
    const int keys = int(state.range(0));
    IniFile ini;
    ini.parse(SettingsFile(keys));
    for (auto _ : state) {
        int found = 0;
        for (int i = 1; i <= keys; ++i)
            found +=
                ini.hasKey(QStringLiteral("History"), QStringLiteral("Item") + QString::number(i));
        benchmark::DoNotOptimize(found);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(ReadEveryKey)->RangeMultiplier(2)->Range(1000, 40000)->Complexity();
} // namespace

BENCHMARK_MAIN();
