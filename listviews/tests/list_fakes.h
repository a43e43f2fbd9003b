// Test support of the list views: a recording window with a scroll range, and clipboards kept
// in memory.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "listviews/list_ports.h"
#include "model/formation.h"
#include "model/person.h"

namespace ko::test {

// Stands in for the view's window: every call the view makes is kept in the public fields below
// for the test to read back, and nothing is drawn.
class FakeListWindow : public IListWindow {
public:
    // One recorded Invalidate call; whole is true when the view passed no rectangle, and rect is
    // then a default CRect.
    struct Invalidation {
        bool whole;
        CRect rect;
        bool erase;
    };

    void Invalidate(const CRect* rect, bool erase) override {
        invalidations.push_back({rect == nullptr, rect ? *rect : CRect(), erase});
    }
    void UpdateWindow() override { ++updates; }
    CPoint GetScrollPosition() const override { return scroll; }
    void SetScrollSizes(CSize size) override { total = size; }
    // Moves the scroll position by amount and clamps each axis to 0 through total minus client;
    // the max(0, …) keeps that upper bound from going negative when the content is smaller than
    // the window. Example: total height 1000, client 480, y 500, amount 100 gives clamp(600, 0,
    // 520) = 520. Returns true only if the position actually changed, so a scroll already at its
    // end reports false.
    bool ScrollBy(CSize amount) override {
        const CPoint before = scroll;
        scroll.x = std::clamp(scroll.x + amount.cx, 0, std::max(0, total.cx - client.cx));
        scroll.y = std::clamp(scroll.y + amount.cy, 0, std::max(0, total.cy - client.cy));
        return scroll != before;
    }
    CSize GetClientSize() const override { return client; }
    void SetCapture() override { captured = true; }
    void ReleaseCapture() override { captured = false; }
    void SetArrowCursor() override { ++arrows; }
    // Keeps a copy of the offered items and returns 0 for every menu, whatever it holds.
    int TrackPopupMenu(const std::vector<ListMenuItem>& items, CPoint point) override {
        menus.push_back(items);
        return 0;
    }
    void SetCaption(const std::string& text) override { caption = text; }
    void PumpMessages() override {}
    void OpenStepView(CPerson* person) override { stepViews.push_back(person); }
    void CloseFrame() override { ++closes; }

    // Matches the default client size the list view harness uses; the harness overwrites it from
    // its constructor argument.
    CSize client{640, 480};
    // Zero until the view calls SetScrollSizes, so before that ScrollBy cannot move in either
    // direction.
    CSize total{0, 0};
    CPoint scroll;
    bool captured = false;
    int updates = 0;
    int arrows = 0;
    int closes = 0;
    std::string caption;
    std::vector<Invalidation> invalidations;
    std::vector<std::vector<ListMenuItem>> menus;
    std::vector<CPerson*> stepViews;
};

// Both clipboards in memory, installed while the object lives.
class MemoryClipboards : public IListClipboards {
public:
    // Registers itself as the clipboards the list views use, for as long as this object lives.
    MemoryClipboards() { SetListClipboards(this); }
    ~MemoryClipboards() override {
        // Unregisters first, so no view can reach these clipboards while they are being emptied
        // and destroyed.
        SetListClipboards(nullptr);
        EmptyFormations();
    }

    bool FormationsEmpty() const override { return formations.empty(); }
    // The places of a formation on the clipboard are raw pointers and are deleted here one by one.
    // Clearing m_places afterwards means the formation is destroyed without holding dangling
    // pointers.
    void EmptyFormations() override {
        for (auto& f : formations) {
            for (CPlace* p : f->m_places) delete p;
            f->m_places.clear();
        }
        formations.clear();
    }
    void AddFormation(std::unique_ptr<CFormation> f) override { formations.push_back(std::move(f)); }
    // Hands out pointers that do not own anything; they stay valid until the next Empty call or
    // until this object is destroyed.
    std::vector<CFormation*> Formations() const override {
        std::vector<CFormation*> out;
        for (const auto& f : formations) out.push_back(f.get());
        return out;
    }
    bool PeopleEmpty() const override { return people.empty(); }
    void EmptyPeople() override { people.clear(); }
    void AddPerson(std::unique_ptr<CPerson> p) override { people.push_back(std::move(p)); }
    std::vector<CPerson*> People() const override {
        std::vector<CPerson*> out;
        for (const auto& p : people) out.push_back(p.get());
        return out;
    }

    std::vector<std::unique_ptr<CFormation>> formations;
    std::vector<std::unique_ptr<CPerson>> people;
};

}  // namespace ko::test
