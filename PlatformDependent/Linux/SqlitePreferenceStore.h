// SqlitePreferenceStore: the user-preference store on Linux, one SQLite file with one table of
// (key, value) text pairs. Every statement binds its keys and values as parameters. Writes commit
// one by one in WAL mode with full synchronisation, so each is durable when it returns.
// Another connection (a second process of the game) may hold the file's lock: each statement
// waits for it up to a busy timeout, then fails as "database is locked".
// Main thread only (the connection is opened without SQLite's own locking).
#pragma once

#include "Runtime/Misc/PreferenceStore.h"

#include <string>

struct sqlite3;
struct sqlite3_stmt;

class SqlitePreferenceStore : public PreferenceStore
{
public:
    static const int kDefaultBusyTimeoutMilliseconds = 2000;

    // Null, with the cause in `error`, when the file cannot be opened or set up.
    static std::unique_ptr<SqlitePreferenceStore> Open(const std::string& path, std::string& error);
    ~SqlitePreferenceStore() override;

    ReadResult Read(const std::string& key, std::string& value) override;
    bool Write(const std::string& key, const std::string& value) override;
    bool Erase(const std::string& key) override;
    bool EraseAll() override;
    const std::string& GetLastError() const override { return m_LastError; }

    // How long a statement waits for another connection's lock, for stores opened afterwards.
    // Tests shorten it; the default is kDefaultBusyTimeoutMilliseconds.
    static void SetBusyTimeout(int milliseconds);

private:
    explicit SqlitePreferenceStore(const std::string& path);
    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    bool SetUp();
    // Runs a prepared statement to its end and resets it; false after noting the failure.
    bool RunToEnd(sqlite3_stmt* statement, const char* what);
    void NoteFailure(const char* what);

    std::string m_Path;
    std::string m_LastError;
    sqlite3* m_Database;
    sqlite3_stmt* m_Select;
    sqlite3_stmt* m_Upsert;
    sqlite3_stmt* m_Delete;
    sqlite3_stmt* m_DeleteAll;
};
