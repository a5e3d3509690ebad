#pragma once

#include "foundation/StaticInstance.h"
#include "platform/core/Color.h"

#include <vector>

namespace home {

// The body-part palette. The wardrobe's colour buttons and the saved "Color" + part choices
// index it, so the home scene and the wardrobe hold the same list in the same order.
class ColorsManager : public foundation::StaticInstance<ColorsManager> {
public:
    std::vector<engine::Color> colors;
};

}  // namespace home
