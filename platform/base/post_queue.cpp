/*
 * Posted items travel from any thread through a mutex-guarded deque to the user-interface thread,
 * where Dispatch finds each receiver in a map kept without the lock. Post calls the wake function
 * outside the lock, and only when the queue was empty, so one wake covers a batch.
 */
#include "platform/base/post_queue.h"

#include <algorithm>
#include <utility>

namespace ko {

CPostQueue::CPostQueue(std::function<void()> wake) : m_wake(std::move(wake)) {}

void CPostQueue::SetWake(std::function<void()> wake) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_wake = std::move(wake);
}

int CPostQueue::Register(IPostReceiver* receiver) {
    // Ids count up from 1, so an id left in a stale message does not name a later receiver.
    const int id = m_nextId++;
    m_receivers[id] = receiver;
    return id;
}

void CPostQueue::Unregister(int id) {
    m_receivers.erase(id);
    std::lock_guard<std::mutex> guard(m_lock);
    m_items.erase(std::remove_if(m_items.begin(), m_items.end(),
                                 [id](const Item& item) { return item.id == id; }),
                  m_items.end());
}

void CPostQueue::Post(int id, int message, uintptr_t lparam) {
    std::function<void()> wake;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        const bool wasEmpty = m_items.empty();
        m_items.push_back({id, message, lparam});
        if (wasEmpty) wake = m_wake;
    }
    if (wake) wake();
}

size_t CPostQueue::Dispatch(size_t max) {
    size_t delivered = 0;
    while (delivered < max) {
        Item item;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            if (m_items.empty()) break;
            item = m_items.front();
            m_items.pop_front();
        }
        auto it = m_receivers.find(item.id);
        if (it == m_receivers.end()) continue;
        ++delivered;
        // The lock is already released, so the receiver may post, unregister or dispatch again.
        it->second->OnPosted(item.message, item.lparam);
    }
    return delivered;
}

size_t CPostQueue::Pending() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_items.size();
}

}  // namespace ko
