/*
 * Plays the part of an ad network on the main thread: ads are loaded, shown, rewarded and closed
 * by a small state machine. LoadAd, Show and CloseShown only record what is to happen and put the
 * ad on a shared waiting list; a tick posted to MainThreadQueue then moves each listed ad on and
 * fires its events. The service owns the shared State, while ads and queued ticks hold it weakly,
 * so they can outlive the service. A single weak pointer to the shown ad keeps two ads from being
 * on screen together.
 */
#include "platform/services/HouseAdService.h"

#include "platform/core/MainThreadQueue.h"
#include "platform/core/Time.h"

#include <algorithm>
#include <random>
#include <vector>

namespace engine {

namespace {

// Built on first use and shared by the setter and the getter below; it holds the default service
// alive until replaced or until the program ends.
std::shared_ptr<AdService>& DefaultService() {
    static std::shared_ptr<AdService> service;
    return service;
}

template <class Handlers, class... A>
void Fire(const Handlers& handlers, const A&... args) {
    // A handler may subscribe more (a reload does): those hear the next event, not this one.
    const Handlers now = handlers;
    for (const auto& h : now)
        if (h) h(args...);
}

}  // namespace

void SetDefaultAdService(std::shared_ptr<AdService> service) { DefaultService() = std::move(service); }
AdService* DefaultAdService() { return DefaultService().get(); }

class HouseAd;

// Shared by the service and its ads. A tick locks it while it runs, so it may briefly outlive the
// service.
struct HouseAdService::State {
    HouseAdSettings settings;
    std::function<double()> clock;
    std::mt19937 random;
    HouseAdService* owner = nullptr;
    HouseAdPresenter* presenter = nullptr;
    // Everything that waits for its moment; the service looks at them at the start of each frame.
    std::vector<std::weak_ptr<HouseAd>> ads;
    std::vector<std::function<void()>> initialized;
    std::weak_ptr<HouseAd> shown;
    bool tickPosted = false;
    int shows = 0;

    double Now() const { return clock ? clock() : static_cast<double>(Time::UnscaledTime()); }
    // Rates at or beyond 0 and 1 answer without drawing a number, so they do not advance the
    // seeded sequence that later chances depend on.
    bool Chance(double p) {
        if (p <= 0.0) return false;
        if (p >= 1.0) return true;
        return std::uniform_real_distribution<double>(0.0, 1.0)(random) < p;
    }
    void Tick();
    void PostTick(const std::shared_ptr<State>& self);
};

class HouseAd : public Ad, public std::enable_shared_from_this<HouseAd> {
public:
    // The usual path is Created, Loading, Loaded, Opening, Shown, Closing, Done. A failed load or
    // show goes to Done, from which LoadAd may start again.
    enum class Stage { Created, Loading, Loaded, Opening, Shown, Closing, Done };

    HouseAd(Kind kind, std::string unit, std::shared_ptr<HouseAdService::State> state)
        : kind_(kind), unit_(std::move(unit)), state_(std::move(state)) {}

    Kind GetKind() const override { return kind_; }
    const std::string& UnitId() const override { return unit_; }
    bool IsLoaded() const override { return stage == Stage::Loaded; }

    void LoadAd(const AdRequest&) override {
        auto s = state_.lock();
        // A load is ignored while one is running, while an ad is ready or while it is on screen,
        // and also once the service is gone.
        if (!s || (stage != Stage::Created && stage != Stage::Done)) return;
        stage = Stage::Loading;
        due = s->Now() + std::max(0.0, s->settings.latencySeconds);
        // Decided now, so the outcome of each load follows from the seed alone.
        if (s->settings.off) error = "no connection to the ad server";
        else if (!s->Chance(s->settings.fillRate)) error = "no fill: no ad to show right now";
        else error.clear();
        s->ads.push_back(Self());
        s->PostTick(s);
    }

    void Show() override {
        auto s = state_.lock();
        if (!s) return;
        if (stage != Stage::Loaded) {
            Later(*s, "the ad is not loaded");
            return;
        }
        // The slot is freed by CloseShown, or by itself when the shown ad is destroyed, since the
        // pointer is weak.
        if (!s->shown.expired()) {
            Later(*s, "another ad is on screen");
            return;
        }
        stage = Stage::Done;  // a show uses the ad up, whatever comes of it
        if (s->Chance(s->settings.showFailureRate)) {
            Later(*s, "the ad could not be shown");
            return;
        }
        stage = Stage::Opening;
        // The running count wraps over the cards: shows 0, 1, 2, 3 get cards 0, 1, 2, 0.
        card = s->shows++ % HouseAdService::kCards;
        shownAt = s->Now();
        // Set before the presenter opens, so that Current() already describes this ad if the
        // presenter asks from inside Open. OnAdOpening follows only at the next tick.
        s->shown = Self();
        if (s->presenter && s->owner) s->presenter->Open(*s->owner);
        s->ads.push_back(Self());
        s->PostTick(s);
    }

    std::shared_ptr<HouseAd> Self() { return shared_from_this(); }

    double Countdown() const {
        return kind_ == Kind::Rewarded ? HouseAdService::kRewardSeconds : HouseAdService::kInterstitialCloseSeconds;
    }

    // Runs at the start of a frame; true while it still waits for something.
    bool Tick(HouseAdService::State& s) {
        const double now = s.Now();
        if (!showError.empty()) {
            const AdError e{showError};
            // Copied and cleared before the handlers run, because a handler may call Show again
            // and leave a new message here.
            showError.clear();
            Fire(OnAdFailedToShow, e);
        }
        switch (stage) {
            case Stage::Loading:
                // A load at 10.0 with a latency of 0.5 has due at 10.5, and the first tick at or
                // after that time answers it.
                if (now < due) return true;
                if (error.empty()) {
                    // The stage changes before the event, so a handler may call Show at once. Show
                    // lists the ad again itself, which is why returning false below does not lose
                    // it.
                    stage = Stage::Loaded;
                    Fire(OnAdLoaded);
                } else {
                    stage = Stage::Done;
                    Fire(OnAdFailedToLoad, AdError{error});
                }
                return false;
            case Stage::Opening:
                stage = Stage::Shown;
                Fire(OnAdOpening);
                return true;
            case Stage::Shown:
                // The stage stays Shown for many ticks; earned keeps the reward from firing in
                // each of them.
                if (kind_ == Kind::Rewarded && !earned && now - shownAt >= Countdown()) {
                    earned = true;
                    Fire(OnUserEarnedReward, AdReward{"coins", 1.0});
                }
                return true;
            case Stage::Closing:
                stage = Stage::Done;
                // Closed on the very frame the countdown ran out, before the reward was handed over.
                if (kind_ == Kind::Rewarded && !earned && closedAt - shownAt >= Countdown()) {
                    earned = true;
                    Fire(OnUserEarnedReward, AdReward{"coins", 1.0});
                }
                Fire(OnAdClosed);
                return false;
            default:
                return false;
        }
    }

    // A failed show is told at the start of a later frame, like every other event.
    void Later(HouseAdService::State& s, std::string message) {
        // There is one slot, so a second failure before the next tick replaces the first message.
        showError = std::move(message);
        s.ads.push_back(Self());
        s.PostTick(state_.lock());
    }

    Stage stage = Stage::Created;
    double due = 0.0;
    double shownAt = 0.0;
    int card = 0;
    bool earned = false;
    std::string error;
    std::string showError;
    double closedAt = 0.0;

private:
    Kind kind_;
    std::string unit_;
    std::weak_ptr<HouseAdService::State> state_;
};

// Keeps at most one tick queued, however many ads ask. The queued call holds State weakly, so
// after the service is destroyed it does nothing.
void HouseAdService::State::PostTick(const std::shared_ptr<State>& self) {
    if (tickPosted) return;
    tickPosted = true;
    std::weak_ptr<State> weak = self;
    MainThreadQueue::Post([weak] {
        if (auto s = weak.lock()) {
            // Cleared before Tick, so that a handler's own PostTick can queue the next one; the
            // call after it then finds the flag set and returns.
            s->tickPosted = false;
            s->Tick();
            // Still waiting for something: look again next frame.
            if (!s->ads.empty() || !s->initialized.empty()) s->PostTick(s);
        }
    });
}

void HouseAdService::State::Tick() {
    // Taken out before the calls, so a callback that calls Initialize again waits for the next
    // tick instead of changing the list being walked.
    const auto done = std::move(initialized);
    initialized.clear();
    for (const auto& d : done)
        if (d) d();
    // Handlers may load or show more while this runs; they join the list for the next frame.
    std::vector<std::weak_ptr<HouseAd>> now;
    now.swap(ads);
    std::vector<std::weak_ptr<HouseAd>> keep;
    for (const auto& weak : now) {
        auto ad = weak.lock();
        if (!ad) continue;
        // An ad can be listed twice: CloseShown adds one that its Shown stage had already kept.
        // Only ads kept earlier in this tick are skipped; a second pass over a closed ad finds
        // Done and does nothing, unless a handler reloaded it.
        const bool duplicate = std::any_of(keep.begin(), keep.end(), [&](const auto& k) { return k.lock() == ad; });
        if (duplicate) continue;
        if (ad->Tick(*this)) keep.push_back(ad);
    }
    ads.insert(ads.end(), keep.begin(), keep.end());
}

HouseAdService::HouseAdService(HouseAdSettings settings, std::function<double()> clock)
    : state_(std::make_shared<State>()) {
    state_->owner = this;
    state_->settings = settings;
    state_->clock = std::move(clock);
    state_->random.seed(settings.seed);
}

HouseAdService::~HouseAdService() {
    // A service destroyed from within a handler leaves State alive until that tick ends; the null
    // owner stops a later Show from handing the presenter a dead service.
    state_->owner = nullptr;
    // Whatever is on screen goes with the service, so nothing keeps a hold on it.
    if (state_->presenter && !state_->shown.expired()) state_->presenter->Close();
}

void HouseAdService::SetSettings(const HouseAdSettings& settings) {
    state_->settings = settings;
    // Restarts the random sequence even when the seed is unchanged. Loads already waiting keep the
    // outcome and due time they were given.
    state_->random.seed(settings.seed);
}

const HouseAdSettings& HouseAdService::Settings() const { return state_->settings; }

// Not owned: the presenter must outlive the service or be replaced with nullptr first, as the
// destructor may still call it.
void HouseAdService::SetPresenter(HouseAdPresenter* presenter) { state_->presenter = presenter; }

void HouseAdService::Initialize(std::function<void()> completed) {
    state_->initialized.push_back(std::move(completed));
    state_->PostTick(state_);
}

std::shared_ptr<Ad> HouseAdService::CreateRewardedAd(const std::string& unitId) {
    return std::make_shared<HouseAd>(Ad::Kind::Rewarded, unitId, state_);
}

std::shared_ptr<Ad> HouseAdService::CreateInterstitialAd(const std::string& unitId) {
    return std::make_shared<HouseAd>(Ad::Kind::Interstitial, unitId, state_);
}

std::optional<HouseAdService::Showing> HouseAdService::Current() const {
    auto ad = state_->shown.lock();
    if (!ad || (ad->stage != HouseAd::Stage::Opening && ad->stage != HouseAd::Stage::Shown)) return std::nullopt;
    // An interstitial shown at 10.0 has 3 - 1 = 2 seconds left at 11.0 and cannot be closed yet;
    // from 13.0 on it has 0 left and can.
    const double left = std::max(0.0, ad->Countdown() - (state_->Now() - ad->shownAt));
    // A rewarded ad may be left at any time, but only one watched to the end pays.
    const bool closable = ad->GetKind() == Ad::Kind::Rewarded || left <= 0.0;
    return Showing{ad->GetKind(), ad->card, left, closable};
}

bool HouseAdService::CloseShown(bool evenIfCounting) {
    auto current = Current();
    auto ad = state_->shown.lock();
    if (!current || !ad || (!current->closable && !evenIfCounting)) return false;
    ad->stage = HouseAd::Stage::Closing;
    // Noted now because the reward is settled and OnAdClosed fired only in a later tick.
    ad->closedAt = state_->Now();
    // Frees the screen at once, so another ad may be shown even before this one's OnAdClosed has
    // fired.
    state_->shown.reset();
    if (state_->presenter) state_->presenter->Close();
    state_->ads.push_back(ad);
    state_->PostTick(state_);
    return true;
}

}  // namespace engine
