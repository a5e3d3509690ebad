/*
 * Shows and changes the two ends of the quiet hours. No copy is kept here: a move loads the saved
 * hours, shifts one end, saves them and calls Refresh, which reads them back for the texts.
 */
#include "home/QuietHoursPanel.h"

#include "pet/QuietHours.h"

namespace home {

void QuietHoursPanel::Open() {
    // Filled before the panel is shown, so it never opens on old hours.
    Refresh();
    if (engine::SceneObject* p = panel.Get()) p->SetActive(true);
}

void QuietHoursPanel::Close() {
    if (engine::SceneObject* p = panel.Get()) p->SetActive(false);
}

void QuietHoursPanel::MoveStart(int steps) {
    pet::QuietHours q = pet::QuietHours::Load();
    q.start = pet::QuietHours::Moved(q.start, steps);
    q.Save();
    // Must follow Save, since Refresh loads the saved hours afresh.
    Refresh();
}

void QuietHoursPanel::MoveEnd(int steps) {
    pet::QuietHours q = pet::QuietHours::Load();
    q.end = pet::QuietHours::Moved(q.end, steps);
    q.Save();
    Refresh();
}

void QuietHoursPanel::Refresh() {
    const pet::QuietHours q = pet::QuietHours::Load();
    const std::string from = pet::QuietHours::Clock(q.start), to = pet::QuietHours::Clock(q.end);
    if (engine::Text* t = startText.Get()) t->SetPlain(from);
    if (engine::Text* t = endText.Get()) t->SetPlain(to);
    if (engine::Text* t = summary.Get()) {
        if (q.Off())
            t->SetKey("settings.quiet.off");
        else
            t->SetKey("settings.quiet", {from, to});
    }
}

}  // namespace home
