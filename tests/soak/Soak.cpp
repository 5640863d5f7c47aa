// gorrak_soak: plays the game headless with random input for a long time, and checks a save left
// by a killed run.
//
//   gorrak_soak play --frames N --seed S --save DIR [--data DIR] [--report FILE]
//       Random sticks, looks, taps, button presses, keys, shakes, frame times and scene loads (at
//       once and in the background) over every scene of the build list; a run ends with a
//       background load under way. With --report, a journal of JSON lines: what the store
//       loaded, every batch before it goes to the file, and each batch done once the file has it.
//       Ends non-zero when the live heap keeps growing across visits of the same scene.
//   gorrak_soak frame --save DIR
//       Prints the last frame the save holds.
//   gorrak_soak check --save DIR --report FILE
//       The save must hold exactly what the journal's finished batches wrote, with or without the
//       one batch under way when the run was killed.

#include "app/Launch.h"
#include "engine/Engine.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "platform/store_sqlite/SqliteStoreBackend.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <malloc.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GORRAK_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define GORRAK_ASAN 1
#endif
#ifdef GORRAK_ASAN
// From the sanitizer runtime (GCC ships no header for it): the bytes the program holds now.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

using json = nlohmann::json;
using gk::vec2;
using gk::vec3;

constexpr const char* kFrameKey = "soak.frame"; // the frame that wrote last, set every frame
constexpr int kSamplesEvery = 250;              // frames between heap samples

size_t liveHeapBytes() {
#ifdef GORRAK_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

struct Options {
    std::string mode;
    std::string data;
    std::string save;
    std::string report;
    long long frames = 1000;
    unsigned seed = 1;
};

bool parse(int argc, char** argv, Options& o, std::string& error) {
    if (argc < 2) {
        error = "needs play or check";
        return false;
    }
    o.mode = argv[1];
    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i];
        if (i + 1 >= argc) {
            error = a + " needs a value";
            return false;
        }
        std::string v = argv[++i];
        if (a == "--data") o.data = v;
        else if (a == "--save") o.save = v;
        else if (a == "--report") o.report = v;
        else if (a == "--frames") o.frames = std::stoll(v);
        else if (a == "--seed") o.seed = static_cast<unsigned>(std::stoul(v));
        else {
            error = "unknown option " + a;
            return false;
        }
    }
    if (o.mode != "play" && o.mode != "check" && o.mode != "frame") {
        error = "needs play, check or frame";
        return false;
    }
    if (o.save.empty()) {
        error = "needs --save DIR";
        return false;
    }
    return true;
}

json valueJson(const gk::StoredValue& v) { return v.isInt ? json(v.integer) : json(v.text); }

// The fingers and keys a random player holds, changed a little every frame.
class RandomPlayer {
public:
    RandomPlayer(gk::Engine& engine, unsigned seed) : engine_(engine), random_(seed) {}

    void act() {
        gk::Input& in = engine_.input();
        if (chance(0.02)) toggleFinger(kStickFinger, vec2(40, 40), vec2(420, 360), stick_);
        if (chance(0.02)) toggleFinger(kLookFinger, vec2(660, 40), vec2(1240, 680), look_);
        if (stick_) in.touchMove(kStickFinger, around(stickAt_, 60.0f));
        if (look_) in.touchMove(kLookFinger, lookAt_ = around(lookAt_, 40.0f));
        if (tapUp_) {
            in.touchUp(kTapFinger);
            tapUp_ = false;
        }
        if (chance(0.03)) {
            in.touchDown(kTapFinger, point(vec2(0), vec2(1280, 720)));
            tapUp_ = true;
        }
        if (mouseUp_) {
            in.mouseUp();
            mouseUp_ = false;
        }
        if (chance(0.02)) pressAButton();
        if (chance(0.03)) toggleKey();
        if (chance(0.01))
            in.setAcceleration(chance(0.5) ? vec3(0, -1, 0) : vec3(uniform(-3, 3), uniform(-3, 3), uniform(-3, 3)));
        if (chance(1.0 / 700.0)) loadAScene();
        if (chance(1.0 / 900.0)) loadASceneInTheBackground();
        if (waiting_ && chance(0.01)) letTheWaitingLoadIn();
    }

    // A background load of a random scene; now and then one waits at 0.9, as behind a loading
    // screen, until it is let in a second or two later, or a later load replaces it, or a switch
    // of scene drops it. (A wait for the rest of the run would hold a parsed scene that the heap
    // watch takes for a leak.)
    void loadASceneInTheBackground() {
        const auto& scenes = engine_.buildList();
        if (scenes.empty()) return;
        auto load = engine_.loadSceneAsync(static_cast<int>(random_() % scenes.size()));
        background_ = load;
        waiting_.reset();
        if (!chance(0.2)) return;
        load->allowSceneActivation = false;
        waiting_ = load;
    }

    // True while a background load of ours may hold a parsed scene: the flow still has it and it
    // has not become the active scene. The heap is not sampled then.
    bool loadingInTheBackground() const {
        auto load = background_.lock();
        return load && !load->isDone();
    }

    // A frame time as a phone gives them: mostly near 1/60 s, sometimes a stall.
    float frameTime() {
        if (chance(0.01)) return static_cast<float>(uniform(0.2, 0.8));
        return static_cast<float>(uniform(1.0 / 240.0, 1.0 / 20.0));
    }

private:
    static constexpr int kStickFinger = 5, kLookFinger = 6, kTapFinger = 7;

    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(random_) < p; }
    double uniform(double a, double b) { return std::uniform_real_distribution<double>(a, b)(random_); }
    vec2 point(vec2 lo, vec2 hi) { return vec2(uniform(lo.x, hi.x), uniform(lo.y, hi.y)); }
    vec2 around(vec2 p, float r) { return glm::clamp(p + point(vec2(-r), vec2(r)), vec2(0), vec2(1280, 720)); }

    void letTheWaitingLoadIn() {
        waiting_->allowSceneActivation = true;
        waiting_.reset();
    }

    void toggleFinger(int id, vec2 lo, vec2 hi, bool& held) {
        gk::Input& in = engine_.input();
        if (held) in.touchUp(id);
        else in.touchDown(id, id == kStickFinger ? (stickAt_ = point(lo, hi)) : (lookAt_ = point(lo, hi)));
        held = !held;
    }

    void pressAButton() {
        gk::Scene* scene = engine_.activeScene();
        if (!scene) return;
        auto buttons = scene->findObjectsOfType<gk::Button>();
        if (buttons.empty()) return;
        auto* rect = buttons[random_() % buttons.size()]->object().getComponent<gk::RectTransform>();
        if (!rect) return;
        engine_.input().mouseDown(rect->screenRect().center());
        mouseUp_ = true;
    }

    void toggleKey() {
        static const char* kKeys[] = {"W",     "A",     "S", "D", "Up",     "Down", "Left",
                                      "Right", "Space", "E", "X", "Escape", "Tab"};
        const char* key = kKeys[random_() % std::size(kKeys)];
        bool down = !held_[key];
        held_[key] = down;
        engine_.input().key(key, down);
    }

    void loadAScene() {
        const auto& scenes = engine_.buildList();
        if (!scenes.empty()) engine_.loadScene(scenes[random_() % scenes.size()].name);
    }

    gk::Engine& engine_;
    std::mt19937 random_;
    bool stick_ = false, look_ = false, tapUp_ = false, mouseUp_ = false;
    vec2 stickAt_{0}, lookAt_{0};
    std::map<std::string, bool> held_;
    std::shared_ptr<gk::AsyncLoad> waiting_;  // a background load held at 0.9, let in later
    std::weak_ptr<gk::AsyncLoad> background_; // the last background load, while the flow has it
};

// The save folder's store, with every batch written down before it goes to the file and marked
// done once the file has it: after a kill, the file must hold every done batch and may hold the
// one that was under way, nothing else.
class JournaledStore final : public gk::StoreBackend {
public:
    JournaledStore(std::unique_ptr<gk::StoreBackend> inner, const std::string& journal) : inner_(std::move(inner)) {
        if (!journal.empty()) file_ = std::fopen(journal.c_str(), "a");
    }
    ~JournaledStore() override {
        if (file_) std::fclose(file_);
    }

    gk::StoreMap loadAll(gk::StoreReport& report) override {
        gk::StoreMap values = inner_->loadAll(report);
        // What this run starts from, so a journal can be checked on its own.
        json all = json::object();
        for (const auto& [key, value] : values) all[key] = valueJson(value);
        note({{"loaded", all}});
        return values;
    }
    bool reopen(gk::StoreMap& stored, gk::StoreReport& report) override { return inner_->reopen(stored, report); }
    bool write(const gk::StoreBatch& changed, gk::StoreReport& report) override {
        json set = json::object();
        for (const auto& [key, value] : changed) set[key] = valueJson(value);
        note({{"batch", ++batches_}, {"set", set}});
        bool ok = inner_->write(changed, report);
        if (ok) note({{"done", batches_}});
        return ok;
    }
    bool eraseAll(gk::StoreReport& report) override {
        note({{"batch", ++batches_}, {"erase", true}});
        bool ok = inner_->eraseAll(report);
        if (ok) note({{"done", batches_}});
        return ok;
    }

private:
    void note(const json& line) {
        if (!file_) return;
        std::string text = line.dump() + "\n";
        // Straight to the file: a kill must find every finished line there.
        std::fwrite(text.data(), 1, text.size(), file_);
        std::fflush(file_);
    }

    std::unique_ptr<gk::StoreBackend> inner_;
    std::FILE* file_ = nullptr;
    long long batches_ = 0;
};

// Live heap per scene, sampled as the game runs; a scene whose later visits hold clearly more
// than its earlier ones leaks.
class HeapWatch {
public:
    void sample(const std::string& scene) { samples_[scene].push_back(liveHeapBytes()); }

    // "" when nothing keeps growing, else which scene and by how much.
    std::string growth() const {
        std::string found;
        for (const auto& [scene, s] : samples_) {
            if (s.size() < 8) continue;
            size_t half = s.size() / 2;
            // The first samples of a run warm caches; compare the second quarter to the last.
            size_t early = median(s, half / 2, half), late = median(s, s.size() - half / 2, s.size());
            std::printf("heap in %s: %zu KiB early, %zu KiB late (%zu samples)\n", scene.c_str(), early / 1024,
                        late / 1024, s.size());
            if (late > early + early / 10 + (1u << 20))
                found += scene + " grew from " + std::to_string(early / 1024) + " KiB to " +
                         std::to_string(late / 1024) + " KiB; ";
        }
        return found;
    }

private:
    static size_t median(std::vector<size_t> s, size_t from, size_t to) {
        std::vector<size_t> part(s.begin() + static_cast<long>(from), s.begin() + static_cast<long>(to));
        if (part.empty()) return 0;
        std::nth_element(part.begin(), part.begin() + static_cast<long>(part.size() / 2), part.end());
        return part[part.size() / 2];
    }

    std::map<std::string, std::vector<size_t>> samples_;
};

int play(const Options& o) {
    std::string error;
    std::string data = o.data.empty() ? GORRAK_DATA : o.data;
    auto store = std::make_unique<JournaledStore>(gk::openSqliteStore(o.save), o.report);
    auto engine = gk::createEngine(data, o.save, true, nullptr, error, {}, std::move(store));
    if (!engine) {
        std::fprintf(stderr, "gorrak_soak: %s\n", error.c_str());
        return 2;
    }
    gk::Random::seed(o.seed);
    engine->input().setScreenSize(vec2(1280, 720));
    if (!engine->openScene(0, error)) {
        std::fprintf(stderr, "gorrak_soak: %s\n", error.c_str());
        return 2;
    }
    RandomPlayer player(*engine, o.seed);
    HeapWatch heap;
    long long first = engine->store().getInt(kFrameKey);
    std::mt19937 notes(o.seed * 7 + 1);
    for (long long n = 1; n <= o.frames; ++n) {
        long long frame = first + n;
        player.act();
        engine->store().setInt(kFrameKey, frame);
        if (frame % 7 == 0)
            engine->store().setText("soak.note." + std::to_string(notes() % 5), std::to_string(notes()));
        engine->frame(player.frameTime());
        if (n % kSamplesEvery == 0 && engine->activeScene() && !player.loadingInTheBackground())
            heap.sample(engine->activeScene()->name());
    }
    // The run ends with a scene still being read in the background: the engine and then the
    // program go away while its reader parses.
    player.loadASceneInTheBackground();
    int errors = engine->log().count(gk::LogLevel::Error);
    std::printf("played %lld frames, %d errors logged, last scene %s\n", o.frames, errors,
                engine->activeScene() ? engine->activeScene()->name().c_str() : "none");
    std::string grew = heap.growth();
    if (!grew.empty()) {
        std::fprintf(stderr, "gorrak_soak: the heap keeps growing: %s\n", grew.c_str());
        return 3;
    }
    return 0;
}

gk::StoredValue storedOf(const json& v) {
    return v.is_number() ? gk::StoredValue{true, {}, v.get<long long>()}
                         : gk::StoredValue{false, v.get<std::string>(), 0};
}

void applyBatch(const json& batch, gk::StoreMap& values) {
    if (batch.contains("erase")) values.clear();
    if (!batch.contains("set")) return;
    for (auto it = batch["set"].begin(); it != batch["set"].end(); ++it) values[it.key()] = storedOf(it.value());
}

std::string differences(const gk::StoreMap& want, const gk::StoreMap& have) {
    std::string out;
    for (const auto& [key, value] : want)
        if (!have.count(key) || !(have.at(key) == value))
            out += key + ": written " + valueJson(value).dump() + ", saved " +
                   (have.count(key) ? valueJson(have.at(key)).dump() : std::string("nothing")) + "; ";
    for (const auto& [key, value] : have)
        if (!want.count(key)) out += key + " saved but never written; ";
    return out;
}

// The save must hold every batch the journal marks done, and may hold the one under way.
int check(const Options& o) {
    std::ifstream in(o.report);
    gk::StoreMap want;
    json open; // the batch written down but not marked done
    long long done = 0;
    std::string text;
    while (std::getline(in, text)) {
        json line;
        try {
            line = json::parse(text);
        } catch (const std::exception&) { break; } // a line cut by the kill
        if (line.contains("loaded")) {
            want.clear();
            for (auto it = line["loaded"].begin(); it != line["loaded"].end(); ++it)
                want[it.key()] = storedOf(it.value());
        } else if (line.contains("batch")) {
            open = line;
        } else if (line.contains("done") && !open.is_null() && open["batch"] == line["done"]) {
            applyBatch(open, want);
            open = json();
            ++done;
        }
    }
    gk::SqliteStoreBackend backend(o.save + "/" + gk::kSettingsFileName);
    gk::StoreReport report;
    gk::StoreMap have = backend.loadAll(report);
    if (!report.log.empty() || !report.unsaved.empty() || report.setAside) {
        std::fprintf(stderr, "gorrak_soak: the save reported: %s\n", report.log.c_str());
        return 1;
    }
    long long frame = have.count(kFrameKey) ? have[kFrameKey].integer : 0;
    if (have == want) {
        std::printf("save holds frame %lld: every one of %lld finished batches\n", frame, done);
        return 0;
    }
    gk::StoreMap withOpen = want;
    if (!open.is_null()) applyBatch(open, withOpen);
    if (!open.is_null() && have == withOpen) {
        std::printf("save holds frame %lld: every one of %lld finished batches and the one under way\n", frame, done);
        return 0;
    }
    std::fprintf(stderr, "gorrak_soak: the save is not what %lld finished batches wrote: %s\n", done,
                 differences(want, have).c_str());
    return 1;
}

// Prints the last frame the save holds.
int savedFrame(const Options& o) {
    gk::SqliteStoreBackend backend(o.save + "/" + gk::kSettingsFileName);
    gk::StoreReport report;
    gk::StoreMap have = backend.loadAll(report);
    std::printf("%lld\n", have.count(kFrameKey) ? have[kFrameKey].integer : 0);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    std::string error;
    try {
        if (!parse(argc, argv, o, error)) {
            std::fprintf(stderr, "gorrak_soak: %s\n", error.c_str());
            return 2;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gorrak_soak: bad number: %s\n", e.what());
        return 2;
    }
    if (o.mode == "frame") return savedFrame(o);
    return o.mode == "play" ? play(o) : check(o);
}
