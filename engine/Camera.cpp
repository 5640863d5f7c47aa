/*
 * Keeps the engine's list of enabled cameras, picks the main one from it, and works out picking
 * rays and view matrices. A camera enters the list in onEnable and leaves it in onDisable; the
 * list holds plain pointers, so a camera must leave before it is destroyed. The rest maps mesh
 * names to primitives and names the fields of cameras, renderers and lights.
 */
#include "engine/Camera.h"

#include "engine/Engine.h"
#include "engine/Scene.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace gk {

void Camera::onEnable() { scene().host().cameras().push_back(this); }

void Camera::onDisable() { std::erase(scene().host().cameras(), this); }

// The first tagged camera in the list wins whatever its depth. Otherwise the greatest depth wins,
// and `>=` gives a tie to the camera enabled later. Null when no camera is enabled.
Camera* Camera::main(Scene& scene) {
    Camera* best = nullptr;
    for (Camera* c : scene.host().cameras()) {
        if (c->object().tag == "MainCamera") return c;
        if (!best || c->depth >= best->depth) best = c;
    }
    return best;
}

void Camera::screenRay(vec2 screen, vec2 screenSize, vec3& origin, vec3& direction) const {
    float aspect = screenSize.y > 0 ? screenSize.x / screenSize.y : 1.0f;
    vec2 ndc = screen / screenSize * 2.0f - vec2(1.0f);
    // Half the view's height at distance 1: 60 degrees gives tan 30 = 0.577, and at 16:9 the right
    // edge lies at 1.026. The camera looks along its local +z.
    float t = std::tan(glm::radians(fieldOfView) * 0.5f);
    vec3 local = glm::normalize(vec3(ndc.x * t * aspect, ndc.y * t, 1.0f));
    origin = transform().position();
    direction = transform().rotation() * local;
}

mat4 Camera::viewMatrix() const {
    // Scale is left out, so a scaled object does not stretch the picture.
    mat4 world = glm::translate(mat4(1.0f), transform().position()) * glm::mat4_cast(transform().rotation());
    return glm::inverse(world);
}

void Camera::describe(Fields<Camera>& f) {
    f.value("fieldOfView", &Camera::fieldOfView);
    f.value("nearPlane", &Camera::nearPlane);
    f.value("farPlane", &Camera::farPlane);
    f.value("depth", &Camera::depth);
    f.value("clearColor", &Camera::clearColor);
    f.value("background", &Camera::background);
    f.value("viewport", &Camera::viewport);
}

// Names match exactly, case included: "Sphere" gives a box.
MeshKind meshKind(const std::string& mesh) {
    if (mesh == "sphere") return MeshKind::Sphere;
    if (mesh == "capsule") return MeshKind::Capsule;
    if (mesh == "cylinder") return MeshKind::Cylinder;
    if (mesh == "cone") return MeshKind::Cone;
    if (mesh == "plane") return MeshKind::Plane;
    if (mesh == "quad") return MeshKind::Quad;
    return MeshKind::Box;
}

MeshKind MeshRenderer::kind() const { return meshKind(mesh); }

void MeshRenderer::describe(Fields<MeshRenderer>& f) {
    f.value("mesh", &MeshRenderer::mesh);
    f.value("color", &MeshRenderer::color);
    f.value("emission", &MeshRenderer::emission);
    f.value("texture", &MeshRenderer::texture);
}

void Light::describe(Fields<Light>& f) {
    f.value("kind", &Light::kind);
    f.value("color", &Light::color);
    f.value("intensity", &Light::intensity);
    f.value("range", &Light::range);
    f.value("spotAngle", &Light::spotAngle);
    f.value("innerSpotAngle", &Light::innerSpotAngle);
    f.value("spill", &Light::spill);
}

} // namespace gk
