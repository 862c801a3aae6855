// Hive: the registry store. One SQLite file holds the tree of keys below the machine root and their
// string values; several processes (the host, the agent, `quillmet reg`) use it at once.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace quillmet {

// What went wrong with the hive file or one of its operations; the message names the file.
class HiveError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class HiveAccess { ReadWrite, ReadOnly };

class Hive {
public:
    using KeyId = int64_t;
    // The machine root (HKEY_LOCAL_MACHINE); every path is relative to it.
    static constexpr KeyId kRoot = 1;
    // Key names are at most this long, as in the registry they stand in for.
    static constexpr size_t kMaxKeyNameLength = 255;

    // Opens the hive file. ReadWrite creates a missing file (and its folder) readable and writable by
    // the user only; ReadOnly needs an existing hive. A file that is not a hive, or a damaged one,
    // raises HiveError naming the file and is never overwritten.
    static std::shared_ptr<Hive> Open(const std::filesystem::path& file, HiveAccess access = HiveAccess::ReadWrite);

    // QUILLMET_HIVE, else $XDG_DATA_HOME/quillmet/hive.db (~/.local/share when unset).
    static std::filesystem::path DefaultPath();
    // The process's connection to the default hive, opened on first use and kept; opened afresh when
    // the default path changes.
    static std::shared_ptr<Hive> Default();

    // Makes Default() return the given hive while it lives (tests, and tools that choose a file).
    class ScopedDefault {
    public:
        explicit ScopedDefault(std::shared_ptr<Hive> hive);
        ~ScopedDefault();
        ScopedDefault(const ScopedDefault&) = delete;
        ScopedDefault& operator=(const ScopedDefault&) = delete;

    private:
        std::shared_ptr<Hive> m_previous;
    };

    ~Hive();
    Hive(const Hive&) = delete;
    Hive& operator=(const Hive&) = delete;

    const std::filesystem::path& File() const { return m_file; }

    // Keys. A path is key names separated by backslashes; trailing backslashes are ignored, an
    // empty name elsewhere makes the path invalid. Names compare without case.
    std::optional<KeyId> OpenKey(KeyId parent, std::string_view path);
    // Opens or creates one level. Raises HiveError when the name is invalid (empty, too long, holds a
    // backslash), the parent is gone, or the write is refused.
    KeyId CreateSubKey(KeyId parent, std::string_view name);
    // Opens or creates every level of the path.
    KeyId CreateKey(KeyId parent, std::string_view path);
    bool KeyExists(KeyId key);
    // Sub-key names in alphabetical order without case.
    std::vector<std::string> SubKeys(KeyId key);
    // Deletes the key with everything below it; false when it did not exist.
    bool DeleteKey(KeyId parent, std::string_view path);

    // Values: string data (bytes), in the order they were created. Writing a value again keeps its
    // place and the spelling of its name.
    std::optional<std::string> GetValue(KeyId key, std::string_view name);
    void SetValue(KeyId key, std::string_view name, std::string_view data);
    bool DeleteValue(KeyId key, std::string_view name);
    std::vector<std::pair<std::string, std::string>> Values(KeyId key);

    // Groups writes into one transaction: all of them or none. Transactions do not nest; an inner
    // one joins the outer.
    class Transaction {
    public:
        explicit Transaction(Hive& hive);
        ~Transaction();  // rolls back unless committed
        void Commit();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;

    private:
        Hive& m_hive;
        bool m_owner = false;
        bool m_done = false;
    };

private:
    class Statement;
    Hive(std::filesystem::path file, sqlite3* db);

    void Initialise(HiveAccess access);
    void SetWriteMode();
    sqlite3_stmt* Prepare(const char* sql);
    void Execute(const char* sql);
    [[noreturn]] void Fail(std::string_view what, int code) const;
    std::optional<KeyId> FindSubKey(KeyId parent, std::string_view name);

    std::filesystem::path m_file;
    sqlite3* m_db = nullptr;
    std::vector<std::pair<const char*, sqlite3_stmt*>> m_statements;
    bool m_inTransaction = false;
};

}  // namespace quillmet
