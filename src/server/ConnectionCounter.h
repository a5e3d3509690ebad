#pragma once

#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace cloudserver {

// The open connections, in all and per client address, under the server's two bounds. A
// connection holds its Ticket for as long as it is open.
class ConnectionCounter {
public:
    // 0 for either bound: none.
    ConnectionCounter(std::size_t maxTotal, std::size_t maxPerAddress) : maxTotal_(maxTotal), maxPerAddress_(maxPerAddress) {}
    ConnectionCounter(const ConnectionCounter&) = delete;
    ConnectionCounter& operator=(const ConnectionCounter&) = delete;

    class Ticket {
    public:
        Ticket() = default;
        Ticket(Ticket&& other) noexcept : counter_(other.counter_), address_(std::move(other.address_)) { other.counter_ = nullptr; }
        Ticket& operator=(Ticket&& other) noexcept;
        Ticket(const Ticket&) = delete;
        Ticket& operator=(const Ticket&) = delete;
        ~Ticket();

    private:
        friend class ConnectionCounter;
        Ticket(ConnectionCounter* counter, std::string address) : counter_(counter), address_(std::move(address)) {}
        ConnectionCounter* counter_ = nullptr;
        std::string address_;
    };

    enum class Refused { None, Total, Address };
    // A ticket for one more connection from `address`, or which bound it would break.
    std::optional<Ticket> TryAdmit(const std::string& address, Refused& why);

    std::size_t Total() const;
    // Over half the total bound: idle connections are closed once their time is up.
    bool Crowded() const;

private:
    void Release(const std::string& address);

    const std::size_t maxTotal_;
    const std::size_t maxPerAddress_;
    mutable std::mutex mutex_;
    std::size_t total_ = 0;
    std::unordered_map<std::string, std::size_t> perAddress_;
};

}  // namespace cloudserver
