/*
 * Keeps the one installed factory that AddTo calls; Install must run first, since AddTo gives
 * nullptr until a factory is set.
 */
#include "foundation/SceneAds.h"

#include "platform/core/SceneObject.h"

namespace foundation {

namespace {

SceneAds::Factory& Installed() {
    static SceneAds::Factory factory;
    return factory;
}

}  // namespace

void SceneAds::Install(Factory factory) { Installed() = std::move(factory); }

SceneAds* SceneAds::AddTo(engine::SceneObject& object) { return Installed() ? Installed()(object) : nullptr; }

}  // namespace foundation
