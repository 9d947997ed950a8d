// SqlitePreferenceStore and the platform functions of the preference-store interface. Main thread.
#include "PlatformDependent/Linux/SqlitePreferenceStore.h"

#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/PathNameUtility.h"

#include <sqlite3.h>

#include <climits>
#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace
{
// Another process of the same game may hold the write lock for a moment.
int s_BusyTimeoutMilliseconds = SqlitePreferenceStore::kDefaultBusyTimeoutMilliseconds;
const char* const kStoreFileName = "PlayerPrefs.sqlite";

// WAL with FULL synchronisation syncs the log at every commit: a commit that returned survives a
// killed process and a power cut, and readers never wait for the writer.
const char* const kSetUpStatements = "PRAGMA journal_mode = WAL;"
                                     "PRAGMA synchronous = FULL;"
                                     "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, "
                                     "value TEXT NOT NULL);";

// Makes the folder and any missing parents.
bool CreateFolders(const std::string& folder)
{
    if (folder.empty() || IsDirectoryPresent(folder))
        return true;
    // Missing parents are made outermost first: with only /a present, /a/b/c recurses to /a/b,
    // makes it, then makes /a/b/c. The comparison with the folder itself ends the recursion at a
    // path that is its own parent.
    const std::string parent = ParentPath(folder);
    if (!parent.empty() && parent != folder && !CreateFolders(parent))
        return false;
    return CreateDirectory(folder);
}

std::string GetExecutableName()
{
    char buffer[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    // readlink adds no terminating zero, so the name is built from the returned length; an
    // unreadable link gives an empty name.
    if (length <= 0)
        return std::string();
    return LastPathComponent(std::string(buffer, static_cast<size_t>(length)));
}

// $XDG_DATA_HOME when it is an absolute path, else ~/.local/share; empty without a home folder.
std::string GetUserDataFolder()
{
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // Testing the first character also rejects a variable that is set but empty.
    if (dataHome && dataHome[0] == '/')
        return dataHome;
    const char* home = std::getenv("HOME");
    std::string homeFolder = home && home[0] == '/' ? home : "";
    if (homeFolder.empty())
    {
        // The password database is asked only when HOME is unset or relative. The entry belongs to
        // the C library, so its folder is copied into the string.
        if (const passwd* entry = getpwuid(getuid()))
        {
            if (entry->pw_dir && entry->pw_dir[0] == '/')
                homeFolder = entry->pw_dir;
        }
    }
    if (homeFolder.empty())
        return std::string();
    return JoinPath(homeFolder, ".local/share");
}
} // namespace

std::unique_ptr<PreferenceStore> OpenPlatformPreferenceStore(const std::string& path, std::string& error)
{
    return SqlitePreferenceStore::Open(path, error);
}

// An empty result means there is no place for the store. Otherwise, with HOME=/home/u, no
// XDG_DATA_HOME and an executable named game, it is
// /home/u/.local/share/orvik/game/PlayerPrefs.sqlite.
std::string GetPlatformPreferenceStorePath()
{
    const std::string dataFolder = GetUserDataFolder();
    if (dataFolder.empty())
    {
        ErrorString("PlayerPrefs: no user data folder (neither XDG_DATA_HOME nor a home folder is set)");
        return std::string();
    }
    // One folder per game: the store sits beside nothing else of another application.
    std::string application = GetExecutableName();
    if (application.empty())
        application = "player";
    return JoinPath(JoinPath(JoinPath(dataFolder, "orvik"), application), kStoreFileName);
}

std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::Open(const std::string& path, std::string& error)
{
    // SQLite creates a missing file but not its folder, so the folder has to exist before SetUp.
    if (!CreateFolders(ParentPath(path)))
    {
        error = "PlayerPrefs: cannot create the folder of the preferences store '" + path + "'";
        return nullptr;
    }
    std::unique_ptr<SqlitePreferenceStore> store(new SqlitePreferenceStore(path));
    if (!store->SetUp())
    {
        // The message is copied out first, because returning destroys the half-built store along
        // with its m_LastError.
        error = store->m_LastError;
        return nullptr;
    }
    return store;
}

void SqlitePreferenceStore::SetBusyTimeout(int milliseconds)
{
    s_BusyTimeoutMilliseconds = milliseconds;
}

// The null handles let the destructor run after a SetUp that stopped at any step: SQLite ignores a
// null statement or connection.
SqlitePreferenceStore::SqlitePreferenceStore(const std::string& path)
    : m_Path(path), m_Database(nullptr), m_Select(nullptr), m_Upsert(nullptr), m_Delete(nullptr), m_DeleteAll(nullptr)
{
}

SqlitePreferenceStore::~SqlitePreferenceStore()
{
    // Statements go before the connection: sqlite3_close refuses, and leaves the connection open,
    // while one is still unfinalized.
    sqlite3_finalize(m_Select);
    sqlite3_finalize(m_Upsert);
    sqlite3_finalize(m_Delete);
    sqlite3_finalize(m_DeleteAll);
    sqlite3_close(m_Database);
}

bool SqlitePreferenceStore::SetUp()
{
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    // A failed open usually still yields a handle, which carries the error text for NoteFailure
    // and is closed by the destructor.
    if (sqlite3_open_v2(m_Path.c_str(), &m_Database, flags, nullptr) != SQLITE_OK)
    {
        NoteFailure("cannot open");
        return false;
    }
    // Set before the first SQL runs, since the set-up statements can themselves meet another
    // connection's lock.
    sqlite3_busy_timeout(m_Database, s_BusyTimeoutMilliseconds);
    // A file that is not a store fails here, before anything is written to it.
    if (sqlite3_exec(m_Database, kSetUpStatements, nullptr, nullptr, nullptr) != SQLITE_OK)
    {
        NoteFailure("cannot open");
        return false;
    }
    struct
    {
        // Points at the member to fill, so each prepared statement lands where the destructor
        // finalizes it.
        sqlite3_stmt** m_Statement;
        const char* m_Sql;
    } const statements[] = {
        {&m_Select, "SELECT value FROM prefs WHERE key = ?1"},
        {&m_Upsert, "INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = ?2"},
        {&m_Delete, "DELETE FROM prefs WHERE key = ?1"},
        {&m_DeleteAll, "DELETE FROM prefs"},
    };
    for (const auto& entry : statements)
    {
        // Preparing resolves table names, so this must follow the creation of prefs. The
        // persistent flag tells SQLite that the statements will be kept and reused for long.
        if (sqlite3_prepare_v3(m_Database, entry.m_Sql, -1, SQLITE_PREPARE_PERSISTENT, entry.m_Statement, nullptr) !=
            SQLITE_OK)
        {
            NoteFailure("cannot open");
            return false;
        }
    }
    return true;
}

void SqlitePreferenceStore::NoteFailure(const char* what)
{
    // SQLite keeps only the latest error of a connection, so call this right after the failing
    // call. Without a handle there is no error to ask for; SQLite leaves it null only when it
    // cannot allocate one.
    const char* reason = m_Database ? sqlite3_errmsg(m_Database) : "out of memory";
    m_LastError = std::string("PlayerPrefs: ") + what + " the preferences store '" + m_Path + "': " + reason;
}

bool SqlitePreferenceStore::RunToEnd(sqlite3_stmt* statement, const char* what)
{
    // One step is enough, as none of the statements run here returns rows. Deleting a key that is
    // not there also ends in SQLITE_DONE, so Erase then succeeds.
    const int result = sqlite3_step(statement);
    if (result != SQLITE_DONE)
        NoteFailure(what);
    // A statement must be reset before it can be bound again. Clearing the bindings then drops the
    // pointers to the caller's strings, which SQLITE_STATIC left uncopied.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return result == SQLITE_DONE;
}

// `value` changes only when the key is found; a missing key and a failed read leave it as it was.
PreferenceStore::ReadResult SqlitePreferenceStore::Read(const std::string& key, std::string& value)
{
    // SQLITE_STATIC makes SQLite use the key's own bytes, which is sound because the binding is
    // cleared before this method returns.
    sqlite3_bind_text(m_Select, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    const int result = sqlite3_step(m_Select);
    ReadResult outcome = kReadMissing;
    if (result == SQLITE_ROW)
    {
        // The text is fetched before its byte count, so the count is that of the UTF-8 form. The
        // pointer dies with the reset below, hence the copy into `value`.
        const unsigned char* text = sqlite3_column_text(m_Select, 0);
        const int length = sqlite3_column_bytes(m_Select, 0);
        value.assign(text ? reinterpret_cast<const char*>(text) : "", text ? static_cast<size_t>(length) : 0);
        outcome = kReadFound;
    }
    else if (result != SQLITE_DONE)
    {
        NoteFailure("cannot read");
        outcome = kReadFailed;
    }
    // Reset on every outcome: a statement left on its row would keep its read transaction open.
    sqlite3_reset(m_Select);
    sqlite3_clear_bindings(m_Select);
    return outcome;
}

bool SqlitePreferenceStore::Write(const std::string& key, const std::string& value)
{
    sqlite3_bind_text(m_Upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_text(m_Upsert, 2, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
    // The write commits by itself when the statement finishes, as no transaction is opened around
    // it.
    return RunToEnd(m_Upsert, "cannot write");
}

bool SqlitePreferenceStore::Erase(const std::string& key)
{
    sqlite3_bind_text(m_Delete, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    return RunToEnd(m_Delete, "cannot write");
}

bool SqlitePreferenceStore::EraseAll()
{
    return RunToEnd(m_DeleteAll, "cannot write");
}
