#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"

namespace home {

// The quiet hours, chosen from the settings: when they begin and end, each moved by half an
// hour and kept at once. The forecast plans around them.
class QuietHoursPanel : public engine::Component {
public:
    // Scene data.
    engine::Ref<engine::SceneObject> panel;
    engine::Ref<engine::Text> startText;
    engine::Ref<engine::Text> endText;
    engine::Ref<engine::Text> summary;  // the settings' button: "Quiet hours 22:00–08:00"

    void OnStart() override { Refresh(); }

    void Open();
    void Close();
    void MoveStart(int steps);
    void MoveEnd(int steps);

private:
    void Refresh();
};

}  // namespace home
