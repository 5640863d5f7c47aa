// Fuzz target: any bytes as the save file. Opening it must either read it, or move it aside and
// start empty; either way the store must then take a write, keep it through a reopen, and erase.

#include "engine/SettingsStore.h"
#include "platform/store_sqlite/SqliteStoreBackend.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Folder {
    fs::path dir;
    Folder() {
        std::string pattern = (fs::temp_directory_path() / "gorrak-fuzz-store-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        dir = pattern;
    }
    ~Folder() {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
    void clear() {
        for (const auto& entry : fs::directory_iterator(dir)) fs::remove(entry.path());
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Folder folder;
    folder.clear();
    {
        std::ofstream out(folder.dir / gk::kSettingsFileName, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    bool unsaved = false;
    {
        gk::SettingsStore store(gk::openSqliteStore(folder.dir.string()), [&](const gk::StoreNews& news) {
            if (news.kind == gk::StoreNews::Unsaved) unsaved = true;
        });
        store.setText("fuzz.key", "kept");
        store.flush(true);
    }
    // Damage is set aside, never left in the way: the fresh store must have kept the write.
    if (!unsaved) {
        gk::SqliteStoreBackend again((folder.dir / gk::kSettingsFileName).string());
        gk::StoreReport report;
        gk::StoreMap values = again.loadAll(report);
        if (values["fuzz.key"].text != "kept") std::abort();
        if (!again.eraseAll(report)) std::abort();
    }
    return 0;
}
