// Navigation mesh build and query costs on a village-sized level. The level is the one the
// navigation tests prove crossable (tests/platform/nav_recast/NavTestGeometry.h).

#include "platform/nav_recast/RecastNav.h"

#include "tests/platform/nav_recast/NavTestGeometry.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

namespace gk {
namespace {

// Generated on the first call and kept for the whole run, so every benchmark works on the same
// geometry.
const NavGeometry& villageLevel() {
    static const NavGeometry level = test::village();
    return level;
}

// A failed build still returns the backend, but the state is then marked as skipped and the
// caller's timed loop runs no iterations.
std::unique_ptr<NavBackend> builtVillage(benchmark::State& state) {
    auto nav = createRecastNav();
    std::string error;
    if (!nav->build(villageLevel(), {}, error)) state.SkipWithError(error.c_str());
    return nav;
}

void BM_BuildVillage(benchmark::State& state) {
    auto nav = createRecastNav();
    std::string error;
    // One backend is built again in each iteration, which keeps its creation out of the timing.
    for (auto _ : state) {
        if (!nav->build(villageLevel(), {}, error)) {
            state.SkipWithError(error.c_str());
            // SkipWithError only marks the run as failed; the loop has to be left by hand.
            break;
        }
    }
    state.counters["triangles"] = static_cast<double>(villageLevel().indices.size() / 3);
}
BENCHMARK(BM_BuildVillage)->Unit(benchmark::kMillisecond);

// Corner to corner, threading between the houses.
void BM_PathAcrossVillage(benchmark::State& state) {
    const auto nav = builtVillage(state);
    std::vector<glm::vec3> corners;
    const glm::vec3 start{-58, 0, -58};
    const glm::vec3 end{58, 0, 58};
    for (auto _ : state) {
        if (!nav->findPath(start, end, corners)) {
            state.SkipWithError("no path across the village");
            break;
        }
        benchmark::DoNotOptimize(corners.data());
    }
    // A found path must also arrive: a last corner at (57.9, 0, 58) is 0.1 from the end and
    // passes, one at (57, 0, 58) is 1 away and fails. After a skipped run the list is empty and
    // has no back().
    if (!corners.empty() && glm::distance(corners.back(), end) > 0.2f)
        state.SkipWithError("the path across the village stops short");
    state.counters["corners"] = static_cast<double>(corners.size());
}
BENCHMARK(BM_PathAcrossVillage)->Unit(benchmark::kMicrosecond);

// A chaser re-planning towards a player somewhere on the streets.
void BM_PathBetweenRandomPoints(benchmark::State& state) {
    const auto nav = builtVillage(state);
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> coord(-58.0f, 58.0f);
    std::vector<glm::vec3> ends;
    glm::vec3 snapped;
    // Draws until 256 points have snapped to the mesh; a draw with no mesh in reach is dropped, so
    // no path starts or ends off it.
    while (ends.size() < 256) {
        if (nav->nearestPoint({coord(rng), 0, coord(rng)}, 0.5f, snapped)) ends.push_back(snapped);
    }
    std::vector<glm::vec3> corners;
    std::size_t i = 0;
    for (auto _ : state) {
        // Each end is the next path's start, and the index wraps: at i = 255 the path runs from
        // ends[255] to ends[0], after which the same 256 queries repeat.
        if (!nav->findPath(ends[i % 256], ends[(i + 1) % 256], corners)) {
            state.SkipWithError("no path between two street points");
            break;
        }
        benchmark::DoNotOptimize(corners.data());
        ++i;
    }
}
BENCHMARK(BM_PathBetweenRandomPoints)->Unit(benchmark::kMicrosecond);

void BM_NearestPoint(benchmark::State& state) {
    const auto nav = builtVillage(state);
    std::mt19937 rng(13);
    std::uniform_real_distribution<float> coord(-58.0f, 58.0f);
    std::vector<glm::vec3> points(256);
    // These points stay unsnapped, so lookups that find nothing are timed along with the hits.
    for (glm::vec3& p : points) p = {coord(rng), 1.0f, coord(rng)};
    glm::vec3 out;
    std::size_t i = 0;
    std::size_t found = 0;
    for (auto _ : state) {
        found += nav->nearestPoint(points[i++ % points.size()], 2.0f, out) ? 1 : 0;
        benchmark::DoNotOptimize(out);
    }
    // Single misses are accepted; only a run without one hit counts as failed.
    if (found == 0) state.SkipWithError("no point of the village was near the mesh");
}
BENCHMARK(BM_NearestPoint)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace gk

BENCHMARK_MAIN();
