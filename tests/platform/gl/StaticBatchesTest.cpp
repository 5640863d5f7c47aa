/*
 * Checks how still meshes are merged into per-cell batches and which ones are left to be drawn
 * singly. Most tests pass a list of meshes to update and then read two results: the loose list,
 * which holds positions in that list, and the batches, seen through indexCount and cellAt. Updates
 * on one StaticBatches build on each other, since it remembers the previous frame, so the order of
 * the calls within a test matters. The tiling test needs no such state and calls the static tiles
 * function directly.
 */
#include "platform/gl/StaticBatches.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

namespace gk {
namespace {

// Scaling is applied before the translation, so the box stays centred on at whatever its size.
MeshDraw box(std::uint32_t id, glm::vec3 at, glm::vec3 size = glm::vec3(1.0f)) {
    MeshDraw d;
    d.id = id;
    d.world = glm::scale(glm::translate(glm::mat4(1.0f), at), size);
    return d;
}

size_t indexCount(const StaticBatches& b) {
    size_t n = 0;
    for (const auto& [key, batch] : b.batches()) n += batch.indices.size();
    return n;
}

// The lookup does not create a cell, so a test that reads an emptied cell also relies on its entry
// still being there.
const StaticBatches::Batch& cellAt(const StaticBatches& b, glm::vec3 p) {
    return b.batches().at(StaticBatches::cellOf(p));
}

TEST(StaticBatches, CutsLargeBoxesAndPlanesIntoTilesThatCoverThem) {
    MeshDraw ground;
    ground.mesh = MeshKind::Plane;
    ground.world = glm::scale(glm::mat4(1.0f), {20, 1, 20}); // 200 x 200 m
    std::vector<glm::mat4> tiles;
    StaticBatches::tiles(ground, tiles);
    ASSERT_EQ(tiles.size(), 50u * 50u);
    float area = 0.0f;
    for (const glm::mat4& t : tiles) {
        // The length of a matrix column is the scale along that axis, and the unscaled plane is 10
        // wide. With 50 tiles a side, each comes to 4 by 4.
        float x = glm::length(glm::vec3(t[0])) * 10.0f, z = glm::length(glm::vec3(t[2])) * 10.0f;
        EXPECT_LE(x, kTileSize + 1e-3f);
        EXPECT_LE(z, kTileSize + 1e-3f);
        EXPECT_LE(std::abs(t[3].x), 100.0f);
        area += x * z;
    }
    // 2500 tiles of 16 square metres give 40000, so a gap or an overlap that changes the total
    // shows up here.
    EXPECT_NEAR(area, 200.0f * 200.0f, 1.0f);

    MeshDraw road = box(1, {0, 0, 0}, {6, 0.02f, 200});
    StaticBatches::tiles(road, tiles);
    // The width of 6 needs two tiles and the length of 200 needs 50. The vector still held 2500
    // entries from the ground, so this also shows that tiles replaces its contents.
    EXPECT_EQ(tiles.size(), 2u * 50u);

    MeshDraw post = box(1, {3, 0, 3}, {0.2f, 1.2f, 0.2f});
    post.mesh = MeshKind::Cylinder;
    StaticBatches::tiles(post, tiles);
    ASSERT_EQ(tiles.size(), 1u);
    EXPECT_EQ(tiles[0], post.world);
}

TEST(StaticBatches, DrawsStillMeshesFromTheBatchesAndTheRestOnTheirOwn) {
    StaticBatches batches;
    // The third mesh stays loose because its id is 0, the fourth because of its alpha below. The
    // expected {2, 3} are positions, not ids.
    std::vector<MeshDraw> meshes = {box(1, {1, 0, 1}), box(2, {2, 0, 1}), box(0, {3, 0, 1}), box(4, {4, 0, 1})};
    meshes[3].material.color.a = 0.5f; // see-through meshes are sorted each frame
    std::vector<int> loose;
    batches.update(meshes, loose);
    EXPECT_EQ(loose, (std::vector<int>{2, 3}));
    EXPECT_EQ(batches.bakedMeshes(), 2);
    EXPECT_EQ(indexCount(batches), 2u * 36u);
    const StaticBatches::Batch& cell = cellAt(batches, {1, 0, 1});
    ASSERT_EQ(cell.ranges.size(), 1u);
    // Both boxes share one range: 36 indices each make 72. Together they span 0.5 to 2.5 in X,
    // hence the centre at 1.5.
    EXPECT_EQ(cell.ranges[0].count, 72u);
    EXPECT_NEAR(cell.centre.x, 1.5f, 1e-5f);

    // A steady frame changes nothing.
    std::uint64_t version = cell.version;
    batches.update(meshes, loose);
    EXPECT_EQ(cellAt(batches, {1, 0, 1}).version, version);
}

TEST(StaticBatches, RebuildsACellWithoutAMeshThatMovesAndBakesItAgainOnceItIsStill) {
    StaticBatches batches;
    std::vector<MeshDraw> meshes = {box(1, {1, 0, 1}), box(2, {2, 0, 1})};
    std::vector<int> loose;
    batches.update(meshes, loose);
    // Copied as a number so that it keeps the value from before the next update.
    std::uint64_t version = cellAt(batches, {1, 0, 1}).version;

    meshes[1].world = glm::translate(meshes[1].world, {0, 0.5f, 0}); // the door swings
    batches.update(meshes, loose);
    EXPECT_EQ(loose, std::vector<int>{1});
    EXPECT_GT(cellAt(batches, {1, 0, 1}).version, version);
    EXPECT_EQ(indexCount(batches), 36u);

    // Starts at 1 because the update that saw the move was already the first loose frame. The mesh
    // is loose for kSettleFrames updates in total and is baked on the next one.
    for (int f = 1; f < kSettleFrames; ++f) {
        batches.update(meshes, loose);
        ASSERT_EQ(loose, std::vector<int>{1}) << "frame " << f;
    }
    batches.update(meshes, loose);
    EXPECT_TRUE(loose.empty());
    EXPECT_EQ(indexCount(batches), 72u);
}

TEST(StaticBatches, DropsHiddenMeshesAndTakesChangedMaterialsOutOfTheBatch) {
    StaticBatches batches;
    std::vector<MeshDraw> meshes = {box(1, {1, 0, 1}), box(2, {2, 0, 1}), box(3, {30, 0, 30})};
    std::vector<int> loose;
    batches.update(meshes, loose);
    meshes.erase(meshes.begin() + 2); // the rocks are blown up
    batches.update(meshes, loose);
    // The third box was placed far off so that it has a cell to itself, which must end up empty
    // once the mesh leaves the list.
    EXPECT_TRUE(cellAt(batches, {30, 0, 30}).indices.empty());
    EXPECT_EQ(batches.bakedMeshes(), 2);

    // A changed material is treated like a move: the mesh turns loose on the very next update and
    // its 36 indices leave the batch.
    meshes[0].material.emission = glm::vec3(1.0f); // a window lights up
    batches.update(meshes, loose);
    EXPECT_EQ(loose, std::vector<int>{0});
    EXPECT_EQ(indexCount(batches), 36u);
}

TEST(StaticBatches, BakesColourPerVertexAndTurnsMirroredTrianglesBackOutwards) {
    StaticBatches batches;
    // A scale of -1 on one axis gives the matrix a negative determinant, which reverses triangle
    // winding. Unless the baking swaps the order back, the dot products below come out negative.
    MeshDraw m = box(1, {1, 0, 1}, {-1, 1, 1});
    m.material.color = {0.2f, 0.4f, 0.6f, 1.0f};
    std::vector<int> loose;
    batches.update({m}, loose);
    const StaticBatches::Batch& b = cellAt(batches, {1, 0, 1});
    ASSERT_FALSE(b.vertices.empty());
    // In a batch vertex the position takes floats 0 to 2, the normal 3 to 5 and the colour 8 to
    // 11.
    EXPECT_EQ(glm::vec4(b.vertices[8], b.vertices[9], b.vertices[10], b.vertices[11]), m.material.color);
    // Every triangle's winding agrees with its vertices' normals, as the primitives' do.
    for (size_t t = 0; t < b.indices.size(); t += 3) {
        auto at = [&](size_t k) {
            const float* v = &b.vertices[b.indices[t + k] * kBatchVertexFloats];
            return glm::vec3(v[0], v[1], v[2]);
        };
        // The normal of the triangle's first vertex stands for the whole triangle, which is enough
        // on the flat faces of a box.
        const float* n = &b.vertices[b.indices[t] * kBatchVertexFloats + 3];
        EXPECT_GT(glm::dot(glm::cross(at(1) - at(0), at(2) - at(0)), glm::vec3(n[0], n[1], n[2])), 0.0f)
            << "triangle " << t / 3;
    }
}

} // namespace
} // namespace gk
