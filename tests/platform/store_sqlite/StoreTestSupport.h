#pragma once
// Temporary save folders, raw file access and a plain SQLite connection for building files the game
// would never write itself.

#include "engine/SettingsStore.h"
#include "platform/store_sqlite/SqliteStoreBackend.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace gk::store_test {

namespace fs = std::filesystem;

// A fresh folder under the system temp folder, removed with everything in it.
class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "gorrak-store-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    std::string store() const { return file(kSettingsFileName); }

private:
    std::string path_;
};

// A store listener for tests that expect the store to have nothing to say.
inline void failOnNews(const StoreNews& news) {
    ADD_FAILURE() << "store news of kind " << news.kind << ": " << news.log << news.reason;
}

inline std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Whether the file holds exactly `bytes`; a binary diff would drown the test log, so only say so.
inline testing::AssertionResult holdsBytes(const std::string& path, const std::string& bytes) {
    std::string actual = readBytes(path);
    if (actual == bytes) return testing::AssertionSuccess();
    return testing::AssertionFailure() << path << " holds " << actual.size() << " bytes that differ from the "
                                       << bytes.size() << " expected";
}

inline void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline unsigned fileMode(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return 0;
    return st.st_mode & 07777;
}

// Names in `dir` that start with `prefix`, sorted.
inline std::vector<std::string> filesStartingWith(const std::string& dir, const std::string& prefix) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
        std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) == 0) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The files a damaged store was moved to, without their -wal and -shm companions.
inline std::vector<std::string> damagedFiles(const std::string& dir) {
    std::vector<std::string> names;
    for (auto& name : filesStartingWith(dir, "settings.db.damaged-")) {
        bool companion = name.ends_with("-wal") || name.ends_with("-shm");
        if (!companion) names.push_back(name);
    }
    return names;
}

// A plain connection, for what the backend must never do itself.
class RawDb {
public:
    // `keepJournal`: close without folding the WAL into the file, as a killed process would.
    explicit RawDb(const std::string& path, bool keepJournal = false) {
        if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) ADD_FAILURE() << sqlite3_errmsg(db_);
        if (keepJournal) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    }
    ~RawDb() { sqlite3_close(db_); }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    void exec(const std::string& sql) {
        char* message = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK)
            ADD_FAILURE() << sql << ": " << (message ? message : "?");
        sqlite3_free(message);
    }

    // First column of the first row as text, "" when there is none.
    std::string text(const std::string& sql) {
        sqlite3_stmt* stmt = nullptr;
        std::string out;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
            ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db_);
        if (stmt && sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_text(stmt, 0))
            out = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
        return out;
    }

private:
    sqlite3* db_ = nullptr;
};

} // namespace gk::store_test
