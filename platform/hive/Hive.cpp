// Hive: keys and values in SQLite. WAL and a busy time-out let several processes share the file;
// every write is one transaction, so a crash never leaves half a write.
#include "platform/hive/Hive.h"

#include <fcntl.h>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace quillmet {
namespace {

// "QHIV": marks a SQLite file as ours, so that another program's database is never taken for a hive.
constexpr int64_t kApplicationId = 0x51484956;
// The user_version that kSchema writes; Initialise refuses any file whose user_version is higher,
// so a file of a later schema is never written with this one.
constexpr int64_t kSchemaVersion = 1;
// How long SQLite waits on a lock held by another process before a statement fails as busy; this
// also covers the wait in BEGIN IMMEDIATE.
constexpr int kBusyTimeoutMs = 5000;

// Run once, inside the set-up transaction of a new file. Row 1 of keys is the machine root
// (kRoot), with no parent and an empty name. Both name columns use NOCASE, so the UNIQUE
// constraints count names differing only in ASCII case as duplicates. The ON DELETE CASCADE
// clauses make deleting a key remove its sub-keys and values, once foreign keys are on.
constexpr const char* kSchema =
    "CREATE TABLE keys("
    "  id INTEGER PRIMARY KEY AUTOINCREMENT,"
    "  parent INTEGER REFERENCES keys(id) ON DELETE CASCADE,"
    "  name TEXT NOT NULL COLLATE NOCASE,"
    "  UNIQUE(parent, name));"
    "CREATE TABLE vals("
    "  id INTEGER PRIMARY KEY AUTOINCREMENT,"
    "  key INTEGER NOT NULL REFERENCES keys(id) ON DELETE CASCADE,"
    "  name TEXT NOT NULL COLLATE NOCASE,"
    "  data BLOB NOT NULL,"
    "  UNIQUE(key, name));"
    "INSERT INTO keys(id, parent, name) VALUES(1, NULL, '');"
    "PRAGMA application_id = 1363691862;"
    "PRAGMA user_version = 1;";
// The schema text writes the application id in decimal; this keeps it equal to the constant
// Initialise compares against.
static_assert(kApplicationId == 1363691862);

std::string Quoted(const std::filesystem::path& file) { return "'" + file.string() + "'"; }

// Whether a file or folder is there; a path that cannot be searched (a folder without search
// permission, a name too long, a link loop) is the hive's error, not the file system's.
bool Exists(const std::filesystem::path& path) {
    // The error_code overload reports a failure instead of throwing filesystem_error, so the
    // failure becomes a HiveError below.
    std::error_code error;
    const bool found = std::filesystem::exists(path, error);
    if (error) throw HiveError("cannot search for " + Quoted(path) + ": " + error.message());
    return found;
}

// Creates the missing folders of a path readable and writable by the user only.
void CreateFolders(const std::filesystem::path& folder) {
    // Walks up to the nearest existing ancestor first, then creates each level on the way back
    // down. An empty path ends the recursion. Example: with only /a present, /a/b/c makes /a/b,
    // then /a/b/c.
    if (folder.empty() || Exists(folder)) return;
    CreateFolders(folder.parent_path());
    // EEXIST is accepted because another process may create the same folder between the check and
    // mkdir.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        throw HiveError("cannot create the hive's folder " + Quoted(folder) + ": " + std::strerror(errno));
}

void CreateEmptyFile(const std::filesystem::path& file) {
    // O_EXCL makes creation atomic: one process creates the file, and an existing file, hive or
    // not, is left untouched for Initialise to judge.
    int fd = ::open(file.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (errno == EEXIST) return;
        throw HiveError("cannot create the hive " + Quoted(file) + ": " + std::strerror(errno));
    }
    ::fchmod(fd, 0600);  // whatever the umask says
    ::close(fd);
}

std::vector<std::string_view> SplitPath(std::string_view path) {
    while (!path.empty() && path.back() == '\\') path.remove_suffix(1);
    std::vector<std::string_view> names;
    if (path.empty()) return names;
    size_t start = 0;
    while (true) {
        size_t end = path.find('\\', start);
        names.push_back(path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return names;
}

// The connection Default() opens and keeps for the process.
std::shared_ptr<Hive>& CachedDefault() {
    static std::shared_ptr<Hive> hive;
    return hive;
}

// The hive installed by ScopedDefault; while set, Default() returns it without looking at the
// path.
std::shared_ptr<Hive>& OverrideDefault() {
    static std::shared_ptr<Hive> hive;
    return hive;
}

}  // namespace

// A prepared statement of the hive's cache, reset when the use ends.
class Hive::Statement {
public:
    // Prepare hands back the hive's cached sqlite3_stmt for this SQL text, so Statements with the
    // same text share one handle and each use must end before the next begins.
    Statement(Hive& hive, const char* sql) : m_hive(hive), m_stmt(hive.Prepare(sql)) {}
    // Resetting and clearing bindings returns the shared statement to a fresh state for its next
    // use, and ends a half-stepped read.
    ~Statement() {
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(int index, int64_t value) {
        Check(sqlite3_bind_int64(m_stmt, index, value));
        return *this;
    }
    Statement& BindText(int index, std::string_view text) {
        // SQLITE_TRANSIENT makes SQLite copy the bytes, so the string_view need only live for this
        // call.
        Check(sqlite3_bind_text(m_stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT));
        return *this;
    }
    Statement& BindBlob(int index, std::string_view data) {
        // A zero-length blob needs a non-null pointer, or SQLite stores NULL.
        Check(sqlite3_bind_blob(m_stmt, index, data.empty() ? "" : data.data(), static_cast<int>(data.size()),
                                SQLITE_TRANSIENT));
        return *this;
    }

    // True while there is a row; raises HiveError on failure.
    bool Step(std::string_view what) {
        // Fail never returns, so every code other than a row or done leaves by HiveError carrying
        // the caller's description.
        int code = sqlite3_step(m_stmt);
        if (code == SQLITE_ROW) return true;
        if (code == SQLITE_DONE) return false;
        m_hive.Fail(what, code);
    }

    int64_t Integer(int column) const { return sqlite3_column_int64(m_stmt, column); }
    // Reads the column as a blob so embedded NUL bytes are kept; a NULL or zero-length column
    // gives an empty string.
    std::string Text(int column) const {
        const void* data = sqlite3_column_blob(m_stmt, column);
        int size = sqlite3_column_bytes(m_stmt, column);
        return data ? std::string(static_cast<const char*>(data), static_cast<size_t>(size)) : std::string();
    }

private:
    void Check(int code) {
        if (code != SQLITE_OK) m_hive.Fail("cannot bind a value", code);
    }
    Hive& m_hive;
    sqlite3_stmt* m_stmt;
};

Hive::Hive(std::filesystem::path file, sqlite3* db) : m_file(std::move(file)), m_db(db) {}

// Statements are finalized first; sqlite3_close_v2 otherwise leaves the connection half-open until
// they are.
Hive::~Hive() {
    for (auto& [sql, stmt] : m_statements) sqlite3_finalize(stmt);
    sqlite3_close_v2(m_db);
}

std::shared_ptr<Hive> Hive::Open(const std::filesystem::path& file, HiveAccess access) {
    // The connection is opened without SQLITE_OPEN_CREATE, so ReadWrite creates the folders (0700)
    // and file (0600) itself beforehand; ReadOnly refuses a missing file with its own message.
    if (access == HiveAccess::ReadWrite) {
        CreateFolders(file.parent_path());
        CreateEmptyFile(file);
    } else if (!Exists(file)) {
        throw HiveError("the hive " + Quoted(file) + " does not exist");
    }
    sqlite3* db = nullptr;
    // NOMUTEX puts the connection in multi-thread mode: SQLite does not serialise calls on it, so
    // one Hive must not be used from two threads at once.
    int flags = (access == HiveAccess::ReadWrite ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY) | SQLITE_OPEN_NOMUTEX;
    int code = sqlite3_open_v2(file.c_str(), &db, flags, nullptr);
    if (code != SQLITE_OK) {
        // On failure SQLite may still return a handle carrying the detailed message; it is read
        // and the handle closed, and sqlite3_errstr covers the case without one.
        std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
        sqlite3_close_v2(db);
        throw HiveError("cannot open the hive " + Quoted(file) + ": " + message);
    }
    // The constructor is private, out of make_shared's reach. If Initialise throws, the shared_ptr
    // destroys the Hive, closing the connection.
    std::shared_ptr<Hive> hive(new Hive(file, db));
    hive->Initialise(access);
    return hive;
}

void Hive::Initialise(HiveAccess access) {
    // Extended codes give more detail; Fail masks them back to primary codes for its checks.
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_busy_timeout(m_db, kBusyTimeoutMs);

    // Yields 0 when the statement returns no row.
    auto readInteger = [this](const char* sql) {
        Statement statement(*this, sql);
        return statement.Step("cannot read the file") ? statement.Integer(0) : 0;
    };
    auto checkOurs = [&](int64_t applicationId) {
        if (applicationId != kApplicationId)
            throw HiveError(Quoted(m_file) + " is not a quillmet hive (it is another program's database)");
        if (readInteger("PRAGMA user_version") > kSchemaVersion)
            throw HiveError("the hive " + Quoted(m_file) + " was written by a newer quillmet");
    };

    // A non-zero id must be ours; a zero id with any schema objects is another program's database,
    // refused by checkOurs(0); an empty file is refused read-only and otherwise gets the schema.
    // Example: a fresh file from CreateEmptyFile has id 0 and no rows in sqlite_master, so it
    // takes the last branch.
    int64_t applicationId = readInteger("PRAGMA application_id");
    if (applicationId != 0) {
        checkOurs(applicationId);
    } else if (readInteger("SELECT count(*) FROM sqlite_master") != 0) {
        checkOurs(applicationId);
    } else if (access == HiveAccess::ReadOnly) {
        throw HiveError("the hive " + Quoted(m_file) + " is empty");
    } else {
        // A new file: WAL from the start, so that setting it up costs no more than later writes.
        SetWriteMode();
        // Another process may be setting up the same new file: decide again inside the transaction.
        Transaction transaction(*this);
        // Under BEGIN IMMEDIATE only one process at a time gets here, so the schema is created
        // once; a process that lost the race finds the tables and checks the id instead.
        if (readInteger("SELECT count(*) FROM sqlite_master") == 0)
            Execute(kSchema);
        else
            checkOurs(readInteger("PRAGMA application_id"));
        transaction.Commit();
    }
    // Existing files get the same settings on each read-write open; synchronous is a
    // per-connection setting, so it must be set on every connection.
    if (access == HiveAccess::ReadWrite) SetWriteMode();
    Execute("PRAGMA foreign_keys = ON");
}

void Hive::SetWriteMode() {
    // WAL lets readers and one writer work at once; with NORMAL syncing it survives any crash of a
    // program, and only a power cut may lose the last write.
    Execute("PRAGMA journal_mode = WAL");
    Execute("PRAGMA synchronous = NORMAL");
}

void Hive::Fail(std::string_view what, int code) const {
    std::string reason = sqlite3_errmsg(m_db);
    // The low byte of an extended code is its primary code, so every variant of a not-a-database
    // or corrupt error maps to the two messages below; anything else is reported with the caller's
    // description.
    int primary = code & 0xff;
    if (primary == SQLITE_NOTADB) throw HiveError(Quoted(m_file) + " is not a quillmet hive (" + reason + ")");
    if (primary == SQLITE_CORRUPT) throw HiveError("the hive " + Quoted(m_file) + " is damaged (" + reason + ")");
    throw HiveError("hive " + Quoted(m_file) + ": " + std::string(what) + ": " + reason);
}

// Looks up by pointer, not by text: the same literal reached again finds its statement, while
// equal text at another address is prepared anew. The search is linear over the statements used so
// far.
sqlite3_stmt* Hive::Prepare(const char* sql) {
    // Keyed by the literal's address: every statement text is a constant of this file.
    for (auto& [text, stmt] : m_statements)
        if (text == sql) return stmt;
    sqlite3_stmt* stmt = nullptr;
    int code = sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    if (code != SQLITE_OK) Fail("cannot read the file", code);
    m_statements.emplace_back(sql, stmt);
    return stmt;
}

// sqlite3_exec runs each statement of a multi-statement text such as kSchema in turn and stops at
// the first error.
void Hive::Execute(const char* sql) {
    int code = sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) Fail("cannot update the file", code);
}

std::filesystem::path Hive::DefaultPath() {
    if (const char* hive = std::getenv("QUILLMET_HIVE"); hive && *hive) return hive;
    std::filesystem::path data;
    // XDG_DATA_HOME counts only when it is an absolute path.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
        data = xdg;
    } else {
        // An unset or empty HOME falls back to the password entry, then to "/". Example:
        // HOME=/home/u without XDG_DATA_HOME gives /home/u/.local/share/quillmet/hive.db.
        const char* home = std::getenv("HOME");
        if (!home || !*home) {
            const passwd* entry = ::getpwuid(::getuid());
            home = entry ? entry->pw_dir : "/";
        }
        data = std::filesystem::path(home) / ".local" / "share";
    }
    return data / "quillmet" / "hive.db";
}

std::shared_ptr<Hive> Hive::Default() {
    if (auto& chosen = OverrideDefault()) return chosen;
    auto& cached = CachedDefault();
    std::filesystem::path path = DefaultPath();
    // The path is read on every call, so changing the environment switches connections. Resetting
    // first drops this reference to the old connection before the new one opens; if Open throws,
    // the cache stays empty and the next call tries again.
    if (!cached || cached->File() != path) {
        cached.reset();
        cached = Open(path);
    }
    return cached;
}

// Nested scopes restore their predecessors in reverse order.
Hive::ScopedDefault::ScopedDefault(std::shared_ptr<Hive> hive) : m_previous(std::move(OverrideDefault())) {
    OverrideDefault() = std::move(hive);
}

Hive::ScopedDefault::~ScopedDefault() { OverrideDefault() = std::move(m_previous); }

// The NOCASE column decides the match, so software finds Software.
std::optional<Hive::KeyId> Hive::FindSubKey(KeyId parent, std::string_view name) {
    Statement statement(*this, "SELECT id FROM keys WHERE parent = ?1 AND name = ?2");
    statement.Bind(1, parent).BindText(2, name);
    if (!statement.Step("cannot read key '" + std::string(name) + "'")) return std::nullopt;
    return statement.Integer(0);
}

bool Hive::KeyExists(KeyId key) {
    Statement statement(*this, "SELECT 1 FROM keys WHERE id = ?1");
    statement.Bind(1, key);
    return statement.Step("cannot read a key");
}

// An empty path names the parent itself, returned only if that key still exists; otherwise each
// name is looked up below the previous one, and an empty name or any missing level gives nullopt.
std::optional<Hive::KeyId> Hive::OpenKey(KeyId parent, std::string_view path) {
    std::vector<std::string_view> names = SplitPath(path);
    if (names.empty()) return KeyExists(parent) ? std::optional<KeyId>(parent) : std::nullopt;
    std::optional<KeyId> key = parent;
    for (std::string_view name : names) {
        if (name.empty()) return std::nullopt;
        key = FindSubKey(*key, name);
        if (!key) return std::nullopt;
    }
    return key;
}

Hive::KeyId Hive::CreateSubKey(KeyId parent, std::string_view name) {
    std::string shown(name);
    if (name.empty()) throw HiveError("hive " + Quoted(m_file) + ": a key name cannot be empty");
    if (name.size() > kMaxKeyNameLength)
        throw HiveError("hive " + Quoted(m_file) + ": key name '" + shown.substr(0, 40) + "…' is longer than " +
                        std::to_string(kMaxKeyNameLength) + " characters");
    // A backslash would split the name when the path is read back through SplitPath.
    if (name.find('\\') != std::string_view::npos || name.find('\0') != std::string_view::npos)
        throw HiveError("hive " + Quoted(m_file) + ": key name '" + shown + "' holds a backslash or a NUL");
    // An existing key, whatever case was asked for, is returned with its stored spelling.
    if (auto existing = FindSubKey(parent, name)) return *existing;
    {
        // DO NOTHING covers another process inserting the same name between lookup and insert; the
        // id is then read by a second lookup instead of from the insert.
        Statement statement(*this,
                            "INSERT INTO keys(parent, name) VALUES(?1, ?2) ON CONFLICT(parent, name) DO NOTHING");
        statement.Bind(1, parent).BindText(2, name);
        statement.Step("cannot create key '" + shown + "'");
    }
    if (auto created = FindSubKey(parent, name)) return *created;
    throw HiveError("hive " + Quoted(m_file) + ": cannot create key '" + shown + "': its parent is gone");
}

// The transaction makes the path all-or-nothing: if a deeper level fails, levels created above it
// roll back; inside an outer Transaction it joins that one. Example: A\B under kRoot opens or
// creates A, then B below it, returning B's id.
Hive::KeyId Hive::CreateKey(KeyId parent, std::string_view path) {
    std::vector<std::string_view> names = SplitPath(path);
    Transaction transaction(*this);
    KeyId key = parent;
    if (names.empty() && !KeyExists(parent)) throw HiveError("hive " + Quoted(m_file) + ": the key is gone");
    for (std::string_view name : names) key = CreateSubKey(key, name);
    transaction.Commit();
    return key;
}

std::vector<std::string> Hive::SubKeys(KeyId key) {
    // Upper-case order, as the registry enumerates ("A_B" after "AB").
    Statement statement(*this, "SELECT name FROM keys WHERE parent = ?1 ORDER BY upper(name), name");
    statement.Bind(1, key);
    std::vector<std::string> names;
    while (statement.Step("cannot list sub-keys")) names.push_back(statement.Text(0));
    return names;
}

// Deleting the key's own row suffices; the cascading foreign keys remove its sub-keys and their
// values.
bool Hive::DeleteKey(KeyId parent, std::string_view path) {
    std::optional<KeyId> key = OpenKey(parent, path);
    if (!key) return false;
    // An empty path resolves to the parent itself, so DeleteKey(kRoot, "") also lands here.
    if (*key == kRoot) throw HiveError("hive " + Quoted(m_file) + ": the machine root cannot be deleted");
    Statement statement(*this, "DELETE FROM keys WHERE id = ?1");
    statement.Bind(1, *key);
    statement.Step("cannot delete key '" + std::string(path) + "'");
    // sqlite3_changes counts rows this statement deleted directly, not cascaded ones, so it is
    // non-zero when the key row itself went.
    return sqlite3_changes(m_db) > 0;
}

// A present but empty value gives an empty string, not nullopt.
std::optional<std::string> Hive::GetValue(KeyId key, std::string_view name) {
    Statement statement(*this, "SELECT data FROM vals WHERE key = ?1 AND name = ?2");
    statement.Bind(1, key).BindText(2, name);
    if (!statement.Step("cannot read value '" + std::string(name) + "'")) return std::nullopt;
    return statement.Text(0);
}

void Hive::SetValue(KeyId key, std::string_view name, std::string_view data) {
    // On a conflict only data changes, so the row keeps its id and its name as first written.
    Statement statement(*this,
                        "INSERT INTO vals(key, name, data) VALUES(?1, ?2, ?3) "
                        "ON CONFLICT(key, name) DO UPDATE SET data = excluded.data");
    statement.Bind(1, key).BindText(2, name).BindBlob(3, data);
    statement.Step("cannot write value '" + std::string(name) + "'");
}

bool Hive::DeleteValue(KeyId key, std::string_view name) {
    Statement statement(*this, "DELETE FROM vals WHERE key = ?1 AND name = ?2");
    statement.Bind(1, key).BindText(2, name);
    statement.Step("cannot delete value '" + std::string(name) + "'");
    return sqlite3_changes(m_db) > 0;
}

std::vector<std::pair<std::string, std::string>> Hive::Values(KeyId key) {
    // AUTOINCREMENT ids only grow and are never reused, so ordering by id is creation order.
    Statement statement(*this, "SELECT name, data FROM vals WHERE key = ?1 ORDER BY id");
    statement.Bind(1, key);
    std::vector<std::pair<std::string, std::string>> values;
    while (statement.Step("cannot list values")) values.emplace_back(statement.Text(0), statement.Text(1));
    return values;
}

// Only the outermost Transaction owns the SQL transaction; an inner one owns nothing, so its
// Commit and destructor do nothing and the outer one decides for all.
Hive::Transaction::Transaction(Hive& hive) : m_hive(hive) {
    if (m_hive.m_inTransaction) return;
    // IMMEDIATE takes the write lock at once (waiting out the busy time-out), so a transaction never
    // fails half-way because another process started writing first.
    m_hive.Execute("BEGIN IMMEDIATE");
    // Set only once BEGIN succeeded; if BEGIN throws, construction fails and no destructor runs.
    m_hive.m_inTransaction = true;
    m_owner = true;
}

void Hive::Transaction::Commit() {
    // If COMMIT throws, m_done stays false and the destructor rolls back.
    if (m_owner && !m_done) m_hive.Execute("COMMIT");
    m_done = true;
}

Hive::Transaction::~Transaction() {
    if (!m_owner) return;
    // A ROLLBACK error is ignored because this may run during exception unwinding, where a
    // destructor must not throw.
    if (!m_done) sqlite3_exec(m_hive.m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    m_hive.m_inTransaction = false;
}

}  // namespace quillmet
