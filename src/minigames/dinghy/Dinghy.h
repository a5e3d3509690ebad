#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class Spawner;

// One dinghy of the row. Once the row has carried it past the left edge it goes, which lets the
// spawner lay out another place at the far end.
class Dinghy : public engine::Component {
public:
    engine::Ref<Spawner> spawner;

    void OnStart() override;
    void OnUpdate() override;
};
