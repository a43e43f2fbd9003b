// What a list view core asks of its own window and of the program around it: the scroll area it
// draws in, its frame's caption, the card menus, the show's clipboards and new windows. The Qt
// widget (listviews/qt/) and the application implement these; tests implement them with fakes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/base/geometry.h"

namespace ko {

class CFormation;
class CPerson;

// One item of a card menu: its text and the command it sends.
struct ListMenuItem {
    const char* text;
    int id;
};

// The window a list view core draws in: a scroll area whose logical coordinates are the client
// coordinates plus the scroll position.
class IListWindow {
public:
    virtual ~IListWindow() = default;
    // Marks the rectangle (client pixels; null: the whole window) for repainting, erasing the
    // background first when asked.
    virtual void Invalidate(const CRect* rect, bool erase) = 0;
    // Paints what is marked at once.
    virtual void UpdateWindow() = 0;
    // The logical point at the window's top-left.
    virtual CPoint GetScrollPosition() const = 0;
    // The size of the scrolled area; page and line steps are the platform's defaults.
    virtual void SetScrollSizes(CSize total) = 0;
    // Scrolls by the amount within the scroll range; true when the position changed.
    virtual bool ScrollBy(CSize amount) = 0;
    // The size of the drawing area, in pixels.
    virtual CSize GetClientSize() const = 0;
    // Mouse capture: every mouse event comes to this window until it is released.
    virtual void SetCapture() = 0;
    virtual void ReleaseCapture() = 0;
    // The arrow over the window.
    virtual void SetArrowCursor() = 0;
    // Opens the card menu at the client point and runs the command chosen through the view's
    // command route. Returns the command run, 0 when none.
    virtual int TrackPopupMenu(const std::vector<ListMenuItem>& items, CPoint point) = 0;
    // The caption of the view's child frame.
    virtual void SetCaption(const std::string& caption) = 0;
    // Dispatches pending window messages except user input (paint, timers, posted messages).
    virtual void PumpMessages() = 0;
    // Opens a step view of the member in a new child frame of the show.
    virtual void OpenStepView(CPerson* person) = 0;
    // The view's child frame closes (soon, not during this call).
    virtual void CloseFrame() = 0;
};

// The application's two clipboards, shared by every open show: formations of no show (whose
// slot arrays point at copies of places that the clipboard owns) and copies of members that keep
// their numbers.
class IListClipboards {
public:
    virtual ~IListClipboards() = default;
    virtual bool FormationsEmpty() const = 0;
    // Deletes every formation with the places of its slots.
    virtual void EmptyFormations() = 0;
    // Adds a formation; every place in its slot array becomes the clipboard's.
    virtual void AddFormation(std::unique_ptr<CFormation> formation) = 0;
    virtual std::vector<CFormation*> Formations() const = 0;

    virtual bool PeopleEmpty() const = 0;
    virtual void EmptyPeople() = 0;
    virtual void AddPerson(std::unique_ptr<CPerson> person) = 0;
    virtual std::vector<CPerson*> People() const = 0;
};

// The program-wide clipboards of the list views; until the application installs its own, an
// empty pair that keeps nothing.
IListClipboards& ListClipboards();
void SetListClipboards(IListClipboards* clipboards);  // nullptr restores the default

}  // namespace ko
