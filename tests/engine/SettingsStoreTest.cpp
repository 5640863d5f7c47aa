#include "engine/SettingsStore.h"

#include <gtest/gtest.h>

namespace {

struct Store : ::testing::Test {
    Store() {
        auto b = std::make_unique<gk::MemoryStoreBackend>();
        backend = b.get();
        store = std::make_unique<gk::SettingsStore>(std::move(b), [this](const std::string& e) { errors.push_back(e); });
    }
    gk::MemoryStoreBackend* backend;
    std::unique_ptr<gk::SettingsStore> store;
    std::vector<std::string> errors;
};

// Fails every write, as a full disk would.
class FullDisk : public gk::MemoryStoreBackend {
public:
    bool write(const std::vector<std::pair<std::string, gk::StoredValue>>&, std::string& error) override {
        error = "disk full";
        return false;
    }
};

} // namespace

TEST_F(Store, AbsentKeysAndOtherKindsReadEmpty) {
    store->setInt("played", 1);
    EXPECT_EQ(store->getText("played"), "");
    EXPECT_EQ(store->getInt("played"), 1);
    EXPECT_EQ(store->getInt("never"), 0);
    EXPECT_EQ(store->getText("never"), "");
}

TEST_F(Store, UnchangedWritesReachNoStorage) {
    store->setText("redKey", "true");
    store->flush();
    EXPECT_EQ(backend->writes, 1);
    for (int i = 0; i < 100; ++i) store->setText("redKey", "true");
    store->flush();
    EXPECT_EQ(backend->writes, 1);
    store->setText("redKey", "true ");
    store->setInt("wheels_count", 3);
    store->flush();
    EXPECT_EQ(backend->writes, 2) << "two changed keys, one batch";
    EXPECT_EQ(backend->saved.at("wheels_count").integer, 3);
}

TEST_F(Store, EraseAllClearsMemoryAndStorageAtOnce) {
    store->setText("Music", "yes");
    store->flush();
    store->setText("unsaved", "x");
    store->eraseAll();
    EXPECT_FALSE(store->has("Music"));
    EXPECT_TRUE(backend->saved.empty());
    store->flush();
    EXPECT_TRUE(backend->saved.empty()) << "an erased change is not written afterwards";
}

TEST(StoreFailure, RepeatedWriteFailureIsReportedOnceAndRetried) {
    auto disk = std::make_unique<FullDisk>();
    std::vector<std::string> errors;
    gk::SettingsStore store(std::move(disk), [&](const std::string& e) { errors.push_back(e); });
    store.setText("lighter", "true");
    for (int i = 0; i < 5; ++i) store.flush();
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_TRUE(store.dirty()) << "the change waits for a later flush";
}
