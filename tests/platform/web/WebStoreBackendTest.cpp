// The store in a browser: each commit is followed by a flush of the save folder to the page's
// storage, a refused storage is unsaved progress in the player's words, and a failed flush makes
// the store write the batch again (and flush again) later.

#include "platform/web/WebStoreBackend.h"

#include "engine/SettingsStore.h"

#include <gtest/gtest.h>

#include <vector>

namespace gk {
namespace {

// The page's storage as the test sets it: refused or not, the next flush failing or not.
struct FakePage {
    std::string refusal;     // "" when the browser keeps data
    std::string nextFailure; // what the flush started next will fail with, "" for success
    std::string pending;     // the failure of the flush under way, told at the next take
    int flushes = 0;
};

class FakeStorage final : public PageStorage {
public:
    explicit FakeStorage(FakePage& page) : page_(page) {}
    std::string unavailable() const override { return page_.refusal; }
    void flush() override {
        ++page_.flushes;
        page_.pending = page_.nextFailure;
        page_.nextFailure.clear();
    }
    std::string takeFailure() override { return std::exchange(page_.pending, {}); }

private:
    FakePage& page_;
};

struct WebStore : ::testing::Test {
    FakePage page;
    MemoryStoreBackend* memory = nullptr;
    std::vector<StoreNews> news;
    double now = 0.0;

    std::unique_ptr<SettingsStore> open() {
        auto inner = std::make_unique<MemoryStoreBackend>();
        memory = inner.get();
        auto backend = std::make_unique<WebStoreBackend>(std::move(inner), std::make_unique<FakeStorage>(page));
        return std::make_unique<SettingsStore>(
            std::move(backend), [this](const StoreNews& n) { news.push_back(n); }, [this] { return now; });
    }
    int told(StoreNews::Kind kind) const {
        int n = 0;
        for (const auto& item : news) n += item.kind == kind;
        return n;
    }
};

TEST_F(WebStore, EachCommitIsFlushedOnce) {
    auto store = open();
    store->setText("redKey", "true");
    store->setInt("wheels_count", 2);
    store->flush();
    EXPECT_EQ(page.flushes, 1);
    store->flush(); // nothing changed: no commit, no flush
    EXPECT_EQ(page.flushes, 1);
    store->eraseAll();
    EXPECT_EQ(page.flushes, 2);
    EXPECT_EQ(memory->erases, 1);
    EXPECT_TRUE(news.empty());
}

TEST_F(WebStore, RefusedStorageSaysWhyAndPlaysOnInMemory) {
    page.refusal = "the browser does not let this page keep data (a private window?)";
    auto store = open();
    ASSERT_EQ(told(StoreNews::Unsaved), 1);
    EXPECT_EQ(news.back().reason, page.refusal);
    store->setText("lighter", "true");
    store->flush(true);
    EXPECT_EQ(store->getText("lighter"), "true"); // the run keeps it
    EXPECT_EQ(memory->writes, 0);
    EXPECT_EQ(page.flushes, 0);
    EXPECT_EQ(told(StoreNews::Unsaved), 1); // said once, not at every try
}

TEST_F(WebStore, AFailedFlushWritesTheBatchAgainLater) {
    auto store = open();
    page.nextFailure = "the browser's storage for this page is full";
    store->setText("dinamite", "true");
    store->flush(); // commits; its flush will fail
    EXPECT_EQ(page.flushes, 1);
    store->setInt("hammer", 1);
    store->flush(); // the failure is this commit's: kept for a later try
    ASSERT_EQ(told(StoreNews::Unsaved), 1);
    EXPECT_EQ(news.back().reason, "the browser's storage for this page is full");
    EXPECT_EQ(page.flushes, 2);
    store->flush(); // too soon to try again
    EXPECT_EQ(page.flushes, 2);
    now += SettingsStore::kRetrySeconds;
    store->flush();
    EXPECT_EQ(page.flushes, 3);
    EXPECT_EQ(told(StoreNews::SavingAgain), 1);
    EXPECT_EQ(memory->saved.at("hammer").integer, 1);
    EXPECT_EQ(memory->saved.at("dinamite").text, "true");
}

} // namespace
} // namespace gk
