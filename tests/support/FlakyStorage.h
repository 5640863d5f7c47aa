#pragma once
// Store storage for tests that can be taken away and given back, as a disk fills up and is freed.

#include "engine/StoreBackend.h"

#include <string>
#include <vector>

namespace gk::test {

class FlakyStorage : public StoreBackend {
public:
    StoreMap saved;                  // what storage holds
    std::string down;                // while not empty, every call fails for this reason
    bool readableWhileDown = false;  // loadAll still returns `saved` while down (a read-only file)
    std::vector<StoreBatch> batches; // every batch written
    int erases = 0;
    int reopens = 0;

    StoreMap loadAll(StoreReport& report) override {
        if (down.empty()) return saved;
        refuse(report);
        return readableWhileDown ? saved : StoreMap{};
    }
    bool reopen(StoreMap& stored, StoreReport& report) override {
        ++reopens;
        if (!down.empty()) return refuse(report);
        stored = saved;
        return true;
    }
    bool write(const StoreBatch& batch, StoreReport& report) override {
        if (!down.empty()) return refuse(report);
        for (const auto& [key, value] : batch) saved[key] = value;
        batches.push_back(batch);
        return true;
    }
    bool eraseAll(StoreReport& report) override {
        if (!down.empty()) return refuse(report);
        saved.clear();
        ++erases;
        return true;
    }

private:
    bool refuse(StoreReport& report) const {
        report.log = "storage refused: " + down;
        report.unsaved = down;
        return false;
    }
};

} // namespace gk::test
