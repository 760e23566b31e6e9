/*
 * Keeps typed settings in one SQLite table, each value as text beside a number for its kind. A
 * getter returns the caller's default when the key is missing, was stored as another kind or does
 * not parse. Opening falls back in steps: the given file, a fresh file after moving the unusable
 * one aside, then a database in memory. Each read or write prepares its own statement and
 * finalizes it on return.
 */
#include "engine/Settings.h"

#include <sqlite3.h>

#include <cstdio>
#include <ctime>
#include <string>

#include "engine/Log.h"

namespace hall::engine {

namespace {

// Owns one prepared statement. A null `stmt` means there is no database or the SQL did not
// compile, so callers check it before binding; finalizing null does nothing.
struct Statement {
    sqlite3_stmt* stmt = nullptr;
    Statement(sqlite3* db, const char* sql) {
        if (db && sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) stmt = nullptr;
    }
    ~Statement() { sqlite3_finalize(stmt); }
    void Bind(int index, const std::string& text) {
        // SQLITE_TRANSIENT makes SQLite copy the text, so the string need not outlive the call.
        // Parameter indexes start at 1.
        sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
};

}  // namespace

Settings::Settings(const std::string& path) : m_path(path) {
    std::string error;
    if (OpenAt(path, error)) return;
    // Stays set even when a later attempt succeeds, so it tells why the first one failed.
    m_openError = error;
    if (path == ":memory:") return;
    // Keep the damaged file for inspection and start with an empty store.
    std::string aside = path + ".damaged-" + std::to_string(std::time(nullptr));
    if (std::rename(path.c_str(), aside.c_str()) == 0) {
        PlatformLog::Error("Settings file " + path + " is not usable (" + error + "); moved to " + aside +
                           " and started empty");
    } else {
        PlatformLog::Error("Settings file " + path + " is not usable (" + error +
                           ") and cannot be moved aside");
    }
    std::string retryError;
    if (!OpenAt(path, retryError)) {
        PlatformLog::Error("Settings kept in memory only: " + retryError);
        OpenAt(":memory:", retryError);
    }
}

Settings::~Settings() {
    if (m_db) sqlite3_close(m_db);
}

bool Settings::OpenAt(const std::string& path, std::string& error) {
    if (m_db) {
        sqlite3_close(m_db);
        m_db = nullptr;
    }
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        // The message belongs to the handle, so it is copied before the close. SQLite usually
        // hands out a handle even when opening fails, and it must be closed too.
        error = db ? sqlite3_errmsg(db) : "cannot open";
        sqlite3_close(db);
        return false;
    }
    // Waits up to 2000 ms for another connection's lock before reporting busy; set first so that
    // it covers the schema statements too.
    sqlite3_busy_timeout(db, 2000);
    const char* schema =
        "PRAGMA journal_mode=WAL;"
        "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
        "value TEXT NOT NULL);";
    char* message = nullptr;
    // SQLite reads the file lazily, so one that is no database usually passes the open and fails
    // here.
    rc = sqlite3_exec(db, schema, nullptr, nullptr, &message);
    if (rc == SQLITE_OK) {
        // A database of someone else's with a table of our name but another shape is not ours.
        rc = sqlite3_exec(db, "SELECT key, kind, value FROM settings LIMIT 1;", nullptr, nullptr, &message);
    }
    if (rc != SQLITE_OK) {
        error = message ? message : sqlite3_errstr(rc);
        sqlite3_free(message);
        sqlite3_close(db);
        return false;
    }
    // Stored only after every check has passed, so m_db is either null or a database with the
    // expected columns.
    m_db = db;
    return true;
}

std::optional<std::pair<Settings::Kind, std::string>> Settings::Read(const std::string& key) const {
    Statement s(m_db, "SELECT kind, value FROM settings WHERE key = ?1;");
    if (!s.stmt) return std::nullopt;
    s.Bind(1, key);
    if (sqlite3_step(s.stmt) != SQLITE_ROW) return std::nullopt;
    auto kind = static_cast<Kind>(sqlite3_column_int(s.stmt, 0));
    const unsigned char* text = sqlite3_column_text(s.stmt, 1);
    // Asked after the text, so it is the length of that text in bytes. The string is built before
    // `s` finalizes the statement, which ends the life of the pointer.
    int size = sqlite3_column_bytes(s.stmt, 1);
    return std::make_pair(kind,
                          std::string(reinterpret_cast<const char*>(text ? text : (const unsigned char*)""),
                                      static_cast<size_t>(size)));
}

void Settings::Write(const std::string& key, Kind kind, const std::string& value) {
    // A single statement inserts or replaces, and the kind changes with the value: after SetInt on
    // a key, GetString returns its default.
    Statement s(m_db,
                "INSERT INTO settings(key, kind, value) VALUES(?1, ?2, ?3) "
                "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value;");
    if (!s.stmt) return;
    s.Bind(1, key);
    // The enumerator's number is stored on disk, so renumbering Kind would change the meaning of
    // existing rows.
    sqlite3_bind_int(s.stmt, 2, static_cast<int>(kind));
    s.Bind(3, value);
    if (sqlite3_step(s.stmt) != SQLITE_DONE)
        PlatformLog::Error("Settings: cannot write " + key + ": " + sqlite3_errmsg(m_db));
}

std::string Settings::GetString(const std::string& key, const std::string& defaultValue) const {
    auto v = Read(key);
    return v && v->first == Kind::String ? v->second : defaultValue;
}

int Settings::GetInt(const std::string& key, int defaultValue) const {
    auto v = Read(key);
    if (!v || v->first != Kind::Int) return defaultValue;
    // stoi throws on text that is no number and on one outside the range of int.
    try {
        return std::stoi(v->second);
    } catch (...) {
        return defaultValue;
    }
}

float Settings::GetFloat(const std::string& key, float defaultValue) const {
    auto v = Read(key);
    if (!v || v->first != Kind::Float) return defaultValue;
    try {
        return std::stof(v->second);
    } catch (...) {
        return defaultValue;
    }
}

void Settings::SetString(const std::string& key, const std::string& value) {
    Write(key, Kind::String, value);
}
void Settings::SetInt(const std::string& key, int value) {
    Write(key, Kind::Int, std::to_string(value));
}
void Settings::SetFloat(const std::string& key, float value) {
    char buffer[64];
    // Nine significant digits bring every finite float back unchanged: 0.1f is stored as
    // 0.100000001.
    std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(value));
    Write(key, Kind::Float, buffer);
}

bool Settings::HasKey(const std::string& key) const {
    // True for any kind, so a getter of another kind can still return its default.
    return Read(key).has_value();
}

void Settings::DeleteKey(const std::string& key) {
    Statement s(m_db, "DELETE FROM settings WHERE key = ?1;");
    if (!s.stmt) return;
    s.Bind(1, key);
    sqlite3_step(s.stmt);
}

void Settings::DeleteAll() {
    if (m_db) sqlite3_exec(m_db, "DELETE FROM settings;", nullptr, nullptr, nullptr);
}

}  // namespace hall::engine
