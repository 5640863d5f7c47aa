#pragma once
// The settings store in a browser: the SQLite file lives in the page's memory file system, and
// the page's storage (IndexedDB) keeps a copy of the save folder. Every batch the inner backend
// commits is followed by a flush of the folder to that storage, so a tab closed right after a
// take keeps it. Storage the browser refuses (private windows, blocked sites, a full quota)
// is reported as unsaved progress, in the player's words, and the game plays on in memory.

#include "engine/StoreBackend.h"

#include <memory>
#include <string>

namespace gk {

// The page's lasting storage of the save folder.
class PageStorage {
public:
    virtual ~PageStorage() = default;
    // Why the save folder cannot be kept ("" when it can), in a player's words.
    virtual std::string unavailable() const = 0;
    // Starts writing what changed in the save folder to lasting storage; it completes later.
    virtual void flush() = 0;
    // Why the last flush that ended failed, once ("" when none failed since the last call).
    virtual std::string takeFailure() = 0;
};

class WebStoreBackend final : public StoreBackend {
public:
    WebStoreBackend(std::unique_ptr<StoreBackend> inner, std::unique_ptr<PageStorage> storage);

    StoreMap loadAll(StoreReport& report) override;
    bool reopen(StoreMap& stored, StoreReport& report) override;
    bool write(const StoreBatch& changed, StoreReport& report) override;
    bool eraseAll(StoreReport& report) override;
    bool verify(StoreReport& report) override { return inner_->verify(report); }

private:
    bool refused(StoreReport& report) const;
    bool committed(StoreReport& report);

    std::unique_ptr<StoreBackend> inner_;
    std::unique_ptr<PageStorage> storage_;
};

} // namespace gk
