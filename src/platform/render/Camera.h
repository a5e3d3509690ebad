#pragma once

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"

namespace engine {

class Engine;

// An orthographic camera looking down the z axis. `orthographicSize` is half the height of the
// view in world units; the width follows the screen's aspect. Screen points are in pixels from
// the bottom-left corner, y upwards; viewport points run from (0, 0) bottom-left to (1, 1).
class Camera : public Cloneable<Camera> {
public:
    float orthographicSize = 5.0f;
    float nearClipPlane = 0.3f;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};

    // The camera tagged "MainCamera", else the first enabled camera; none without one.
    static Camera* Main();
    // A scene's "Main Camera", tagged so, looking at `at` from the usual distance.
    static Camera& MakeMain(Engine& engine, Color background, float orthographicSize = 5.0f, Vector2 at = {});

    Vector3 WorldToScreenPoint(Vector3 world) const;
    // z of the screen point is the distance in front of the camera.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    // Screen pixels per world unit.
    float PixelsPerUnit() const;
    float Aspect() const;

    void OnEnable() override;
    void OnDisable() override;
    ~Camera() override;

private:
    bool listed_ = false;
};

}  // namespace engine
