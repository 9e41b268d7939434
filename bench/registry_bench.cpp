// The registry over its hive files: reading a value from an unchanged hive of 20,000 keys (the kept
// hive answers without reading the file again), through the registry calls and through the settings
// helper the program uses; reading hives of growing size, to show that reading grows in proportion
// to the file (keys in a row, and one key nested 50,000 deep); and changing a value of the large hive
// (read under the lock, written to a new file and renamed into place).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/util/utilities.h"
#include "platform/registry/registry.h"

namespace {

constexpr int kKeys = 20000;

// A hive of `keys` keys below Software\Brennik\Ostrel, each with a text and a number.
std::string wide_hive(int keys) {
    std::string text = "REGEDIT4\r\n";
    for (int i = 0; i < keys; ++i) {
        const std::string n = std::to_string(i);
        text += "\r\n[HKEY_CURRENT_USER\\Software\\Brennik\\Ostrel\\Section " + n + "]\r\n\"Name\"=\"value " +
                n + "\"\r\n\"Number\"=dword:" + std::string(8 - std::min<size_t>(8, n.size()), '0') + n +
                "\r\n";
    }
    return text;
}

// One key nested `depth` deep with a value.
std::string deep_hive(int depth) {
    std::string text = "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\k";
    for (int i = 1; i < depth; ++i)
        text += "\\k";
    return text + "]\r\n\"v\"=\"deep\"\r\n";
}

// A registry folder of its own holding the 20,000-key hive, for the length of the program.
class RegistryFolder {
public:
    RegistryFolder() {
        char pattern[] = "/tmp/ostrel-bench-registry-XXXXXX";
        if (!mkdtemp(pattern)) std::abort();
        dir_ = pattern;
        setenv("OSTREL_REGISTRY_DIR", dir_.c_str(), 1);
        std::ofstream(dir_ + "/user.reg", std::ios::binary) << wide_hive(kKeys);
    }
    ~RegistryFolder() { std::filesystem::remove_all(dir_); }

private:
    std::string dir_;
};

RegistryFolder& folder() {
    static RegistryFolder f;
    return f;
}

void BM_QueryUnchangedHive(benchmark::State& state) {
    folder();
    int i = 0;
    for (auto _ : state) {
        const std::string key = "Software\\Brennik\\Ostrel\\Section " + std::to_string(i++ % kKeys);
        HKEY k;
        if (RegOpenKeyEx(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS) std::abort();
        char data[64];
        DWORD size = sizeof data, type = 0;
        if (RegQueryValueEx(k, "Name", nullptr, &type, reinterpret_cast<BYTE*>(data), &size) != ERROR_SUCCESS)
            std::abort();
        RegCloseKey(k);
        benchmark::DoNotOptimize(data);
    }
}
BENCHMARK(BM_QueryUnchangedHive);

void BM_SettingsHelperUnchangedHive(benchmark::State& state) {
    folder();
    int i = 0;
    for (auto _ : state) {
        CUtilities u;
        benchmark::DoNotOptimize(u.GetRegistryInt("Section " + std::to_string(i++ % kKeys), "Number", -1));
    }
}
BENCHMARK(BM_SettingsHelperUnchangedHive);

void BM_ReadWideHive(benchmark::State& state) {
    const std::string text = wide_hive(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Hive hive;
        benchmark::DoNotOptimize(hive_parse(text, "HKEY_CURRENT_USER", &hive).damaged);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReadWideHive)
    ->RangeMultiplier(4)
    ->Range(1250, 80000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

void BM_ReadDeepHive(benchmark::State& state) {
    const std::string text = deep_hive(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Hive hive;
        benchmark::DoNotOptimize(hive_parse(text, "HKEY_CURRENT_USER", &hive).damaged);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReadDeepHive)
    ->RangeMultiplier(4)
    ->Range(3125, 200000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

void BM_SetValueInLargeHive(benchmark::State& state) {
    folder();
    int i = 0;
    for (auto _ : state) {
        CUtilities u;
        u.SetRegistryInt("Section 7", "Number", i++);
    }
}
BENCHMARK(BM_SetValueInLargeHive)->Unit(benchmark::kMillisecond);

} // namespace
