#pragma once

namespace engine {
class Engine;
class SceneObject;
}  // namespace engine

namespace home {
class NeedForecastView;
class PanelBackKey;
class QuietHoursPanel;

// The home scene's builders for the time the player is away: the welcome-back card, the level
// panel's forecast and the quiet hours chosen from the settings.
void BuildWelcomeBack(engine::Engine& engine, PanelBackKey& back);
// The forecast's lines, in the level panel from `top` (canvas units from its centre) down.
NeedForecastView& BuildForecast(engine::SceneObject& levelPanel, float top);
// The settings' quiet-hours button at `y` of `settingsPanel`, and the chooser it opens, on a
// canvas above the settings.
QuietHoursPanel& BuildQuietHours(engine::Engine& engine, engine::SceneObject& settingsPanel, float y,
                                 PanelBackKey& back);

}  // namespace home
