// Add People within a limit on memory: the program's allocations go through a counting
// operator new that fails once the bytes live since the limit was set would pass it. (A limit on
// the address space would not do: the sanitizers the tests run under reserve far more.)
//
// On a long show the new members take memory for the positions asked for, not for every step;
// where the memory for the command cannot be had it is refused, and the show stays as it was,
// wherever the memory ran out.
#include <gtest/gtest.h>
#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "dialogs/add_people_dlg.h"
#include "dialogs/engine/fake_host.h"
#include "fieldview/koview.h"
#include "fieldview/testing/view_harness.h"
#include "model/document.h"
#include "model/testing/invariants.h"
#include "model/testing/small_shows.h"
#include "platform/base/command_ids.h"
#include "platform/base/command_target.h"

namespace {

std::atomic<bool> g_limited{false};
std::atomic<long long> g_live{0};   // bytes live since the limit was set (may go below 0)
std::atomic<long long> g_peak{0};
long long g_limit = 0;

void* Allocate(std::size_t size, std::size_t alignment) {
    if (size == 0) size = 1;
    void* p = nullptr;
    if (alignment <= alignof(std::max_align_t)) {
        p = std::malloc(size);
    } else if (posix_memalign(&p, alignment, size) != 0) {
        p = nullptr;
    }
    if (!p) return nullptr;
    if (g_limited.load(std::memory_order_relaxed)) {
        const long long live = g_live += static_cast<long long>(malloc_usable_size(p));
        if (live > g_limit) {
            g_live -= static_cast<long long>(malloc_usable_size(p));
            std::free(p);
            return nullptr;
        }
        long long peak = g_peak.load(std::memory_order_relaxed);
        while (live > peak && !g_peak.compare_exchange_weak(peak, live)) {
        }
    }
    return p;
}

void Release(void* p) {
    if (!p) return;
    if (g_limited.load(std::memory_order_relaxed)) g_live -= static_cast<long long>(malloc_usable_size(p));
    std::free(p);
}

void* AllocateOrThrow(std::size_t size, std::size_t alignment) {
    if (void* p = Allocate(size, alignment)) return p;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return AllocateOrThrow(size, 0); }
void* operator new[](std::size_t size) { return AllocateOrThrow(size, 0); }
void* operator new(std::size_t size, std::align_val_t a) {
    return AllocateOrThrow(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a) {
    return AllocateOrThrow(size, static_cast<std::size_t>(a));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size, 0); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size, 0); }
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return Allocate(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return Allocate(size, static_cast<std::size_t>(a));
}
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }
void operator delete(void* p, std::align_val_t) noexcept { Release(p); }
void operator delete[](void* p, std::align_val_t) noexcept { Release(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { Release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Release(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { Release(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { Release(p); }

namespace ko {
namespace {

using dlg::testing::DialogDriver;

// While it lives, allocations fail once the bytes they hold together would pass `limit`.
class MemoryLimit {
public:
    explicit MemoryLimit(long long limit) {
        g_limit = limit;
        g_live = 0;
        g_peak = 0;
        g_limited = true;
    }
    ~MemoryLimit() { g_limited = false; }
    MemoryLimit(const MemoryLimit&) = delete;
    MemoryLimit& operator=(const MemoryLimit&) = delete;
    static long long Peak() { return g_peak; }
};

// Every member with its places, and every formation with its slots.
std::string ShowText(const CKoDoc& doc) {
    std::ostringstream out;
    for (const auto& f : doc.m_formations) {
        out << "F" << f->m_nIdNumber << " step " << f->m_nStep << " interval " << f->m_dInterval
            << " spread " << f->m_bSpreadPeople << " slots";
        for (int i = 0; i < f->m_nPeople; ++i)
            out << " " << (f->m_places[i] && f->m_places[i]->m_pPerson ? f->m_places[i]->m_pPerson->m_nIdNumber : -1);
        out << "\n";
    }
    for (const auto& p : doc.m_people) {
        out << "P" << p->m_nIdNumber;
        for (const auto& place : p->m_places) out << " " << place->m_nStep << ":" << place->m_nSlot;
        out << "\n";
    }
    return out.str();
}

// A show of 30,000 steps with Save Steps on: a line with a member at the step given (the
// current step), and the last formation at step 30,000.
struct LongShowFixture : test::ViewHarness {
    static constexpr int kLastStep = 30000;
    CFormation* line = nullptr;

    explicit LongShowFixture(int step) {
        doc.m_bSaveStepsToMemory = 1;
        // Long enough for 2,000 more at the least interval (12 inches).
        line = test::AddLine(doc, step, CRect(0, 1000, 48024, 1000));
        if (step != kLastStep) test::AddLine(doc, kLastStep, CRect(1000, 2000, 7000, 2000));
        test::AddMember(doc, 1, {line});
        doc.RecalcLastStep();
        doc.SetCurrentStep(step);
        doc.m_selection = {line};
        doc.SetModifiedFlag(false);
    }

    // Add People of `count` members onto the line at the least interval (or Cancel), the
    // command within `limit` bytes; returns the most it held at once.
    long long AddPeople(int count, long long limit, bool ok = true) {
        dialogHost.Script([count, ok](DialogDriver& d) {
            d.Type(dlg::CAddPeopleDlg::kIdInterval, "12");
            d.Type(dlg::CAddPeopleDlg::kIdPeople, std::to_string(count));
            if (ok)
                d.ClickOk();
            else
                d.ClickCancel();
        });
        bool escaped = false;
        long long peak = 0;
        {
            MemoryLimit within(limit);
            try {
                view->RunCommand(ID_PEOPLE_ADD);
            } catch (const std::bad_alloc&) {
                escaped = true;
            }
            peak = MemoryLimit::Peak();
        }
        EXPECT_FALSE(escaped) << "out of memory escaped from Add People";
        return peak;
    }
};

class AddPeopleOnALongShow : public ::testing::TestWithParam<int> {};

TEST_P(AddPeopleOnALongShow, NewMembersTakeMemoryForTheStepsAskedNotForTheWholeShow) {
    LongShowFixture show(GetParam());
    // Caches as long as the show would take 240 KB a member, over 400 MB for these.
    show.AddPeople(2000, 64LL << 20);
    CKoDoc& doc = show.doc;
    ASSERT_EQ(doc.m_people.size(), 2001u);
    EXPECT_EQ(show.line->m_nPeople, 2001);
    EXPECT_TRUE(show.messages.shown.empty());
    EXPECT_TRUE(test::SlotArraysConsistent(doc));
    for (const auto& p : doc.m_people) EXPECT_LE(p->m_stepCache.size(), 64u) << p->m_nIdNumber;
    // Every position still comes out, the cache growing as the steps are asked for.
    CPerson& added = *doc.m_people[1];
    const CPoint here = added.GetPosition(GetParam());
    EXPECT_NE(here, kNoPoint);
    for (int s = 0; s <= LongShowFixture::kLastStep; s += 997) added.GetPosition(s);
    EXPECT_EQ(added.GetPosition(GetParam()), here);
}

INSTANTIATE_TEST_SUITE_P(MemoryLimit, AddPeopleOnALongShow, ::testing::Values(0, 15000, 30000));

TEST(AddPeopleWithoutMemory, IsRefusedAndTheShowStaysAsItWasWhereverTheMemoryRunsOut) {
    LongShowFixture show(0);
    CKoDoc& doc = show.doc;
    const std::string before = ShowText(doc);
    const CPoint start = doc.m_people.front()->GetPosition(0);
    ASSERT_NE(start, kNoPoint);
    // What the dialog alone takes, and what the whole command takes, when it may take what it
    // needs. Below the first, the dialog itself runs out.
    const long long dialog = show.AddPeople(300, 1LL << 40, false);
    const long long needed = show.AddPeople(300, 1LL << 40);
    ASSERT_EQ(doc.m_people.size(), 301u);
    ASSERT_GT(needed, dialog);
    show.view->RunCommand(ID_EDIT_UNDO);
    ASSERT_EQ(ShowText(doc), before);
    doc.SetModifiedFlag(false);
    // Memory running out anywhere in the command: while the members are made, while they join
    // the formation, while their positions are worked out.
    int refused = 0, refusedByAddPeople = 0;
    for (int percent = 0; percent < 100; percent += 3) {
        SCOPED_TRACE(percent);
        show.messages.shown.clear();
        show.AddPeople(300, dialog + (needed - dialog) * percent / 100);
        if (doc.m_people.size() == 1) {
            ++refused;
            EXPECT_EQ(ShowText(doc), before);
            EXPECT_FALSE(doc.IsModified());
            EXPECT_TRUE(test::SlotArraysConsistent(doc));
            // Add People's own refusal, or (memory ran out in its dialog) any command's.
            const std::vector<std::string> texts = show.messages.Texts();
            ASSERT_EQ(texts.size(), 1u);
            if (texts[0] == "There is not enough memory to add 300 people. The show has not been changed.")
                ++refusedByAddPeople;
            else
                EXPECT_EQ(texts[0], kNoMemoryForCommandText);
        } else {
            // Done after all: what the command took this time fitted.
            EXPECT_EQ(doc.m_people.size(), 301u);
            EXPECT_TRUE(show.messages.shown.empty());
            show.view->RunCommand(ID_EDIT_UNDO);
            ASSERT_EQ(ShowText(doc), before);
            doc.SetModifiedFlag(false);
        }
    }
    EXPECT_GT(refusedByAddPeople, 10);
    // The member stands where it stood.
    EXPECT_EQ(doc.m_people.front()->GetPosition(0), start);
}

}  // namespace
}  // namespace ko
