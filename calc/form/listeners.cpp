#include "calc/form/listeners.h"

#include <algorithm>

namespace tamsel {

Listeners::Subscription& Listeners::Subscription::operator=(Subscription&& other) noexcept
{
    if (this != &other) {
        reset();
        entries_ = std::move(other.entries_);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

void Listeners::Subscription::reset()
{
    if (const std::shared_ptr<Entries> entries = entries_.lock())
        std::erase_if(entries->list, [this](const auto& entry) { return entry.first == id_; });
    entries_.reset();
    id_ = 0;
}

Listeners::Subscription Listeners::subscribe(std::function<void()> listener)
{
    const std::uint64_t id = entries_->next++;
    entries_->list.emplace_back(id, std::move(listener));
    return Subscription(entries_, id);
}

void Listeners::notify() const
{
    // The list may change while it is told: each listener is looked up
    // again, and one added meanwhile hears of the next change only.
    const std::shared_ptr<Entries> entries = entries_;
    std::vector<std::uint64_t> ids;
    ids.reserve(entries->list.size());
    for (const auto& entry : entries->list)
        ids.push_back(entry.first);
    for (const std::uint64_t id : ids) {
        const auto it = std::find_if(entries->list.begin(), entries->list.end(),
                                     [id](const auto& entry) { return entry.first == id; });
        if (it == entries->list.end())
            continue;
        const std::function<void()> listener = it->second; // it may unsubscribe itself
        listener();
    }
}

} // namespace tamsel
