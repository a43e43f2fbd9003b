// The document side of document/view: the views a show is shown in, as the document sees them.
// The field view and the list views implement these ports; tests implement them with fakes.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <variant>
#include <vector>

#include "platform/base/geometry.h"

namespace ko {

class CFormation;
class CPerson;
struct FontSpec;

// What changed, as views are told of it.
enum UpdateHint {
    hintAll = 0,
    hintFormation = 1,             // the object given
    hintFormationSelection = 2,
    hintFormationsDeselected = 3,
    hintPeopleSelection = 4,
    hintPeopleDeselected = 5,
    hintRepaint = 7,
    hintStopAnimation = 8,
};

// What a hint concerns: nothing, one formation, one person, a list of formations, a list of
// people, or a rectangle of the field. The hint number says which a receiver may expect; the
// accessors give null (or nothing) for any other kind, so a receiver never reads the wrong kind.
class HintObject {
public:
    HintObject() = default;
    HintObject(std::nullptr_t) {}
    HintObject(CFormation* formation) : m_value(formation) {}
    HintObject(CPerson* person) : m_value(person) {}
    HintObject(const std::vector<CFormation*>* formations) : m_value(formations) {}
    HintObject(const std::vector<CPerson*>* people) : m_value(people) {}
    HintObject(const CRect& rect) : m_value(rect) {}

    bool IsNothing() const { return std::holds_alternative<std::monostate>(m_value); }
    CFormation* Formation() const { return Get<CFormation*>(); }
    CPerson* Person() const { return Get<CPerson*>(); }
    const std::vector<CFormation*>* Formations() const {
        return Get<const std::vector<CFormation*>*>();
    }
    const std::vector<CPerson*>* People() const { return Get<const std::vector<CPerson*>*>(); }
    const CRect* Rect() const { return std::get_if<CRect>(&m_value); }

private:
    template <class T>
    T Get() const {
        const T* p = std::get_if<T>(&m_value);
        return p ? *p : nullptr;
    }

    std::variant<std::monostate, CFormation*, CPerson*, const std::vector<CFormation*>*,
                 const std::vector<CPerson*>*, CRect>
        m_value;
};

class IFieldView;

// One view of a show.
class IDocView {
public:
    virtual ~IDocView() = default;
    // The document changed: `hint` is an UpdateHint, `object` what it concerns.
    virtual void OnUpdate(IDocView* sender, int hint, const HintObject& object) = 0;
    // The field-view side of this view; null for the list views.
    virtual IFieldView* AsFieldView() { return nullptr; }
    // Every formation and person of the show is about to be deleted and replaced by others (an
    // undo): the view drops every pointer it holds to them (its people selection, a tool's
    // formation, the member a step view shows) before the document deletes them.
    virtual void OnShowReplaced() = 0;
};

// What the document asks of a field view.
class IFieldView {
public:
    virtual ~IFieldView() = default;
    // The formation is about to be deleted: the view takes its places away from their people and
    // forgets it.
    virtual void RemoveFormation(CFormation* formation) = 0;
    // Several formations are about to be deleted at once (in list order, already out of the
    // show's list): as RemoveFormation for each; a view may re-place the people once for all.
    virtual void RemoveFormations(const std::vector<CFormation*>& formations) {
        for (CFormation* f : formations) RemoveFormation(f);
    }
    // The person is about to be deleted: the view drops it from its people selection.
    virtual void RemovePerson(CPerson* person) = 0;
    // The person is in this view's people selection.
    virtual bool IsSelectedPerson(const CPerson* person) const = 0;
    // Repaints what the object covers on the field.
    virtual void InvalObj(CFormation* object) = 0;
    // The view shows the field in its 3-D perspective (people park in a row behind the field).
    virtual bool Is3DMode() const = 0;
    // The view is the active view of the main frame.
    virtual bool IsActive() const = 0;
    // Starts or stops playback in this view as the document's animating flag says.
    virtual void Animate() = 0;
    // Re-fits the formation to its people when its Scale To Fit People or Scale To Interval
    // option is on.
    virtual void RescaleFormation(CFormation* formation) = 0;

    // What drawing asks (the defaults suit a view that does not draw the field).
    // The formation is selected in this view: in the show's selection and on the current step.
    virtual bool IsSelectedFormation(const CFormation* formation) const { return false; }
    // A field point as the view shows it: through the perspective in 3-D, else the point itself.
    virtual CPoint ProjectPoint(CPoint point) const { return point; }
    // The font of ID labels, and the font of letters, march letters and step sizes drawn in
    // place of markers; null: the context's own.
    virtual const FontSpec* IdFont() const { return nullptr; }
    virtual const FontSpec* PeopleFont() const { return nullptr; }
    // Repaints the whole view window, erasing the background first.
    virtual void InvalidateWindow() {}
    // Status-bar pane 0 := "Step: " and the current step, when this view is the active one.
    virtual void UpdateStepStatus() {}
};

// The class library's document: its views, its file name and its modified flag.
class CDocument {
public:
    virtual ~CDocument() = default;

    void AddView(IDocView* view) {
        if (view && std::find(m_views.begin(), m_views.end(), view) == m_views.end())
            m_views.push_back(view);
    }
    void RemoveView(IDocView* view) { std::erase(m_views, view); }
    const std::vector<IDocView*>& GetViews() const { return m_views; }

    // Every view but `sender` gets OnUpdate(sender, hint, object).
    void UpdateAllViews(IDocView* sender, int hint = hintAll, const HintObject& object = {}) {
        const std::vector<IDocView*> views = m_views;  // a view may leave while it is told
        for (IDocView* v : views)
            if (v != sender) v->OnUpdate(sender, hint, object);
    }

    // The field views, in the order the views were added.
    std::vector<IFieldView*> FieldViews() const {
        std::vector<IFieldView*> out;
        for (IDocView* v : m_views)
            if (IFieldView* f = v->AsFieldView()) out.push_back(f);
        return out;
    }

    bool IsModified() const { return m_bModified; }
    void SetModifiedFlag(bool modified = true) { m_bModified = modified; }

    const std::string& GetPathName() const { return m_strPathName; }
    void SetPathName(const std::string& path) { m_strPathName = path; }

    // The show's name in window captions: "Korvell 1" for a new show, else the file's name.
    const std::string& GetTitle() const { return m_strTitle; }
    void SetTitle(const std::string& title) { m_strTitle = title; }

protected:
    std::vector<IDocView*> m_views;
    bool m_bModified = false;
    std::string m_strPathName;
    std::string m_strTitle;
};

}  // namespace ko
