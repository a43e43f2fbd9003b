// Posted messages: order, receivers that go away, nested delivery, the wake-up, other threads.
#include "platform/base/post_queue.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace ko {
namespace {

struct Log : IPostReceiver {
    explicit Log(std::vector<int>* into, int base) : into(into), base(base) {}
    void OnPosted(int message, uintptr_t lparam) override {
        into->push_back(base + message);
        if (onMessage) onMessage(message);
    }
    std::vector<int>* into;
    int base;
    std::function<void(int)> onMessage;
};

TEST(PostQueue, DeliversInOrderAndDropsWhatAGoneReceiverHadPending) {
    std::vector<int> got;
    CPostQueue queue;
    Log a(&got, 100), b(&got, 200);
    const int ia = queue.Register(&a);
    const int ib = queue.Register(&b);
    queue.Post(ia, 1, 0);
    queue.Post(ib, 1, 0);
    queue.Post(ia, 2, 0);
    queue.Post(ib, 2, 0);
    queue.Unregister(ib);
    queue.Post(ib, 3, 0);  // to an id no longer registered
    EXPECT_EQ(queue.Dispatch(), 2u);
    EXPECT_EQ(got, (std::vector<int>{101, 102}));
    EXPECT_EQ(queue.Pending(), 0u);
}

TEST(PostQueue, ARegistrationEndsWithItsOwner) {
    std::vector<int> got;
    CPostQueue queue;
    Log a(&got, 0);
    {
        CPostRegistration registration;
        registration.Register(queue, &a);
        registration.Target().Post(7, 0);
    }
    EXPECT_EQ(queue.Dispatch(), 0u);
}

TEST(PostQueue, ANestedDispatchKeepsTheOrder) {
    std::vector<int> got;
    CPostQueue queue;
    Log a(&got, 0);
    const int id = queue.Register(&a);
    a.onMessage = [&](int message) {
        if (message == 1) queue.Dispatch();  // a modal box pumping messages
    };
    for (int m = 1; m <= 4; ++m) queue.Post(id, m, 0);
    queue.Dispatch();
    EXPECT_EQ(got, (std::vector<int>{1, 2, 3, 4}));
}

TEST(PostQueue, WakesOnlyWhenTheFirstMessageArrives) {
    int wakes = 0;
    CPostQueue queue([&wakes] { ++wakes; });
    std::vector<int> got;
    Log a(&got, 0);
    const int id = queue.Register(&a);
    queue.Post(id, 1, 0);
    queue.Post(id, 2, 0);
    EXPECT_EQ(wakes, 1);
    queue.Dispatch();
    queue.Post(id, 3, 0);
    EXPECT_EQ(wakes, 2);
}

TEST(PostQueue, MessagesFromAnotherThreadArriveInTheirOrder) {
    CPostQueue queue;
    std::vector<int> got;
    Log a(&got, 0);
    const int id = queue.Register(&a);
    std::thread poster([&] {
        for (int m = 0; m < 1000; ++m) queue.Post(id, m, 0);
    });
    while (got.size() < 1000) queue.Dispatch();
    poster.join();
    for (int m = 0; m < 1000; ++m) ASSERT_EQ(got[static_cast<size_t>(m)], m);
}

}  // namespace
}  // namespace ko
