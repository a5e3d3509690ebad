/*
 * Turns an autoplayer's decisions into input a person could have made. World or screen points are
 * first converted to reference pixels; presses then pass the tap-gap check and moves are cut to
 * the finger's reach. Each accepted action goes to the input player and, in the same order, into
 * the text lines that replay it.
 */
#include "HumanLimits.h"

#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace engine;

HumanLimits::HumanLimits(InputPlayer& input, Limits limits, std::uint32_t seed)
    : input_(&input), limits_(limits), random_(seed) {}

float HumanLimits::Noise() {
    // Without an aim error no random number is drawn, and the distribution below needs a deviation
    // above zero.
    if (limits_.aimError <= 0.0) return 0.0f;
    std::normal_distribution<float> error(0.0f, static_cast<float>(limits_.aimError * Screen::Width()));
    return error(random_);
}

Vector2 HumanLimits::ToReference(Vector2 world) {
    const Camera* cam = Camera::Main();
    // With no main camera the point falls back to screen (0, 0), the bottom-left corner.
    const Vector3 s = cam ? cam->WorldToScreenPoint({world.x, world.y, 0.0f}) : Vector3{};
    return ScreenToReference({s.x, s.y});
}

Vector2 HumanLimits::ScreenToReference(Vector2 screen) {
    // The input file's own scale, which is the same whichever way the screen is turned.
    const float scale = InputPlayer::ReferenceToScreen({1.0f, 0.0f}).x;
    // Reference y runs down from the top, so y is flipped before scaling: at height 1920 and scale
    // 1, y 1500 becomes 420.
    return {screen.x / scale, (static_cast<float>(Screen::Height()) - screen.y) / scale};
}

Vector2 HumanLimits::DrawnHalf(const SceneObject& o) {
    const auto* r = o.GetComponent<SpriteRenderer>();
    if (!r || !r->sprite) return {0.0f, 0.0f};
    return r->sprite->WorldSize() * 0.5f;
}

bool HumanLimits::Down(double now, Vector2 reference) {
    // A refused press changes no state, so the caller can simply try again on a later frame.
    if (!CanPress(now)) return false;
    finger_ = reference;
    Queue(InputAction::Kind::Down, now, finger_);
    pressed_ = true;
    lastPress_ = now;
    return true;
}

void HumanLimits::Up(double now) {
    // Lifts where the finger last was; the tap gap still counts from the press, not from here.
    Queue(InputAction::Kind::Up, now, finger_);
    pressed_ = false;
}

bool HumanLimits::Tap(double now, Vector2 reference) {
    if (!CanPress(now)) return false;
    finger_ = reference;
    Queue(InputAction::Kind::Tap, now, finger_);
    lastPress_ = now;
    return true;
}

void HumanLimits::Key(double now, const std::string& name) {
    InputAction a;
    a.kind = InputAction::Kind::Key;
    a.at = now;
    a.key = KeyFromName(name);
    input_->Add(a);
    char line[128];
    std::snprintf(line, sizeof line, "at %.17g key %s", now, name.c_str());
    lines_.emplace_back(line);
}

void HumanLimits::MoveToward(double now, Vector2 aim, double seconds) {
    const float reach = static_cast<float>(limits_.maxSpeed * seconds);
    const Vector2 d{aim.x - finger_.x, aim.y - finger_.y};
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    if (length < 0.5f) return;
    // At 3000 a second, a 1/60 s frame reaches 50: an aim 200 away gives k = 0.25, a nearer one is
    // hit exactly.
    const float k = length > reach ? reach / length : 1.0f;
    finger_ = {finger_.x + d.x * k, finger_.y + d.y * k};
    Queue(InputAction::Kind::Move, now, finger_);
}

void HumanLimits::Queue(InputAction::Kind kind, double at, Vector2 reference) {
    InputAction a;
    a.kind = kind;
    a.at = at;
    a.from = a.to = reference;
    input_->Add(a);
    const char* verb = kind == InputAction::Kind::Down ? "down"
                       : kind == InputAction::Kind::Up ? "up"
                       : kind == InputAction::Kind::Tap ? "tap"
                                                        : "move";
    // Exact to the bit, so that the file replays this very run.
    char line[128];
    // 17 significant digits restore any double and 9 any float.
    std::snprintf(line, sizeof line, "at %.17g %s %.9g %.9g", at, verb, static_cast<double>(reference.x),
                  static_cast<double>(reference.y));
    lines_.emplace_back(line);
}
