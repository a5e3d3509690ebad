/*
 * Keeps a list of enabled cameras, picks the main one from it, and converts between world units,
 * screen pixels and viewport fractions. Cameras enter and leave the list through their enable and
 * disable hooks, and the list does not own them. The conversions use the camera's position and
 * size but not its rotation.
 */
#include "platform/render/Camera.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Screen.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {
std::vector<Camera*>& Cameras() {
    static std::vector<Camera*> c;
    return c;
}
}  // namespace

Camera& Camera::MakeMain(Engine& engine, Color background, float size, Vector2 at) {
    SceneObject& object = engine.CreateObject("Main Camera");
    object.tag = "MainCamera";
    // At z -10 the plane z = 0 gets a screen depth of 10.
    object.transform.SetPosition({at.x, at.y, -10.0f});
    Camera* camera = object.AddComponent<Camera>();
    camera->orthographicSize = size;
    camera->backgroundColor = background;
    return *camera;
}

// A tagged camera wins over untagged ones; ties go to the one enabled first. Null when none is
// active.
Camera* Camera::Main() {
    Camera* first = nullptr;
    for (Camera* c : Cameras()) {
        if (!c->IsActiveAndEnabled()) continue;
        if (c->Object().tag == "MainCamera") return c;
        if (!first) first = c;
    }
    return first;
}

void Camera::OnEnable() {
    if (!listed_) Cameras().push_back(this);
    listed_ = true;
}

void Camera::OnDisable() {
    auto& v = Cameras();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    listed_ = false;
}

Camera::~Camera() {
    // Without this the list would keep a dangling pointer.
    if (listed_) OnDisable();
}

float Camera::PixelsPerUnit() const {
    // Half the height spans orthographicSize units: 1080 pixels at size 5 give 108 per unit. The
    // lower bound avoids dividing by zero.
    return static_cast<float>(Screen::Height()) / (2.0f * std::max(orthographicSize, 1e-6f));
}

float Camera::Aspect() const { return static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height()); }

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Vector3 eye = GetTransform().Position();
    const float ppu = PixelsPerUnit();
    return {(world.x - eye.x) * ppu + static_cast<float>(Screen::Width()) * 0.5f,
            (world.y - eye.y) * ppu + static_cast<float>(Screen::Height()) * 0.5f, world.z - eye.z};
}

// Inverse of WorldToScreenPoint; z is the depth in front of the camera, not a world coordinate.
Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    const Vector3 eye = GetTransform().Position();
    const float ppu = PixelsPerUnit();
    return {eye.x + (screen.x - static_cast<float>(Screen::Width()) * 0.5f) / ppu,
            eye.y + (screen.y - static_cast<float>(Screen::Height()) * 0.5f) / ppu, eye.z + screen.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    return ScreenToWorldPoint({viewport.x * static_cast<float>(Screen::Width()),
                               viewport.y * static_cast<float>(Screen::Height()), viewport.z});
}

}  // namespace engine
