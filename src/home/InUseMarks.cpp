/*
 * Keeps one badge per button and shows those whose choice equals the stored one; Reset goes before
 * the Adds, which compare against its number, and Show later switches the badges already made.
 */
#include "home/InUseMarks.h"

#include "platform/core/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"

namespace home {

void InUseMarks::Reset(int inUse) {
    // Drops only the references; the badge objects stay children of their buttons.
    marks_.clear();
    inUse_ = inUse;
}

void InUseMarks::Add(engine::SceneObject& button, int choice) {
    if (!badge) return;
    engine::SpawnOptions where;
    where.parent = &button;
    engine::SceneObject& mark = button.GetEngine().Spawn(badge, where);
    mark.name = "InUse";
    mark.SetActive(choice == inUse_);
    marks_.emplace_back(choice, &mark);
}

engine::Template InUseMarks::Badge(engine::SpritePtr sprite, float size) {
    return {"InUse", [sprite, size](engine::SceneObject& o) {
                auto* rect = o.AddComponent<engine::UiRect>();
                rect->anchorMin = rect->anchorMax = {1, 1};
                // A quarter of the badge overhangs the corner each way: at size 80, 60 lie inside
                // and 20 outside.
                rect->pivot = {0.75f, 0.75f};
                rect->sizeDelta = {size, size};
                o.AddComponent<engine::Image>(sprite)->raycastTarget = false;
            }};
}

void InUseMarks::Show(int inUse) {
    inUse_ = inUse;
    for (const auto& [choice, mark] : marks_)
        if (engine::SceneObject* m = mark.Get()) m->SetActive(choice == inUse);
}

}  // namespace home
