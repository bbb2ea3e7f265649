#pragma once
// Who wants to hear of a change: any number of listeners, each subscribed
// for as long as it keeps its subscription. Subscriptions end in any order,
// and a list may die before them.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace tamsel {

class Listeners {
    struct Entries;

public:
    // Unsubscribes when destroyed or reset.
    class Subscription {
    public:
        Subscription() = default;
        Subscription(Subscription&& other) noexcept { *this = std::move(other); }
        Subscription& operator=(Subscription&& other) noexcept;
        Subscription(const Subscription&) = delete;
        Subscription& operator=(const Subscription&) = delete;
        ~Subscription() { reset(); }
        void reset();

    private:
        friend class Listeners;
        Subscription(std::weak_ptr<Entries> entries, std::uint64_t id) : entries_(std::move(entries)), id_(id) {}
        std::weak_ptr<Entries> entries_;
        std::uint64_t id_ = 0;
    };

    Listeners() : entries_(std::make_shared<Entries>()) {}
    Listeners(const Listeners&) = delete;
    Listeners& operator=(const Listeners&) = delete;

    [[nodiscard]] Subscription subscribe(std::function<void()> listener);
    // Calls every listener in the order they subscribed. One that
    // unsubscribes another during the call keeps that one from being called.
    void notify() const;
    std::size_t size() const { return entries_->list.size(); }

private:
    struct Entries {
        std::vector<std::pair<std::uint64_t, std::function<void()>>> list;
        std::uint64_t next = 1;
    };
    std::shared_ptr<Entries> entries_;
};

} // namespace tamsel
