// Messages posted from any thread to receivers that live on the user-interface thread, delivered
// there in the order they were posted. A receiver that goes away takes its pending messages with
// it, so nothing is ever delivered to an object that no longer exists.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <unordered_map>

namespace ko {

class IPostReceiver {
public:
    virtual ~IPostReceiver() = default;
    // A posted message, on the user-interface thread.
    virtual void OnPosted(int message, uintptr_t lparam) = 0;
};

class CPostQueue {
public:
    // `wake` is called (on the posting thread) when a message arrives in an empty queue: the
    // user-interface side then arranges for Dispatch to run on its thread.
    explicit CPostQueue(std::function<void()> wake = {});
    CPostQueue(const CPostQueue&) = delete;
    CPostQueue& operator=(const CPostQueue&) = delete;

    void SetWake(std::function<void()> wake);

    // A receiver's id (never 0), valid until Unregister. User-interface thread.
    int Register(IPostReceiver* receiver);
    // Forgets the receiver and drops its pending messages. User-interface thread.
    void Unregister(int id);

    // Any thread. A message for an id that is not registered is dropped at delivery.
    void Post(int id, int message, uintptr_t lparam);

    // Delivers pending messages in order (at most `max`), each to its receiver when it is still
    // registered; messages posted meanwhile are delivered too. Returns how many were delivered.
    // A receiver may run a nested Dispatch (a modal box pumping messages). User-interface thread.
    size_t Dispatch(size_t max = SIZE_MAX);

    size_t Pending() const;

private:
    struct Item {
        int id;
        int message;
        uintptr_t lparam;
    };

    mutable std::mutex m_lock;
    std::deque<Item> m_items;
    std::function<void()> m_wake;
    std::unordered_map<int, IPostReceiver*> m_receivers;  // user-interface thread only
    int m_nextId = 1;
};

// Where a sender posts: a queue and the id of a receiver registered with it.
struct PostTarget {
    CPostQueue* queue = nullptr;
    int id = 0;
    void Post(int message, uintptr_t lparam) const {
        if (queue) queue->Post(id, message, lparam);
    }
};

// A receiver's registration, undone (with its pending messages dropped) when it ends.
class CPostRegistration {
public:
    CPostRegistration() = default;
    ~CPostRegistration() { Reset(); }
    CPostRegistration(const CPostRegistration&) = delete;
    CPostRegistration& operator=(const CPostRegistration&) = delete;

    void Register(CPostQueue& queue, IPostReceiver* receiver) {
        Reset();
        m_target = {&queue, queue.Register(receiver)};
    }
    void Reset() {
        if (m_target.queue) m_target.queue->Unregister(m_target.id);
        m_target = {};
    }
    const PostTarget& Target() const { return m_target; }

private:
    PostTarget m_target;
};

}  // namespace ko
