#pragma once

#include "platform/services/AdService.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine {

// How the house ads behave: the knobs a test or a player on the command line turns.
struct HouseAdSettings {
    bool off = false;              // every load fails, as it does for a player with no network
    double fillRate = 1.0;         // the share of loads that get an ad
    double showFailureRate = 0.0;  // the share of shows that fail
    double latencySeconds = 0.5;   // real seconds from a load to its answer
    std::uint32_t seed = 1;
};

class HouseAdService;

// Draws the ad being shown. The service decides what is shown and when it may close; the game
// draws it with its own art and hands the player's close back through CloseShown.
class HouseAdPresenter {
public:
    virtual ~HouseAdPresenter() = default;
    virtual void Open(HouseAdService& service) = 0;
    virtual void Close() = 0;
};

// The ads the game serves itself, with no network: cards for the game's own scenes. A rewarded
// ad earns its reward after kRewardSeconds on screen and may be closed from then on; an
// interstitial may be closed after kInterstitialCloseSeconds. The countdowns run in real time,
// since the game under the card stands still.
class HouseAdService : public AdService {
public:
    static constexpr double kRewardSeconds = 5.0;
    static constexpr double kInterstitialCloseSeconds = 3.0;
    static constexpr int kCards = 3;

    // `clock` is in real seconds; the engine's unscaled time unless a test gives its own.
    explicit HouseAdService(HouseAdSettings settings = {}, std::function<double()> clock = {});
    ~HouseAdService() override;

    void SetSettings(const HouseAdSettings& settings);
    const HouseAdSettings& Settings() const;
    void SetPresenter(HouseAdPresenter* presenter);

    void Initialize(std::function<void()> completed) override;
    std::shared_ptr<Ad> CreateRewardedAd(const std::string& unitId) override;
    std::shared_ptr<Ad> CreateInterstitialAd(const std::string& unitId) override;

    struct Showing {
        Ad::Kind kind;
        int card;              // 0 .. kCards - 1
        double secondsLeft;    // until the reward (rewarded) or the close (interstitial)
        bool closable;
    };
    // The ad on screen now, if any.
    std::optional<Showing> Current() const;
    // The player's close. Refused (false) while an interstitial's countdown still runs, unless
    // the card is gone anyway (its scene was left).
    bool CloseShown(bool evenIfCounting = false);

    struct State;

private:
    std::shared_ptr<State> state_;
};

}  // namespace engine
