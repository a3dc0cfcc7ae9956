#pragma once
// What the game asks of the advertising service: a screen fires Hub::ShowRewardedVideo or
// Hub::ShowInterstitial with itself as listener, and the advertising adapter calls it back.
//
// Every rewarded-video request ends with exactly one closed or failed call (a reward, when earned,
// comes before the closed call). Listeners may be destroyed while their request is outstanding: the
// adapter holds a ListenerLifetime::Token and skips a listener that is gone.

#include <cstdint>
#include <memory>

namespace Data::Contracts {

enum class RVShowReason : int32_t { Unlock = 0, Multiplier = 1, Skin = 2, Craft = 3 };

// Lets whoever answers later tell whether the listener still exists. Copies and moves of a listener
// get a lifetime of their own.
class ListenerLifetime {
public:
    class Token {
    public:
        Token() = default;
        bool IsAlive() const { return !_alive.expired(); }

    private:
        friend class ListenerLifetime;
        explicit Token(std::weak_ptr<const int> alive) : _alive(std::move(alive)) {}
        std::weak_ptr<const int> _alive;
    };

    ListenerLifetime() = default;
    ListenerLifetime(const ListenerLifetime&) : ListenerLifetime() {}
    ListenerLifetime& operator=(const ListenerLifetime&) { return *this; }
    // Valid as long as this object exists.
    Token LifetimeToken() const { return Token(_alive); }

protected:
    ~ListenerLifetime() = default;

private:
    std::shared_ptr<const int> _alive = std::make_shared<const int>(0);
};

class IRewardedVideoListener : public ListenerLifetime {
public:
    virtual ~IRewardedVideoListener() = default;
    // Why the video is asked for; the adapter reports it with the tracking signals.
    virtual RVShowReason ShowReason() const = 0;
    virtual void RewardedVideoAdClosedEvent() = 0;
    // The video was watched to its reward; the listener grants the reward here.
    virtual void RewardedVideoAdRewardedEvent() = 0;
    virtual void RewardedVideoAdShowFailedEvent() = 0;
};

class IInterstitialListener : public ListenerLifetime {
public:
    virtual ~IInterstitialListener() = default;
    virtual void InterstitialAdClosedEvent() = 0;
    virtual void InterstitialAdShowFailedEvent() = 0;
};

}  // namespace Data::Contracts
