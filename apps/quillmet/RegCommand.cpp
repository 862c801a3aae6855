// quillmet reg: the registry hive from the command line: import and export registry text files,
// query, set and delete keys and values, and show where the hive is.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>

#include "apps/quillmet/Subcommand.h"
#include "platform/AsciiCase.h"
#include "platform/WholeFile.h"
#include "platform/hive/Hive.h"
#include "platform/hive/RegFile.h"

namespace quillmet::app {
namespace {

// FullName puts this in front of every key path it prints.
constexpr const char* kMachineRoot = "HKEY_LOCAL_MACHINE";

// A single Options is shared by all reg subcommands; each fills only the fields its own arguments
// bind, and the others keep their defaults.
struct Options {
    std::string key;
    std::string value;
    std::string data;
    std::string file;
    bool onlyIfNew = false;
};

// Fail reports and sets exit code 1 but does not throw, so its callers return right after it.
void Fail(const std::string& message) {
    std::fprintf(stderr, "quillmet reg: %s\n", message.c_str());
    SetExitCode(1);
}

// The key below the machine root; another root is refused.
std::string KeyPath(const std::string& key) {
    // Trailing backslashes are trimmed, so "…\\Software\\" and "…\\Software" name the same key; an
    // empty path is printed as the root itself by FullName.
    std::optional<std::string> path = MachineRelativePath(key);
    if (!path) throw std::runtime_error("only keys below HKEY_LOCAL_MACHINE are kept in the hive: '" + key + "'");
    while (!path->empty() && path->back() == '\\') path->pop_back();
    return *path;
}

// For example, "Software\\X" gives "HKEY_LOCAL_MACHINE\\Software\\X", and "" gives
// "HKEY_LOCAL_MACHINE".
std::string FullName(const std::string& path) {
    return path.empty() ? kMachineRoot : std::string(kMachineRoot) + "\\" + path;
}

// "@" names the key's default value, as in registry files.
std::string ValueName(const std::string& name) { return name == "@" ? std::string() : name; }

// ReadWholeFile reports the cause through error; it is thrown as runtime_error so that Reporting
// turns it into Fail.
std::string ReadFileText(const std::string& file) {
    int error = 0;
    std::optional<std::string> text = ReadWholeFile(file, error);
    if (!text) throw std::runtime_error("cannot read " + file + ": " + std::strerror(error));
    return std::move(*text);
}

// Every value is shown as REG_SZ, since set writes only strings; the empty name is shown as
// "(Default)".
void PrintValue(const std::string& name, const std::string& data) {
    std::printf("    %s    REG_SZ    %s\n", name.empty() ? "(Default)" : name.c_str(), data.c_str());
}

// With --only-if-new and an existing hive file, nothing is read or written. Otherwise the whole
// file is parsed before the hive is opened, so a parse error throws before the hive is touched.
void Import(const Options& options) {
    if (options.onlyIfNew && std::filesystem::exists(Hive::DefaultPath())) return;
    std::vector<RegOperation> operations = ParseRegFile(ReadFileText(options.file), options.file);
    auto hive = Hive::Open(Hive::DefaultPath());
    ApplyRegFile(*hive, operations, options.file);
    std::printf("imported %s into %s\n", options.file.c_str(), hive->File().c_str());
}

// The hive is opened read-only. A FILE that is empty or "-" writes to stdout. The stream is closed
// before its state is checked, so errors on the final flush are caught too.
void Export(const Options& options) {
    auto hive = Hive::Open(Hive::DefaultPath(), HiveAccess::ReadOnly);
    std::string text = ExportRegFile(*hive, KeyPath(options.key));
    if (options.file.empty() || options.file == "-") {
        std::fwrite(text.data(), 1, text.size(), stdout);
        return;
    }
    std::ofstream out(options.file, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) throw std::runtime_error("cannot write " + options.file + ": " + std::strerror(errno));
}

// The full key name is printed first. With a VALUE only that value follows; otherwise all values
// follow and then each sub-key after a blank line.
void Query(const Options& options) {
    auto hive = Hive::Open(Hive::DefaultPath(), HiveAccess::ReadOnly);
    std::string path = KeyPath(options.key);
    std::optional<Hive::KeyId> key = hive->OpenKey(Hive::kRoot, path);
    if (!key) return Fail("the key '" + FullName(path) + "' does not exist");
    std::printf("%s\n", FullName(path).c_str());
    if (!options.value.empty()) {
        std::string name = ValueName(options.value);
        // GetValue serves only as an existence check. The loop below matches case-insensitively,
        // so a value stored as "Path" is found for "path" and printed as "Path".
        if (!hive->GetValue(*key, name))
            return Fail("the key '" + FullName(path) + "' has no value '" + options.value + "'");
        // Shown with the spelling it was created with.
        for (const auto& [stored, data] : hive->Values(*key))
            if (AsciiCase::Equal(stored, name)) PrintValue(stored, data);
        return;
    }
    for (const auto& [name, data] : hive->Values(*key)) PrintValue(name, data);
    for (const std::string& sub : hive->SubKeys(*key)) std::printf("\n%s\\%s\n", FullName(path).c_str(), sub.c_str());
}

// CreateKey makes any missing keys along the path; "@" as the value name sets the key's default
// value.
void Set(const Options& options) {
    auto hive = Hive::Open(Hive::DefaultPath());
    Hive::KeyId key = hive->CreateKey(Hive::kRoot, KeyPath(options.key));
    hive->SetValue(key, ValueName(options.value), options.data);
}

// Without a VALUE the key is deleted with everything below it. With one, only that value is
// deleted; "@" maps to the empty name, so the default value is removed.
void Delete(const Options& options) {
    auto hive = Hive::Open(Hive::DefaultPath());
    std::string path = KeyPath(options.key);
    if (options.value.empty()) {
        if (!hive->DeleteKey(Hive::kRoot, path)) Fail("the key '" + FullName(path) + "' does not exist");
        return;
    }
    std::optional<Hive::KeyId> key = hive->OpenKey(Hive::kRoot, path);
    if (!key) return Fail("the key '" + FullName(path) + "' does not exist");
    if (!hive->DeleteValue(*key, ValueName(options.value)))
        Fail("the key '" + FullName(path) + "' has no value '" + options.value + "'");
}

// Runs an action, reporting the hive's and the file's refusals as this command's own.
std::function<void()> Reporting(std::function<void(const Options&)> action, std::shared_ptr<Options> options) {
    // Each callback keeps its own share of options alive after registration returns. The hive,
    // registry-file and runtime errors become Fail with exit 1; any other exception passes
    // through.
    return [action = std::move(action), options] {
        try {
            action(*options);
        } catch (const HiveError& error) {
            Fail(error.what());
        } catch (const RegFileError& error) {
            Fail(error.what());
        } catch (const std::runtime_error& error) {
            Fail(error.what());
        }
    };
}

// require_subcommand(1) makes reg accept exactly one of the subcommands below.
SubcommandRegistration registration{[](CLI::App& app) {
    auto* reg = app.add_subcommand("reg",
                                   "The registry hive (QUILLMET_HIVE, else ~/.local/share/quillmet/hive.db): import, "
                                   "export, query, set and delete. Keys are HKEY_LOCAL_MACHINE\\… or HKLM\\…; \"@\" is "
                                   "a key's default value");
    reg->require_subcommand(1);
    // Sharing one Options is sound only because exactly one subcommand runs per call.
    auto options = std::make_shared<Options>();

    auto* import =
        reg->add_subcommand("import", "Apply a registry file (REGEDIT4 or version 5.00), all of it or nothing");
    import->add_option("FILE", options->file, "Registry file")->required();
    import->add_flag("--only-if-new", options->onlyIfNew, "Only when the hive does not exist yet (a new installation)");
    import->callback(Reporting(Import, options));

    auto* exportCommand = reg->add_subcommand("export", "Write a key and everything below it as a registry file");
    exportCommand->add_option("KEY", options->key, "Key")->required();
    // FILE is optional; left out, it stays empty and Export writes to stdout.
    exportCommand->add_option("FILE", options->file, "File to write (standard output when left out)");
    exportCommand->callback(Reporting(Export, options));

    auto* query = reg->add_subcommand("query", "Show a key's values and sub-keys, or one value");
    query->add_option("KEY", options->key, "Key")->required();
    query->add_option("VALUE", options->value, "Value name");
    query->callback(Reporting(Query, options));

    auto* set = reg->add_subcommand("set", "Write a string value, creating the key when missing");
    set->add_option("KEY", options->key, "Key")->required();
    set->add_option("VALUE", options->value, "Value name")->required();
    set->add_option("DATA", options->data, "Data")->required();
    set->callback(Reporting(Set, options));

    auto* remove = reg->add_subcommand("delete", "Delete a key with everything below it, or one value");
    remove->add_option("KEY", options->key, "Key")->required();
    remove->add_option("VALUE", options->value, "Value name");
    remove->callback(Reporting(Delete, options));

    // path prints the default location without opening the hive, so it works even before a hive
    // exists.
    reg->add_subcommand("path", "Show the hive file in use")->callback([] {
        std::printf("%s\n", Hive::DefaultPath().c_str());
    });
}};

}  // namespace
}  // namespace quillmet::app
