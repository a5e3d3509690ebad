/*
 * Admits connections while both the total and the per-address bound hold. TryAdmit counts one and
 * returns a Ticket; destroying or overwriting that ticket gives the place back through Release.
 * Tickets point to their counter, so it must outlive them.
 */
#include "server/ConnectionCounter.h"

namespace cloudserver {

ConnectionCounter::Ticket& ConnectionCounter::Ticket::operator=(Ticket&& other) noexcept {
    if (this != &other) {
        if (counter_) counter_->Release(address_);
        counter_ = other.counter_;
        address_ = std::move(other.address_);
        // The emptied ticket must not release the same place again.
        other.counter_ = nullptr;
    }
    return *this;
}

ConnectionCounter::Ticket::~Ticket() {
    if (counter_) counter_->Release(address_);
}

std::optional<ConnectionCounter::Ticket> ConnectionCounter::TryAdmit(const std::string& address, Refused& why) {
    std::lock_guard lock(mutex_);
    why = Refused::None;
    if (maxTotal_ > 0 && total_ >= maxTotal_) why = Refused::Total;
    std::size_t& mine = perAddress_[address];
    if (why == Refused::None && maxPerAddress_ > 0 && mine >= maxPerAddress_) why = Refused::Address;
    if (why != Refused::None) {
        // The lookup above created an entry at 0; without this, each refused new address would
        // stay in the map.
        if (mine == 0) perAddress_.erase(address);
        return std::nullopt;
    }
    ++mine;
    ++total_;
    return Ticket(this, address);
}

void ConnectionCounter::Release(const std::string& address) {
    std::lock_guard lock(mutex_);
    --total_;
    auto it = perAddress_.find(address);
    if (it != perAddress_.end() && --it->second == 0) perAddress_.erase(it);
}

std::size_t ConnectionCounter::Total() const {
    std::lock_guard lock(mutex_);
    return total_;
}

bool ConnectionCounter::Crowded() const {
    std::lock_guard lock(mutex_);
    // Doubling avoids a rounded half: with a bound of 5, 3 is crowded and 2 is not.
    return maxTotal_ > 0 && total_ * 2 > maxTotal_;
}

}  // namespace cloudserver
