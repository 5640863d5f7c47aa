#pragma once
// The scene flow: the build list, and how the active scene is replaced. A switch happens at one
// of three points and always the same way (`activate`): at once when a scene is opened
// (start-up, tests), at the end of the frame in which a load was requested, or at the end of the
// first frame in which a background load is read and its activation allowed. The old scene is
// shut down only once the new one has loaded without error; a load error leaves the scene as it
// was and is logged (or returned, when opening).

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace gk {

class Engine;
class Scene;
struct SceneData;

struct BuildEntry {
    std::string name; // the name scenes are loaded by
    std::string file; // scene file under the data folder
};

// A scene loading in the background. Progress stops at 0.9 until activation is allowed.
class AsyncLoad {
public:
    float progress() const { return progress_.load(); }
    bool isDone() const { return done_.load(); }
    bool allowSceneActivation = true;

private:
    friend class SceneFlow;
    int buildIndex_ = -1;
    std::atomic<float> progress_{0.0f};
    std::atomic<float> read_{0.0f}; // share of the file's reading done, 0..1 (reader thread)
    std::atomic<bool> done_{false};
    std::atomic<bool> parsed_{false};
    std::shared_ptr<SceneData> data_;
    std::string error_;
};

class SceneFlow {
public:
    explicit SceneFlow(Engine& engine);
    ~SceneFlow();
    SceneFlow(const SceneFlow&) = delete;
    SceneFlow& operator=(const SceneFlow&) = delete;

    // Reads data/build.json: {"scenes": [{"name": ..., "file": ...}, ...]}, at least one.
    bool loadBuildList(std::string& error);
    const std::vector<BuildEntry>& buildList() const { return build_; }
    int buildIndexOf(const std::string& name) const; // -1 when not in the list

    // Opens a scene at once. False with `error` naming file, object and field; the scene stays.
    bool open(const std::string& name, std::string& error);
    bool open(int buildIndex, std::string& error);
    // Requests a switch at the end of this frame; the last request of a frame wins. An unknown
    // scene is logged and the request dropped.
    void load(const std::string& name);
    void load(int buildIndex);
    // Reads the scene on a thread of its own; it becomes active at the end of a frame once read
    // and `allowSceneActivation` is set. A later background load replaces an unfinished one, and
    // a switch of scene drops one not yet activated. A replaced or dropped reader finishes its
    // file unseen; the flow waits for every reader it started before it goes away.
    std::shared_ptr<AsyncLoad> loadAsync(int buildIndex);

    Scene* active() const { return scene_.get(); }

    // The engine's end of frame: a background load that may activate, then a requested load.
    void endOfFrame();
    // Shuts the active scene down (the engine going away).
    void close();

private:
    // A scene asked for in play that cannot be loaded: logged, and told on screen, where the
    // scene that asked for it (the menu) stays and is still played.
    void failed(const std::string& error);
    std::shared_ptr<SceneData> read(int buildIndex, std::string& error);
    bool activate(std::shared_ptr<SceneData> data, int buildIndex, std::string& error);
    bool known(int buildIndex) const;
    void pollAsync();
    void joinFinishedReaders();
    void joinReaders();

    // A background reader and the load it fills.
    struct Reader {
        std::shared_ptr<AsyncLoad> load;
        std::thread thread;
    };

    Engine& engine_;
    std::vector<BuildEntry> build_;
    std::unique_ptr<Scene> scene_;
    std::optional<int> pending_;
    std::shared_ptr<AsyncLoad> async_;
    // Every reader not yet joined: the current load's, and those of loads replaced or dropped
    // while they read. Joined at the end of the frame they finish in, and all on destruction,
    // so none outlives the flow (a reader still parsing at exit meets the loader's tables freed).
    std::vector<Reader> readers_;
};

} // namespace gk
