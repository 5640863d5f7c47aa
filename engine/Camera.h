#pragma once
// What the renderer draws: cameras, meshes and lights. They hold data only; the engine collects
// them into a RenderView each frame a picture is wanted.

#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/Math.h"
#include "engine/RenderView.h"

#include <string>

namespace gk {

class Camera : public Component {
public:
    float fieldOfView = 60.0f;                   // vertical, degrees; default 60
    float nearPlane = 0.1f;                      // metres; default 0.1
    float farPlane = 500.0f;                     // metres; default 500
    float depth = 0.0f;                          // draw order, lower first; default 0
    bool clearColor = true;                      // clear to the background, else keep what lower cameras drew
    vec4 background{0.01f, 0.015f, 0.03f, 1.0f}; // night sky
    vec4 viewport{0, 0, 1, 1};                   // normalised x, y, width, height

    // The camera tagged "MainCamera" that is active, else the active one drawn last.
    static Camera* main(Scene& scene);

    // Active cameras register with the engine, so a frame finds them without a search.
    void onEnable() override;
    void onDisable() override;
    // World ray through a screen point (pixels, origin bottom left).
    void screenRay(vec2 screen, vec2 screenSize, vec3& origin, vec3& direction) const;
    mat4 viewMatrix() const;

    static void describe(Fields<Camera>& f);
};

// The primitive a mesh name stands for; an unknown name is a box.
MeshKind meshKind(const std::string& mesh);

class MeshRenderer : public Component {
public:
    std::string mesh = "box";           // box, sphere, capsule, cylinder, cone, plane, quad; default box
    vec4 color{0.5f, 0.5f, 0.5f, 1.0f}; // default grey
    vec3 emission{0.0f};                // default none
    std::string texture;                // optional texture name

    MeshKind kind() const;
    // Tells this renderer's mesh apart from every other for the renderer's batches.
    std::uint32_t drawId() const { return drawId_; }
    static void describe(Fields<MeshRenderer>& f);

private:
    static inline std::uint32_t nextDrawId_ = 1;
    std::uint32_t drawId_ = nextDrawId_++;
};

class Light : public Component {
public:
    std::string kind = "point";   // directional, point, spot; default point
    vec3 color{1.0f};             // default white
    float intensity = 1.0f;       // default 1
    float range = 10.0f;          // metres; default 10
    float spotAngle = 45.0f;      // spot: full cone where the light ends, degrees; default 45
    float innerSpotAngle = 30.0f; // spot: full cone of full light, degrees, the edge soft between; default 30
    float spill = 0.0f;           // spot: share of the light falling round the cone, 0..1; default 0

    static void describe(Fields<Light>& f);
};

} // namespace gk
