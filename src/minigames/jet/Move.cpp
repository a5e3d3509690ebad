/*
 * Shifts its object left by speed times frame time, so frame rate doesn't matter.
 */
#include "minigames/jet/Move.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace TurtleJet {

void Move::OnUpdate() { GetTransform().Translate(engine::Vector3{-1.0f, 0.0f, 0.0f} * (speed * engine::Time::DeltaTime())); }

}  // namespace TurtleJet
