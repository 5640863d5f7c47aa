#pragma once
// The navigation backend on Recast (mesh building) and Detour (queries).
//
// Behaviour callers can rely on:
// - Triangles are taken as two-sided: a face is floor when its slope is within the limit,
//   whichever way it is wound, so render and collider meshes of either winding work as is.
// - build() makes one single-tile mesh for the whole scene. A failed build leaves the backend
//   not ready and drops the previous mesh, so no query ever answers from a stale level.
// - nearestPoint() searches a cylinder: `radius` across, and max(radius, agent height) up and
//   down (each at most 1 km); the answer is the nearest point of the mesh within it.
// - load() takes a tile only after checking everything Detour would read without checking; a
//   tile under a metre across, or with coordinates beyond 1,000 km, is refused.
// - findPath() snaps `start` and `end` to the mesh within max(2 x agent radius, 1 m) across and
//   the agent height up and down; either one further away means no path (false, and
//   `corners` left empty).
//   The corners run from the snapped start (always corners.front()) to the reachable point
//   nearest to the snapped end (corners.back()). When `end` lies on a part of the mesh that
//   cannot be reached from `start` the path is still returned, ending at the reachable point
//   nearest to it: a chaser walks as close as it can get. Callers that need to know whether
//   the goal itself was reached compare corners.back() with `end`. Start and end on the same
//   spot give a single corner.
// - Queries reuse buffers sized at build time and allocate only into `corners`; they are not
//   safe to call from several threads at once.

#include "engine/NavBackend.h"

#include <memory>

namespace gk {

std::unique_ptr<NavBackend> createRecastNav();

} // namespace gk
