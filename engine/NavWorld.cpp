#include "engine/NavWorld.h"

#include "engine/Collider.h"
#include "engine/Engine.h"
#include "engine/Files.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <system_error>

namespace gk {

NavWorld::NavWorld(Engine& engine, std::unique_ptr<NavBackend> backend)
    : engine_(engine), backend_(std::move(backend)) {}

NavWorld::~NavWorld() = default;

namespace {

// A bake file: this header, then the backend's bytes.
constexpr char kMagic[8] = {'G', 'K', 'N', 'A', 'V', 'M', 'S', 'H'};
constexpr std::uint32_t kFormat = 1;
constexpr int kBakesKeptPerScene = 4; // a scene with and without its rocks, and a few more
// The village's bake is under 100 KiB; a file this large is not one of ours and is not read.
constexpr std::size_t kMaxBakeBytes = 64u << 20;

struct BakeHeader {
    char magic[8];
    std::uint32_t format;
    std::uint32_t reserved;
    std::uint64_t geometryHash;
    std::uint64_t payloadSize;
    std::uint64_t payloadHash;
};

std::uint64_t fnv(const void* data, size_t size, std::uint64_t h = 1469598103934665603ull) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

std::string hex(std::uint64_t v) {
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

void addBox(NavGeometry& g, const mat4& world, const vec3& center, const vec3& size) {
    auto base = static_cast<std::uint32_t>(g.vertices.size());
    vec3 h = size * 0.5f;
    for (int i = 0; i < 8; ++i) {
        vec3 corner(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z);
        g.vertices.push_back(vec3(world * vec4(center + corner, 1.0f)));
    }
    // Six faces, two triangles each, wound so their normals point outwards.
    static const std::uint32_t faces[36] = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                                            2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
    for (std::uint32_t i : faces) g.indices.push_back(base + i);
}

// The bakes of one scene, by name: NAME-<16 hex digits>.nav.
bool bakeOf(const std::filesystem::path& file, const std::string& scene) {
    std::string name = file.filename().string();
    return name.size() == scene.size() + 1 + 16 + 4 && name.compare(0, scene.size() + 1, scene + "-") == 0 &&
           file.extension() == ".nav";
}

// A scene's name as part of a file name: letters, digits, '-' and '_' kept, the rest '_'.
std::string fileSafe(const std::string& name) {
    std::string out = name;
    for (char& c : out)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') c = '_';
    return out.empty() ? "scene" : out;
}

} // namespace

NavGeometry NavWorld::collect(Scene& scene) {
    NavGeometry g;
    for (BoxCollider* b : scene.findObjectsOfType<BoxCollider>()) {
        if (b->isTrigger || !b->enabled() || b->motion() != Motion::Static) continue;
        addBox(g, b->transform().worldMatrix(), b->center, b->size);
    }
    return g;
}

std::uint64_t NavWorld::hashOf(const NavGeometry& g, const NavBuildSettings& s) {
    std::uint64_t h = fnv(&kFormat, sizeof kFormat);
    const float settings[6] = {s.cellSize,    s.cellHeight,    s.agentHeight,
                               s.agentRadius, s.agentMaxClimb, s.agentMaxSlope};
    h = fnv(settings, sizeof settings, h);
    h = fnv(g.vertices.data(), g.vertices.size() * sizeof(glm::vec3), h);
    return fnv(g.indices.data(), g.indices.size() * sizeof(std::uint32_t), h);
}

void NavWorld::build(Scene& scene) {
    framesSinceLoad_ = 0;
    make(scene);
}

void NavWorld::refresh(Scene& scene) {
    // Only the scene's first frame: what its components hide as they start (the rocks already
    // blown away) is left out; later changes wait for the next load, so no pickup costs a build.
    bool first = ++framesSinceLoad_ == 1;
    if ((changed_ && first) || requested_) make(scene);
    changed_ = false;
    requested_ = false;
}

void NavWorld::make(Scene& scene) {
    changed_ = false;
    requested_ = false;
    lastSource_ = Source::None;
    lastBakeFile_.clear();
    if (!backend_) return;
    NavGeometry g = collect(scene);
    std::uint64_t hash = hashOf(g, settings);
    std::string name = fileSafe(scene.name());
    std::string fileName = name + "-" + hex(hash) + ".nav";
    bool keepsBakes = !cacheFolder_.empty() || !shippedFolder_.empty();
    if (keepsBakes && !g.indices.empty()) {
        // The shipped bake first: the cache only holds what the shipped ones lack.
        for (const std::filesystem::path* folder : {&shippedFolder_, &cacheFolder_}) {
            if (folder->empty() || (folder == &cacheFolder_ && cacheFolder_ == shippedFolder_)) continue;
            if (!loadBake(*folder / fileName, hash)) continue;
            lastBakeFile_ = *folder / fileName;
            return;
        }
        logStale(name);
    }
    std::string error;
    // A failed build drops the old mesh, so a scene without ground never walks the last one's.
    bool built = backend_->build(g, settings, error);
    if (!built && !g.indices.empty()) engine_.log().warning("navigation: " + error);
    if (!built) return;
    lastSource_ = Source::Built;
    if (!cacheFolder_.empty() && !g.indices.empty() && saveBake(cacheFolder_ / fileName, hash, name))
        lastBakeFile_ = cacheFolder_ / fileName;
}

bool NavWorld::loadBake(const std::filesystem::path& file, std::uint64_t hash) {
    std::string read;
    std::string why;
    FileRead r = readRegularFile(file.string(), kMaxBakeBytes, read, why);
    if (r == FileRead::Missing) return false;
    std::vector<std::uint8_t> bytes(read.begin(), read.end());
    read = std::string();
    if (r != FileRead::Ok) {
        engine_.log().warning("navigation: the baked mesh " + file.string() + " " + why + "; building it again");
        return false;
    }
    BakeHeader h{};
    if (bytes.size() < sizeof h) {
        why = "too short";
    } else {
        std::memcpy(&h, bytes.data(), sizeof h);
        if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.format != kFormat) why = "not a bake of this version";
        else if (h.geometryHash != hash) why = "made for other geometry";
        else if (h.payloadSize != bytes.size() - sizeof h) why = "cut short";
        else if (fnv(bytes.data() + sizeof h, bytes.size() - sizeof h) != h.payloadHash)
            why = "its contents do not match its checksum";
    }
    if (why.empty()) {
        std::vector<std::uint8_t> payload(bytes.begin() + static_cast<long>(sizeof h), bytes.end());
        if (backend_->load(payload, settings, why)) {
            lastSource_ = Source::Baked;
            return true;
        }
    }
    engine_.log().warning("navigation: the baked mesh " + file.string() + " is damaged (" + why +
                          "); building it again");
    return false;
}

void NavWorld::logStale(const std::string& scene) {
    for (const std::filesystem::path* folder : {&shippedFolder_, &cacheFolder_}) {
        std::error_code ec;
        if (folder->empty()) continue;
        for (const auto& entry : std::filesystem::directory_iterator(*folder, ec)) {
            if (!bakeOf(entry.path(), scene)) continue;
            engine_.log().info("navigation: the baked mesh of " + scene +
                               " is stale (its static geometry changed); building it again");
            return;
        }
    }
    engine_.log().info("navigation: no baked mesh of " + scene + " yet; building it");
}

bool NavWorld::saveBake(const std::filesystem::path& file, std::uint64_t hash, const std::string& scene) {
    std::vector<std::uint8_t> payload = backend_->save();
    if (payload.empty()) return false;
    BakeHeader h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.format = kFormat;
    h.geometryHash = hash;
    h.payloadSize = payload.size();
    h.payloadHash = fnv(payload.data(), payload.size());
    std::error_code ec;
    // The bakes' folder itself a link: writes and the clean-up below would land in whatever it names.
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(cacheFolder_, ec))) {
        if (!cacheWarned_)
            engine_.log().warning("navigation: " + cacheFolder_.string() +
                                  " is a symbolic link; not keeping baked meshes in it");
        cacheWarned_ = true;
        return false;
    }
    std::filesystem::create_directories(cacheFolder_, ec);
    // Written aside and renamed into place, so a crash never leaves half a bake under the name.
    // Named per writer: two games starting at once must not write into the same temporary file.
    std::filesystem::path temp = file;
    temp += "." + std::to_string(std::random_device{}()) + ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&h), sizeof h);
        out.write(reinterpret_cast<const char*>(payload.data()), static_cast<std::streamsize>(payload.size()));
        if (!out) ec = std::make_error_code(std::errc::io_error);
    }
    if (!ec) std::filesystem::rename(temp, file, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        if (!cacheWarned_)
            engine_.log().info("navigation: cannot keep baked meshes in " + cacheFolder_.string() +
                               "; building them at each load");
        cacheWarned_ = true;
        return false;
    }
    // Keep the newest few bakes of the scene; older geometry is unlikely to come back.
    std::vector<std::filesystem::path> bakes;
    for (const auto& entry : std::filesystem::directory_iterator(cacheFolder_, ec))
        if (bakeOf(entry.path(), scene) && entry.path() != file &&
            entry.symlink_status(ec).type() == std::filesystem::file_type::regular)
            bakes.push_back(entry.path());
    std::sort(bakes.begin(), bakes.end(), [](const auto& a, const auto& b) {
        std::error_code e;
        return std::filesystem::last_write_time(a, e) > std::filesystem::last_write_time(b, e);
    });
    for (size_t i = kBakesKeptPerScene - 1; i < bakes.size(); ++i) std::filesystem::remove(bakes[i], ec);
    return true;
}

bool NavWorld::nearestPoint(const glm::vec3& point, float radius, glm::vec3& out) const {
    return ready() && backend_->nearestPoint(point, radius, out);
}

bool NavWorld::findPath(const glm::vec3& start, const glm::vec3& end, std::vector<glm::vec3>& corners) const {
    return ready() && backend_->findPath(start, end, corners);
}

} // namespace gk
