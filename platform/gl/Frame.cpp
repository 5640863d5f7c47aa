/*
 * Does the arithmetic of a frame on the CPU: viewports and projections, culling, draw order,
 * choice of lights and text placement. Lights go through gatherLights(), which drops those out of
 * view and prepares the cones, then through chooseLights(), which picks a few for one object;
 * lightAt() sums that choice at a point. Meshes are reduced to bounding spheres, tested against
 * the frustum and sorted by orderMeshes(). Nothing is remembered between calls: results are
 * returned or written to buffers the caller owns.
 */
#include "platform/gl/Frame.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace gk {

glm::ivec4 viewportPixels(const glm::vec4& normalised, glm::ivec2 screen) {
    glm::vec2 size(screen);
    // Both corners are rounded, not the size, so views that share an edge meet without a gap or
    // overlap: at a width of 101 two halves become 0..51 and 51..101.
    glm::ivec2 from(glm::round(glm::vec2(normalised.x, normalised.y) * size));
    glm::ivec2 to(glm::round(glm::vec2(normalised.x + normalised.z, normalised.y + normalised.w) * size));
    from = glm::clamp(from, glm::ivec2(0), screen);
    to = glm::clamp(to, glm::ivec2(0), screen);
    return {from, glm::max(to - from, glm::ivec2(0))};
}

glm::mat4 cameraProjection(const CameraView& camera, glm::ivec2 viewportSize) {
    // These limits keep the projection finite: an empty viewport counts as one pixel, and the far
    // plane stays beyond the near one.
    glm::vec2 size = glm::max(glm::vec2(viewportSize), glm::vec2(1.0f));
    float nearPlane = std::max(camera.nearPlane, 1e-4f);
    float farPlane = std::max(camera.farPlane, nearPlane * 1.001f);
    float fov = glm::radians(std::clamp(camera.fieldOfView, 1.0f, 179.0f));
    glm::mat4 projection = glm::perspectiveLH_NO(fov, size.x / size.y, nearPlane, farPlane);
    // Pixels to clip space: the whole viewport spans 2 units.
    glm::vec2 shift = 2.0f * camera.shake / size;
    // Applied after the projection, the shift is scaled by w and so survives the perspective
    // divide as the same number of pixels at every depth. Ten pixels on a viewport 1000 wide is
    // 0.02 of the 2 units.
    return glm::translate(glm::mat4(1.0f), glm::vec3(shift, 0.0f)) * projection;
}

glm::vec3 eyePosition(const glm::mat4& view) { return glm::vec3(glm::inverse(view)[3]); }

// The cofactors equal the inverse transpose times the determinant, so normals stay perpendicular
// under uneven scale with no division by a determinant that may be 0. The sign flip keeps mirrored
// objects from getting inverted normals. Lengths are not kept: a scale of (2, 1, 1) gives the
// diagonal (1, 2, 2), so the transformed normal needs normalising.
glm::mat3 normalMatrix(const glm::mat4& world) {
    glm::vec3 c0(world[0]), c1(world[1]), c2(world[2]);
    glm::mat3 cofactor(glm::cross(c1, c2), glm::cross(c2, c0), glm::cross(c0, c1));
    return glm::dot(c0, glm::cross(c1, c2)) < 0.0f ? -cofactor : cofactor;
}

bool mirrored(const glm::mat4& world) { return glm::determinant(glm::mat3(world)) < 0.0f; }

// Turns the cone into cosines and reciprocal widths, so a lit point needs only a dot product and a
// scaled clamp per edge. The angles are full openings, hence the halving: 60 degrees reaches 30
// off the axis.
SpotLight spotLight(const LightView& light) {
    SpotLight out;
    glm::vec3 d = glm::length(light.direction) > 0.0f ? glm::normalize(light.direction) : glm::vec3(0, 0, 1);
    float outer = glm::radians(std::clamp(light.spotAngle, 1.0f, 179.0f) * 0.5f);
    float inner = glm::radians(std::clamp(light.innerSpotAngle, 0.0f, 179.0f) * 0.5f);
    float spill = std::clamp(light.spill, 0.0f, 1.0f);
    // Spill reaches to twice the outer half angle, at most 80 degrees: 30 gives 60, and 50 gives
    // 80. Where the outer cone is wider than that, the max() below takes the outer angle instead.
    float spillAngle = spill > 0.0f ? std::min(outer * 2.0f, glm::radians(80.0f)) : outer;
    out.positionRange = glm::vec4(light.position, std::max(light.range, 0.0f));
    out.directionCos = glm::vec4(d, std::cos(outer));
    out.color = light.color;
    // The soft edge needs the inner cone inside the outer one, and the spill's outside it.
    float cosOuter = std::cos(outer);
    float cosInner = std::max(std::cos(std::min(inner, outer)), cosOuter + 1e-4f);
    float cosSpill = std::min(std::cos(std::max(spillAngle, outer)), cosOuter - 1e-4f);
    // The 1e-4 margins above keep both divisors positive even when the angles coincide.
    out.shape = glm::vec4(1.0f / (cosInner - cosOuter), 1.0f / (cosOuter - cosSpill), spill, cosSpill);
    return out;
}

void gatherLights(const std::vector<LightView>& lights, const Frustum& frustum, FrameLights& out) {
    out.sunDirection = glm::vec3(0.0f, -1.0f, 0.0f);
    out.sunColor = glm::vec3(0.0f);
    // Cleared rather than replaced, so the vectors can reuse their storage from frame to frame.
    out.pointPositionRange.clear();
    out.pointColor.clear();
    out.spots.clear();
    bool haveSun = false;
    for (const LightView& l : lights) {
        if (l.kind == LightKind::Directional) {
            // The first directional light in the list is the sun, even if it is black; later ones
            // are ignored.
            if (haveSun) continue;
            haveSun = true;
            out.sunDirection = glm::length(l.direction) > 0.0f ? glm::normalize(l.direction) : glm::vec3(0, -1, 0);
            out.sunColor = l.color;
            continue;
        }
        // A dark lamp, or one whose reach lies out of sight, costs nothing.
        if (l.color == glm::vec3(0.0f) || l.range <= 0.0f || !sphereVisible(frustum, l.position, l.range)) continue;
        if (l.kind == LightKind::Spot) {
            out.spots.push_back(spotLight(l));
            continue;
        }
        // The two point lists run in parallel: one index means the same lamp in both.
        out.pointPositionRange.emplace_back(l.position, l.range);
        out.pointColor.push_back(l.color);
    }
}

namespace {

// Where a light of this key goes in a list kept in order of `keys` (at most `cap` long, `count`
// in it now): its slot, or `cap` when it falls off the end. Moves the later entries up one with
// `shift(to, from)`.
template <class Shift>
int insertAt(std::array<float, kMaxPointLights>& keys, int count, int cap, float key, Shift shift) {
    // Searching from the back and stopping at an equal key leaves the earlier light ahead on a
    // tie. With keys 0.2 and 0.5, a cap of 2 and a new key of 0.3, the slot is 1 and 0.5 drops
    // out.
    int at = count;
    while (at > 0 && keys[static_cast<size_t>(at - 1)] > key) --at;
    if (at >= cap) return cap;
    // When the list is full the shift starts at the last slot, which overwrites the entry that
    // falls off.
    for (int k = std::min(count, cap - 1); k > at; --k) {
        keys[static_cast<size_t>(k)] = keys[static_cast<size_t>(k - 1)];
        shift(static_cast<size_t>(k), static_cast<size_t>(k - 1));
    }
    keys[static_cast<size_t>(at)] = key;
    return at;
}

} // namespace

void chooseLights(const FrameLights& lights, glm::vec3 centre, float radius, glm::vec3 eye, int pointCap, int spotCap,
                  DrawLights& out) {
    out.count = 0;
    out.spotCount = 0;
    pointCap = std::clamp(pointCap, 0, kMaxPointLights);
    spotCap = std::clamp(spotCap, 0, kMaxSpotLights);
    glm::vec3 toEye = eye - centre;
    float eyeDistance = glm::length(toEye);
    // Lights are ranked from the point of the bounding sphere nearest the eye, so on a wide floor
    // the lamps near the viewer win over those near its middle. Taking the eye itself when it is
    // inside also avoids dividing by a zero distance.
    glm::vec3 seen = eyeDistance <= radius ? eye : centre + toEye * (radius / eyeDistance);
    // Each list is kept in order of how deep the seen point sits in each light's reach, by
    // insertion: they are at most eight long.
    std::array<float, kMaxPointLights> depth{};
    for (size_t i = 0; i < lights.pointPositionRange.size() && pointCap > 0; ++i) {
        const glm::vec4& l = lights.pointPositionRange[i];
        // A lamp whose reach does not touch the bounding sphere takes no slot.
        if (glm::length(glm::vec3(l) - centre) >= l.w + radius) continue;
        // The key is distance over range: 3 metres from a lamp of range 10 gives 0.3 and goes
        // ahead of 2 metres from one of range 4, at 0.5.
        int at =
            insertAt(depth, out.count, pointCap, glm::length(glm::vec3(l) - seen) / l.w, [&](size_t to, size_t from) {
                out.positionRange[to] = out.positionRange[from];
                out.color[to] = out.color[from];
            });
        if (at >= pointCap) continue;
        out.positionRange[static_cast<size_t>(at)] = l;
        out.color[static_cast<size_t>(at)] = lights.pointColor[i];
        out.count = std::min(out.count + 1, pointCap);
    }
    // insertAt() takes an array sized for point lights, so kMaxSpotLights must not exceed
    // kMaxPointLights.
    std::array<float, kMaxPointLights> spotDepth{};
    for (size_t i = 0; i < lights.spots.size() && spotCap > 0; ++i) {
        const SpotLight& l = lights.spots[i];
        if (!spotReaches(l, centre, radius)) continue;
        glm::vec3 at3(l.positionRange);
        int at = insertAt(spotDepth, out.spotCount, spotCap,
                          glm::length(at3 - seen) / std::max(l.positionRange.w, 1e-3f), [&](size_t to, size_t from) {
                              out.spotPositionRange[to] = out.spotPositionRange[from];
                              out.spotDirectionCos[to] = out.spotDirectionCos[from];
                              out.spotColor[to] = out.spotColor[from];
                              out.spotShape[to] = out.spotShape[from];
                          });
        if (at >= spotCap) continue;
        auto slot = static_cast<size_t>(at);
        out.spotPositionRange[slot] = l.positionRange;
        out.spotDirectionCos[slot] = l.directionCos;
        out.spotColor[slot] = l.color;
        out.spotShape[slot] = l.shape;
        out.spotCount = std::min(out.spotCount + 1, spotCap);
    }
}

namespace {

// The lamps' falloff of the mesh shader (falloff()).
float pointFalloff(float distance, float range) {
    // Half the range gives x = 0.5, fade = 0.75 and 0.5625 / 3.25 = 0.173. At the full range the
    // result is 0, so leaving out lamps beyond it makes no visible step.
    float x = std::clamp(distance / std::max(range, 0.001f), 0.0f, 1.0f);
    float fade = 1.0f - x * x;
    return fade * fade / (1.0f + 9.0f * x * x);
}

// The spots' cone and falloff of the mesh shader.
float spotFalloff(glm::vec4 positionRange, glm::vec4 directionCos, glm::vec4 shape, glm::vec3 point) {
    glm::vec3 s = glm::vec3(positionRange) - point;
    float d2 = glm::dot(s, s);
    // The floor keeps a point at the lamp itself from dividing by zero.
    glm::vec3 toSpot = s / std::sqrt(std::max(d2, 1e-8f));
    float along = glm::dot(-toSpot, glm::vec3(directionCos));
    float cone = std::clamp((along - directionCos.w) * shape.x, 0.0f, 1.0f);
    // The spill is a dim floor beneath the cone: the brighter of the two counts, so they do not
    // add up where they overlap.
    cone = std::max(cone * cone, shape.z * std::clamp((along - shape.w) * shape.y, 0.0f, 1.0f));
    // r is the squared distance over the squared range, so window falls with the fourth power:
    // half the range gives 1 - 0.0625 = 0.9375, and the full range gives 0.
    float r = d2 / std::max(positionRange.w * positionRange.w, 1e-6f);
    float window = std::clamp(1.0f - r * r, 0.0f, 1.0f);
    return cone * window * window / (5.0f + d2);
}

} // namespace

glm::vec3 lightAt(const DrawLights& lights, glm::vec3 point, glm::vec3 ambient, glm::vec3 sunColor) {
    // No surface normal is passed in, so a flat half of the sun stands for whichever way the
    // surface faces.
    glm::vec3 light = ambient + 0.5f * sunColor;
    for (int i = 0; i < lights.count; ++i) {
        const glm::vec4& l = lights.positionRange[static_cast<size_t>(i)];
        light += lights.color[static_cast<size_t>(i)] * pointFalloff(glm::length(glm::vec3(l) - point), l.w);
    }
    for (int i = 0; i < lights.spotCount; ++i) {
        auto k = static_cast<size_t>(i);
        light += lights.spotColor[k] *
                 spotFalloff(lights.spotPositionRange[k], lights.spotDirectionCos[k], lights.spotShape[k], point);
    }
    return light;
}

bool drawnAsSprite(const MeshDraw& draw) {
    return draw.material.additive || (draw.mesh == MeshKind::Quad && seeThrough(draw.material));
}

bool spotReaches(const SpotLight& spot, glm::vec3 centre, float radius) {
    if (spot.color == glm::vec3(0.0f)) return false;
    glm::vec3 toCentre = centre - glm::vec3(spot.positionRange);
    float distance = glm::length(toCentre);
    if (distance >= spot.positionRange.w + radius) return false;
    // With the apex inside the sphere the direction no longer matters. Returning here also leaves
    // a distance above the radius, so the divisions below cannot meet zero.
    if (distance <= radius) return true;
    // The cone widened by the angle the sphere takes up as seen from the apex.
    float offAxis = std::acos(std::clamp(glm::dot(toCentre / distance, glm::vec3(spot.directionCos)), -1.0f, 1.0f));
    // With spill the wider cone decides, or objects lit only by the spill would lose the light.
    float cosEdge = spot.shape.z > 0.0f ? spot.shape.w : spot.directionCos.w;
    float cone = std::acos(std::clamp(cosEdge, -1.0f, 1.0f));
    // A sphere of radius 1 at 2 metres takes up asin(0.5) = 30 degrees, so a cone of 30 degrees
    // reaches it up to 60 off the axis.
    return offAxis <= cone + std::asin(std::clamp(radius / distance, 0.0f, 1.0f));
}

// Holds for meshes centred on their own origin, which the world matrix moves to its last column.
glm::vec3 boundsCentre(const glm::mat4& world) { return glm::vec3(world[3]); }

float boundsRadius(const MeshDraw& draw) {
    const glm::mat4& w = draw.world;
    // The longest axis sets the scale, so the sphere still encloses an unevenly stretched mesh: a
    // box scaled (1, 3, 1) gets 0.866 * 3 = 2.598.
    float scale = std::max({glm::length(glm::vec3(w[0])), glm::length(glm::vec3(w[1])), glm::length(glm::vec3(w[2]))});
    return meshRadius(draw.mesh) * scale;
}

float meshRadius(MeshKind kind) {
    switch (kind) {
        case MeshKind::Box: return 0.8660254f; // half the cube's diagonal
        case MeshKind::Sphere: return 0.5f;
        case MeshKind::Capsule: return 1.0f;
        case MeshKind::Cylinder: return 1.1180340f; // sqrt(0.5^2 + 1^2)
        case MeshKind::Cone: return 0.7071068f;
        case MeshKind::Plane: return 7.0710678f;
        case MeshKind::Quad: return 0.7071068f;
    }
    // Without a default label compilers can warn when a kind is added but not handled; this return
    // serves values outside the list.
    return 1.0f;
}

Frustum frustumOf(const glm::mat4& m) {
    // glm stores columns, so a row is collected across them. Clip space holds -w <= x <= w, and
    // likewise for y and z, so each bound becomes the last row plus or minus another; the depth
    // range matches cameraProjection().
    auto row = [&](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    Frustum f;
    f.planes = {row(3) + row(0), row(3) - row(0), row(3) + row(1), row(3) - row(1), row(3) + row(2), row(3) - row(2)};
    // With unit normals the plane equation gives distances in world units, which sphereVisible()
    // compares with a radius.
    for (glm::vec4& p : f.planes) p /= std::max(glm::length(glm::vec3(p)), 1e-12f);
    return f;
}

bool sphereVisible(const Frustum& frustum, glm::vec3 centre, float radius) {
    for (const glm::vec4& p : frustum.planes) {
        // Only a sphere wholly behind one plane is rejected. One near a corner can pass while out
        // of view, which costs a draw but loses nothing visible.
        if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
    }
    return true;
}

// Fills `order` with the visible meshes and returns how many are solid, which is also where the
// see-through ones begin. Solid meshes run near to far, so the depth test can discard what they
// hide; see-through ones run far to near for blending. Solids at 2 and 5 and see-through meshes at
// 3 and 8 get keys 2, 5, -3 and -8, are drawn as 2, 5, 8, 3, and the result is 2.
size_t orderMeshes(const std::vector<MeshDraw>& meshes, const glm::mat4& viewProjection, glm::vec3 eye,
                   std::vector<int>& order, std::vector<float>& keys, const std::vector<int>* candidates) {
    Frustum frustum = frustumOf(viewProjection);
    order.clear();
    // Indexed by mesh, not by place in `order`; culled meshes may keep keys from an earlier call.
    keys.resize(meshes.size());
    size_t solid = 0;
    size_t count = candidates ? candidates->size() : meshes.size();
    for (size_t k = 0; k < count; ++k) {
        size_t i = candidates ? static_cast<size_t>((*candidates)[k]) : k;
        glm::vec3 centre = boundsCentre(meshes[i].world);
        if (!sphereVisible(frustum, centre, boundsRadius(meshes[i]))) continue;
        bool see = seeThrough(meshes[i].material);
        float distance = glm::length(centre - eye);
        keys[i] = see ? -distance : distance;
        order.push_back(static_cast<int>(i));
        solid += !see;
    }
    // Solid first, then by key; ties keep the scene's order.
    auto before = [&](int a, int b) {
        bool aSee = seeThrough(meshes[static_cast<size_t>(a)].material);
        bool bSee = seeThrough(meshes[static_cast<size_t>(b)].material);
        if (aSee != bSee) return !aSee;
        float ka = keys[static_cast<size_t>(a)], kb = keys[static_cast<size_t>(b)];
        // std::sort is not stable, so the index decides equal keys and the order does not flicker
        // between frames.
        return ka != kb ? ka < kb : a < b;
    };
    std::sort(order.begin(), order.end(), before);
    return solid;
}

glm::vec4 placeText(const glm::vec4& rect, int align, glm::ivec2 textSize) {
    align = std::clamp(align, 0, 8);
    // Alignments count across, then down: 5 is column 2 and row 1, the right edge at middle
    // height.
    int column = align % 3, row = align / 3;
    glm::vec2 size(textSize);
    float x = column == 0 ? rect.x : column == 1 ? rect.x + (rect.z - size.x) * 0.5f : rect.x + rect.z - size.x;
    // Row 0 is the top of the rect, which in y-up pixels is its highest edge.
    float y = row == 0 ? rect.y + rect.w - size.y : row == 1 ? rect.y + (rect.w - size.y) * 0.5f : rect.y;
    // Rounded to whole pixels so glyphs are not smeared between two. A text larger than its rect
    // is not shrunk and hangs over the edge.
    return {std::round(x), std::round(y), size.x, size.y};
}

} // namespace gk
