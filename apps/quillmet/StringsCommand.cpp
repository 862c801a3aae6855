// quillmet strings: the string tables: check them against the code, and show a text by number.
#include <cstdio>
#include <memory>

#include "apps/quillmet/Subcommand.h"
#include "platform/locale/Locale.h"
#include "platform/resources/ProgramFolder.h"
#include "platform/resources/StringTableCheck.h"
#include "support/modStringRes.h"

namespace quillmet::app {
namespace {

// One instance serves both check and get; only one of them runs, since strings requires exactly
// one subcommand.
struct Options {
    std::string source;
    std::string tables;
    int32_t number = 0;
    int32_t language = 0;
    // Set by the option's each hook, so an explicit --language 0 is told apart from the default 0.
    bool languageGiven = false;
    std::vector<std::string> arguments;
};

void Check(const Options& options) {
    // Without --tables, the program's folder is read.
    std::filesystem::path tables = options.tables.empty() ? ProgramFolder() : std::filesystem::path(options.tables);
    std::vector<StringNumberUse> uses;
    // Without --source, no code is scanned, uses stays empty and the summary reports 0 string
    // numbers; with it, the tables' English groups are passed to the scan.
    if (!options.source.empty()) uses = ScanStringNumbers(options.source, EnglishGroups(tables));
    StringTableReport report = CheckStringTables(tables, uses);
    for (const std::string& problem : report.problems) std::printf("%s\n", problem.c_str());
    std::string languages;
    // Joins the names with ", ": two languages a and b give "a, b".
    for (const std::string& language : report.languages) languages += (languages.empty() ? "" : ", ") + language;
    std::printf(
        "strings check: %zu groups in %zu languages (%s), %zu texts; %zu string numbers used in the code; %zu %s\n",
        report.groups.size(), report.languages.size(), languages.c_str(), report.texts, uses.size(),
        report.problems.size(), report.problems.size() == 1 ? "problem" : "problems");
    // Exit code 1 when any problem was found, 0 otherwise.
    SetExitCode(report.problems.empty() ? 0 : 1);
}

void Get(const Options& options) {
    // Falls back to the current locale's language when --language was not given.
    int32_t language = options.languageGiven ? options.language : Locale::Current().languageId;
    modStringRes::InitTexts();
    modStringRes::SelectLanguage(language);
    // Each argument becomes a Variant, in order, to fill %0%, %1% and onward.
    std::vector<Variant> arguments(options.arguments.begin(), options.arguments.end());
    std::printf("%s\n", modStringRes::GetTextFormatted(options.number, std::span<const Variant>(arguments)).c_str());
}

SubcommandRegistration registration{[](CLI::App& app) {
    auto* strings = app.add_subcommand("strings", "The localised string tables");
    strings->require_subcommand(1);
    auto options = std::make_shared<Options>();

    auto* check = strings->add_subcommand(
        "check", "Check the tables: every number the code uses exists in every language, with English's placeholders");
    check->add_option("--source", options->source, "Source tree to scan for string numbers");
    check->add_option("--tables", options->tables, "Folder of the tables (the program's folder when left out)");
    check->callback([options] { Check(*options); });

    auto* get = strings->add_subcommand("get", "Show the text of a string number");
    get->add_option("NUMBER", options->number, "String number")->required();
    get->add_option("ARGUMENTS", options->arguments, "Texts for the placeholders %0% to %9%");
    get->add_option("--language", options->language,
                    "Language identifier (1033 English, 1031 German, -1 PIG, 0 the registry's)")
        ->each([options](const std::string&) { options->languageGiven = true; });
    get->callback([options] { Get(*options); });
}};

}  // namespace
}  // namespace quillmet::app
