// The support services on the agent's hot paths: a text by number, a registry read, an ini read.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "platform/hive/Hive.h"
#include "support/RegEntry.h"
#include "support/modStringRes.h"
#include "support/modUtilities.h"

namespace quillmet {
namespace {

// A folder of its own for the run, removed at the end.
class BenchFolder {
public:
    BenchFolder() {
        // mkdtemp replaces the six X in the buffer itself, so the pattern must be writable. Its
        // result is copied into m_path while the pattern is still alive.
        std::string pattern = (std::filesystem::temp_directory_path() / "quillmet-bench-XXXXXX").string();
        m_path = ::mkdtemp(pattern.data());
    }
    // Removes the folder with everything in it, including the hive file and the ini file.
    ~BenchFolder() { std::filesystem::remove_all(m_path); }
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

void GetTextLoaded(benchmark::State& state) {
    modStringRes::InitTexts();
    int32_t english = 1033;
    modStringRes::SelectLanguage(english);
    modStringRes::GetText(113005);  // loads the table
    // The table was loaded above, so each iteration times the lookup alone.
    for (auto _ : state) benchmark::DoNotOptimize(modStringRes::GetText(113005));
}
BENCHMARK(GetTextLoaded);

void GetTextFormattedLoaded(benchmark::State& state) {
    modStringRes::InitTexts();
    int32_t english = 1033;
    modStringRes::SelectLanguage(english);
    // Fetching the name here also loads the table outside the timed loop, so only the formatting
    // is measured.
    std::string name = modStringRes::GetText(113005);
    for (auto _ : state) benchmark::DoNotOptimize(modStringRes::GetTextFormatted(113001, name));
}
BENCHMARK(GetTextFormattedLoaded);

void RegEntryOpenReadClose(benchmark::State& state) {
    BenchFolder folder;
    auto hive = Hive::Open(folder.Path() / "hive.db");
    // The opened hive is the default until the function returns; the value is written once, before
    // timing starts.
    Hive::ScopedDefault scoped(hive);
    hive->SetValue(hive->CreateKey(Hive::kRoot, "SOFTWARE\\Orvanta\\Kelvory\\Users\\Demo"), "TouchMode", "QUALIFY");
    for (auto _ : state) {
        // An entry is made and dropped on every iteration, so its whole lifetime is timed along
        // with the read.
        RegEntry reg;
        reg.OpenKey("Kelvory\\Users\\Demo");
        benchmark::DoNotOptimize(reg.GetString("TouchMode"));
    }
}
BENCHMARK(RegEntryOpenReadClose);

void RegEntryWrite(benchmark::State& state) {
    BenchFolder folder;
    auto hive = Hive::Open(folder.Path() / "hive.db");
    Hive::ScopedDefault scoped(hive);
    int i = 0;
    for (auto _ : state) {
        RegEntry reg;
        reg.CreateKey("Common\\MeasurePrompts");
        // The counter makes each stored text differ from the one before.
        reg.SetString("MRU00", "Touch the bore " + std::to_string(i++));
    }
}
BENCHMARK(RegEntryWrite);

// An ini file of 10 sections with 19 keys each: 200 lines, as a busy part program's file.
std::string WriteIniOf200Lines(const BenchFolder& folder) {
    std::filesystem::path file = folder.Path() / "part.ini";
    std::ofstream out(file);
    for (int section = 0; section < 10; ++section) {
        out << "[Section" << section << "]\n";
        // Lines read as "Key0 = value 0.0". Each section adds a header and 19 keys, 20 lines, ten
        // times over.
        for (int key = 0; key < 19; ++key) out << "Key" << key << " = value " << section << "." << key << "\n";
    }
    return file.string();
}

void ReadIni200Lines(benchmark::State& state) {
    BenchFolder folder;
    std::string path = WriteIniOf200Lines(folder);
    // Asks for the last key of the last section, the final line written.
    for (auto _ : state) benchmark::DoNotOptimize(modUtilities::ReadIni(path, "Section9", "Key18"));
}
BENCHMARK(ReadIni200Lines);

void WriteIni200Lines(benchmark::State& state) {
    BenchFolder folder;
    std::string path = WriteIniOf200Lines(folder);
    int i = 0;
    // The section is not among those the file was written with, and the value changes on every
    // iteration.
    for (auto _ : state) modUtilities::WriteIni(path, "LastSeqUsed", "MeasureCircle", std::to_string(i++));
}
BENCHMARK(WriteIni200Lines);

}  // namespace
}  // namespace quillmet
