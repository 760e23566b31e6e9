#pragma once

#include <optional>
#include <string>

struct sqlite3;

namespace hall::engine {

// Persistent key/value settings in an SQLite file. Every write is its own transaction, so
// a killed process keeps every completed write. A file that is not a usable settings
// database is moved aside (kept, never overwritten) and replaced by an empty store.
class Settings {
  public:
    // ":memory:" gives a store that lives only as long as the object.
    explicit Settings(const std::string& path = ":memory:");
    ~Settings();
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    const std::string& Path() const { return m_path; }
    // What went wrong when opening, or empty.
    const std::string& OpenError() const { return m_openError; }

    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    int GetInt(const std::string& key, int defaultValue = 0) const;
    float GetFloat(const std::string& key, float defaultValue = 0) const;
    void SetString(const std::string& key, const std::string& value);
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();
    // Writes are durable already; kept for callers that save explicitly.
    void Save() {}

  private:
    enum class Kind { String = 0, Int = 1, Float = 2 };
    bool OpenAt(const std::string& path, std::string& error);
    std::optional<std::pair<Kind, std::string>> Read(const std::string& key) const;
    void Write(const std::string& key, Kind kind, const std::string& value);

    std::string m_path;
    std::string m_openError;
    sqlite3* m_db = nullptr;
};

}  // namespace hall::engine
