#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/RectMask.h"

namespace Project {

// The time bar: a mask over the bar's picture that hides it from the right as the time runs out.
class KremowkaAnimator : public engine::Component {
public:
    engine::Ref<engine::RectMask> _rectMask2D;

    void OnUpdate() override;
};

}  // namespace Project
