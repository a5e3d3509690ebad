/*
 * Writes the forecast into the panel's texts. Show reads the needs, the sleeping flag, the clock
 * and the quiet hours, has NeedForecast::Make work out the times, and turns the result into text
 * keys with local times as arguments. The same forecast goes to the log, and the night line takes
 * its wording from how the needs fare against the quiet hours.
 */
#include "home/NeedForecastView.h"

#include "foundation/SaveKeys.h"
#include "pet/NeedForecast.h"
#include "pet/QuietHours.h"
#include "pet/Stats.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/storage/SaveStore.h"

#include <string>

namespace home {

namespace {

// In local time, whatever language the panel speaks: "Forecast: hunger 2024-01-01T16:40:00, ...".
void Log(const pet::NeedForecast& forecast, const pet::QuietHours& quiet) {
    std::string line = "Forecast:";
    for (pet::Need need : pet::kNeeds) {
        const auto& at = forecast.lowAt[static_cast<std::size_t>(need)];
        line += std::string(" ") + pet::NeedName(need) + " " + (at ? at->ToLocal().ToIsoString() : "never") + ",";
    }
    using Night = pet::NeedForecast::Night;
    if (quiet.Off()) {
        line += " no quiet hours";
    } else {
        line += " quiet hours " + forecast.quiet.start.ToLocal().ToIsoString() + " to " +
                forecast.quiet.end.ToLocal().ToIsoString() + ": ";
        line += forecast.night == Night::FineThrough   ? "fine through them"
                : forecast.night == Night::DropsInside ? "low inside them"
                                                       : "low before them";
    }
    engine::Log(line);
}

}  // namespace

void NeedForecastView::Show() {
    const pet::Stats* stats = pet::Stats::Instance();
    // Without stats the lines keep the text they had.
    if (!stats) return;
    const bool sleeping = engine::SaveStore::Current().GetInt(foundation::SaveKeys::kSleeping) == 1;
    // One reading of the clock serves the whole method, so the forecast and the comparisons below
    // share the same moment.
    const engine::DateTime now = engine::Clock::UtcNow();
    const pet::QuietHours quiet = pet::QuietHours::Load();
    const pet::NeedForecast forecast = pet::NeedForecast::Make(stats->Needs(), sleeping, now, quiet);
    for (pet::Need need : pet::kNeeds) {
        const auto i = static_cast<std::size_t>(need);
        engine::Text* t = lines[i].Get();
        if (!t) continue;
        const std::string key = std::string("forecast.") + pet::NeedName(need);
        const auto& at = forecast.lowAt[i];
        // A time equal to now or already past reads as now, so a clock time is shown for future
        // moments alone.
        if (!at)
            t->SetKey(key + ".never");
        else if ((*at - now).ticks <= 0)
            t->SetKey(key + ".now");
        else
            t->SetKey(key + ".at", {pet::NeedForecast::LocalClock(*at, now)});
    }
    // Logged before the check below, so the log line appears even when there is no night text to
    // fill.
    Log(forecast, quiet);
    engine::Text* t = night.Get();
    if (!t) return;
    using Night = pet::NeedForecast::Night;
    // For DropsInside the start decides the wording: with forecast.quiet.start at 22:00, a look at
    // 20:00 gets the visit text naming 22:00, one at 23:00 the during text. The last case shows
    // the hours as chosen in the settings.
    if (quiet.Off())
        t->SetKey("forecast.quiet.off");
    else if (forecast.night == Night::FineThrough)
        t->SetKey("forecast.fine", {pet::NeedForecast::LocalClock(forecast.quiet.end, now)});
    else if (forecast.night == Night::DropsInside && (forecast.quiet.start - now).ticks > 0)
        t->SetKey("forecast.visit", {pet::NeedForecast::LocalClock(forecast.quiet.start, now)});
    else if (forecast.night == Night::DropsInside)
        t->SetKey("forecast.during");
    else
        t->SetKey("forecast.quiet", {pet::QuietHours::Clock(quiet.start), pet::QuietHours::Clock(quiet.end)});
}

}  // namespace home
