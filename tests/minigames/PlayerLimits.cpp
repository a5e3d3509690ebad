/*
 * Turns an autoplayer's intended touches into queued pointer events within a finger's limits. Tap
 * and Down refuse while the finger is held or the last tap is too recent, then shake the aim and
 * let Travel move towards it. A refusal by Travel has still moved the finger, so the caller gets
 * there by asking again in later frames, each time with a newly shaken aim.
 */
#include "PlayerLimits.h"

#include <algorithm>

using engine::Vector2;

Vector2 PlayerLimits::Shake(Vector2 aim) {
    if (settings_.aimSigma <= 0.0f) return aim;
    // Both axes use the width: 0.03 on a screen 1080 pixels wide gives a deviation of 32.4 pixels.
    std::normal_distribution<float> error(0.0f, settings_.aimSigma * screen_.x);
    const Vector2 p{aim.x + error(noise_), aim.y + error(noise_)};
    return {std::clamp(p.x, 0.0f, screen_.x - 1.0f), std::clamp(p.y, 0.0f, screen_.y - 1.0f)};
}

bool PlayerLimits::Travel(Vector2 target, double now) {
    // The first call finds lastMove_ at -1e9; the cap keeps its reach to one second's travel.
    const double dt = std::min(1.0, now - lastMove_);
    lastMove_ = now;
    const float reach = static_cast<float>(settings_.fingerSpeed * dt);
    const Vector2 d{target.x - finger_.x, target.y - finger_.y};
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    if (len <= reach) {
        finger_ = target;
        return true;
    }
    finger_ = {finger_.x + d.x / len * reach, finger_.y + d.y / len * reach};
    return false;
}

bool PlayerLimits::Tap(double now, Vector2 aim) {
    if (held_ || now - lastTap_ < 1.0 / settings_.tapsPerSecond - 1e-9) return false;
    const Vector2 at = Shake(aim);
    if (!Travel(at, now)) return false;
    lastTap_ = now;
    input_->QueuePointerDown(at);
    input_->QueuePointerUp(at);
    return true;
}

bool PlayerLimits::Down(double now, Vector2 aim) {
    if (held_ || now - lastTap_ < 1.0 / settings_.tapsPerSecond - 1e-9) return false;
    const Vector2 at = Shake(aim);
    if (!Travel(at, now)) return false;
    lastTap_ = now;
    held_ = true;
    input_->QueuePointerDown(at);
    return true;
}

void PlayerLimits::MoveTo(Vector2 aim, double dt) {
    if (!held_) return;
    const float reach = static_cast<float>(settings_.fingerSpeed * dt);
    const Vector2 d{aim.x - finger_.x, aim.y - finger_.y};
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    finger_ = len <= reach ? aim : Vector2{finger_.x + d.x / len * reach, finger_.y + d.y / len * reach};
    input_->QueuePointerMove(finger_);
}

void PlayerLimits::Up() {
    if (!held_) return;
    held_ = false;
    input_->QueuePointerUp(finger_);
}
