// Copy Show and Paste Show of the Edit menu's Edit Show submenu: a range of steps moves through
// the application's two clipboards, within a show or from one show to another.
//
// Copy Show puts a copy of every member (with its ID) on the people clipboard, and a copy of
// every formation of the range, with copies of its places, on the formation clipboard; the
// formation copies' steps count from the first step copied. The copied places name their members
// by ID only: the members may be gone, or the places pasted into another show, before they are
// used.
//
// Paste Show adds the copied members the show does not have (without Merge People the copies are
// first numbered after the show's highest ID, on the clipboard itself) and the formations from the
// paste step on; with Preserve Person Assignments the members take the copied places again, the
// first pasted step marching in Float. Everything that could refuse the paste is decided before
// the show is touched, so a refused paste, or one answered No, leaves the show and the clipboards
// as they were.

#include <algorithm>
#include <climits>
#include <memory>
#include <unordered_set>
#include <vector>

#include "dialogs/copy_show_dlg.h"
#include "dialogs/paste_show_dlg.h"
#include "fieldview/commands/whole_show.h"
#include "fieldview/koview.h"
#include "fieldview/view_command.h"
#include "model/clipboards.h"
#include "model/document.h"
#include "model/formation.h"
#include "model/person.h"
#include "platform/base/ports.h"

namespace ko {

namespace {

constexpr const char* kCopyShowCaption = "Copy Show";
constexpr const char* kCopyShowProgress = "Copying show...";
constexpr const char* kPasteShowCaption = "Paste Show";
constexpr const char* kPasteShowProgress = "Pasting show...";
constexpr const char* kAlreadyAssignedCaption = "Paste";
constexpr const char* kInterleaveQuestion =
    "Formations will be interleaved and / or overlapped.  Do you want to continue anyway?";

// The place copies in a clipboard formation's slots (empty slots passed over).
template <class Fn>
void ForEachCopiedPlace(const CFormation& f, Fn&& fn) {
    const int count = std::min(std::max(f.m_nPeople, 0), static_cast<int>(f.m_places.size()));
    for (int i = 0; i < count; ++i)
        if (CPlace* place = f.m_places[i]) fn(*place);
}

// A copy of the formation for the formation clipboard: its number, step and slots, each slot
// with a copy of its place that names the member by ID.
std::unique_ptr<CFormation> ClipboardCopy(const CFormation& f) {
    std::unique_ptr<CFormation> copy(f.Clone(nullptr));
    if (!copy) return nullptr;
    copy->m_nIdNumber = f.m_nIdNumber;
    copy->m_nStep = f.m_nStep;
    copy->m_nPeople = f.m_nPeople;
    copy->m_places = CFormation::NewPointerArray(f.m_nPeople);
    const int count = std::min(std::max(f.m_nPeople, 0), static_cast<int>(f.m_places.size()));
    for (int i = 0; i < count; ++i) {
        const CPlace* place = f.m_places[i];
        if (!place) continue;
        std::unique_ptr<CPlace> p = place->Clone();
        // The member's own number: a place's stored one may be out of date.
        p->m_nPersonId = place->m_pPerson ? place->m_pPerson->m_nIdNumber : place->m_nPersonId;
        p->m_pPerson = nullptr;
        p->m_pFormation = copy.get();
        p->m_bSelected = false;
        copy->m_places[i] = p.release();
    }
    return copy;
}

}  // namespace

void CKoView::RegisterShowClipboardCommands() {
    OnCommand(ID_EDIT_COPY_SHOW, [this] { OnCopyShow(); });
    OnUpdateCommand(ID_EDIT_COPY_SHOW, [this](CCmdUI& ui) {
        ui.Enable(!m_b3DMode && m_pDocument && !m_pDocument->m_people.empty() &&
                  !m_pDocument->m_formations.empty());
    });
    OnCommand(ID_EDIT_PASTE_SHOW, [this] { OnPasteShow(); });
    OnUpdateCommand(ID_EDIT_PASTE_SHOW, [this](CCmdUI& ui) {
        ui.Enable(!m_b3DMode && m_pDocument && !FormationClipboard().IsEmpty() &&
                  !PeopleClipboard().empty());
    });
}

// ---------------------------------------------------------------------------------------------
// Copy Show

void CKoView::OnCopyShow() {
    if (!m_pDocument) return;
    CKoDoc& doc = *m_pDocument;
    CViewCommand cmd(*this, kCopyShowCaption);
    dlg::CCopyShowDlg dialog;
    dialog.m_nFromStep = 0;
    dialog.m_nToStep = doc.m_nLastStep;
    if (dialog.DoModal() != IDOK) return;
    const int from = dialog.m_nFromStep;
    const int to = dialog.m_nToStep;

    // The show itself does not change: no undo snapshot, no modified flag.
    cmd.BeginChange(kCopyShowProgress, false);
    CPeopleClipboard& people = PeopleClipboard();
    people.clear();
    for (const auto& p : doc.m_people) {
        std::unique_ptr<CPerson> copy = p->Duplicate();
        if (!copy) continue;  // a copy that cannot be made is passed over
        copy->m_nIdNumber = p->m_nIdNumber;
        copy->m_bSelected = false;
        people.push_back(std::move(copy));
    }

    CFormationClipboard& formations = FormationClipboard();
    formations.RemoveAll();
    int first = INT_MAX;
    for (const auto& f : doc.m_formations) {
        if (f->m_nStep < from || f->m_nStep > to) continue;
        std::unique_ptr<CFormation> copy = ClipboardCopy(*f);
        if (!copy) continue;
        first = std::min(first, f->m_nStep);
        formations.AddTail(std::move(copy));
    }
    // Steps from the first step copied (which becomes 0), however late in the show it lies.
    for (const CFormationClipboard::Entry& entry : formations.Entries())
        entry.formation->m_nStep -= first;
    cmd.EndProgress();
}

// ---------------------------------------------------------------------------------------------
// Paste Show

void CKoView::OnPasteShow() {
    if (!m_pDocument) return;
    CKoDoc& doc = *m_pDocument;
    CViewCommand cmd(*this, kPasteShowCaption);
    const CFormationClipboard& formations = FormationClipboard();
    CPeopleClipboard& people = PeopleClipboard();
    if (formations.IsEmpty() && people.empty()) return;
    dlg::CPasteShowDlg dialog;
    dialog.m_nStep = doc.m_nCurrentStep;
    dialog.m_bMergePeople = TRUE;
    dialog.m_bPreserveAssignments = TRUE;
    if (dialog.DoModal() != IDOK) return;
    const int at = dialog.m_nStep;

    // ---- The plan: the numbers the member copies take, and whether the paste may go ahead.

    // Without Merge People every copy, and every copied place's member number, is numbered
    // after the show's highest ID.
    const int offset = !people.empty() && !dialog.m_bMergePeople ? doc.MaxPersonNumber() : 0;
    if (offset != 0) {
        int highest = 0;
        for (const auto& copy : people) highest = std::max(highest, copy->m_nIdNumber);
        if (static_cast<long long>(highest) + offset > kLastPersonId)
            return cmd.Refuse(kIdLimitText);
    }
    bool withPeople = false;
    int mostPlaces = 0;  // copied places on one formation
    long long lo = LLONG_MAX, hi = LLONG_MIN, first = LLONG_MAX;
    for (const CFormationClipboard::Entry& entry : formations.Entries()) {
        const CFormation& f = *entry.formation;
        withPeople = withPeople || f.m_nPeople > 0;
        int places = 0;
        ForEachCopiedPlace(f, [&places](const CPlace&) { ++places; });
        mostPlaces = std::max(mostPlaces, places);
        const long long step = static_cast<long long>(at) + f.m_nStep;
        lo = std::min(lo, step);
        hi = std::max(hi, step);
        first = std::min(first, static_cast<long long>(f.m_nStep));
    }
    const bool preserve = withPeople && dialog.m_bPreserveAssignments;
    if (!formations.IsEmpty()) {
        if (lo < 0 || hi > kLastMovableStep) return cmd.Refuse(kStepLimitText);
        if (preserve && !PeopleFit(0, mostPlaces)) return cmd.Refuse(kFormationFullText);
        if (preserve) {
            // A member who takes a pasted place may not stand anywhere on its step yet (the
            // members the paste adds have no places).
            const PersonIndex members(doc);
            for (const CFormationClipboard::Entry& entry : formations.Entries()) {
                const CFormation& f = *entry.formation;
                bool taken = false;
                ForEachCopiedPlace(f, [&](const CPlace& place) {
                    const CPerson* person = members.Find(place.m_nPersonId + offset);
                    taken = taken || (person && person->GetPlace(at + f.m_nStep));
                });
                if (taken) {
                    ShowMessage(kAlreadyAssigned, kIconNone, kButtonsOk, kAlreadyAssignedCaption);
                    return;
                }
            }
        }
        if (doc.HasFormationBetween(static_cast<int>(lo), static_cast<int>(hi)) &&
            !cmd.AskYesNo(kInterleaveQuestion))
            return;
    }

    // ---- The paste

    cmd.BeginChange(kPasteShowProgress);
    if (!people.empty()) {
        if (offset != 0) {
            for (const auto& copy : people) copy->m_nIdNumber += offset;
            for (const CFormationClipboard::Entry& entry : formations.Entries())
                ForEachCopiedPlace(*entry.formation,
                                   [offset](CPlace& place) { place.m_nPersonId += offset; });
        }
        // A copy whose ID the show has adds nobody: its places go to that member.
        std::unordered_set<int> ids;
        ids.reserve(doc.m_people.size() + people.size());
        for (const auto& p : doc.m_people) ids.insert(p->m_nIdNumber);
        for (const auto& copy : people) {
            if (ids.count(copy->m_nIdNumber)) continue;
            std::unique_ptr<CPerson> added = copy->Duplicate();
            if (!added) continue;
            added->m_nIdNumber = copy->m_nIdNumber;
            added->m_pDocument = &doc;
            ids.insert(added->m_nIdNumber);
            doc.m_people.push_back(std::move(added));
        }
    }

    if (!formations.IsEmpty()) {
        const PersonIndex members(doc);  // with the members just added
        doc.SetCurrentStep(at);
        const int lastStep = doc.m_nLastStep;
        for (const CFormationClipboard::Entry& entry : formations.Entries()) {
            const CFormation& f = *entry.formation;
            CFormation* pasted = f.Clone(nullptr);
            if (!pasted) continue;
            // Straight onto its own step, in (step, number) order.
            doc.AddFormationAtStep(pasted, at + f.m_nStep);
            if (!preserve) continue;
            ForEachCopiedPlace(f, [&](const CPlace& copied) {
                CPerson* person = members.Find(copied.m_nPersonId);
                if (!person) return;
                CPlace* place = person->AddPlace(nullptr, pasted, FALSE);
                if (!place) return;
                if (f.m_nStep == first) {
                    // The march into the first pasted step starts afresh; the place still
                    // names its member.
                    place->ResetTransition();
                    place->m_nPersonId = person->m_nIdNumber;
                } else {
                    CopyPlacedMarch(copied, *place, false);
                }
            });
        }
        if (doc.m_nLastStep != lastStep) RefreshTimeLine();
    }

    OnUpdate(this, hintFormationSelection, nullptr);
    doc.m_selection.clear();
    // Every position re-worked and the people without one parked as on the flat field.
    doc.RepositionPeople(nullptr);
    cmd.FinishModifiedOnly();
}

}  // namespace ko
