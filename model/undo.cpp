// The single-level undo: a snapshot taken before each edit and its restore, either as copies of
// the formations and people in memory or as the whole show in the document's private scratch
// file. Either kind brings back the same: the formations, the people and the last step; the
// show's settings, comments and songs stay as they stand. A snapshot is complete or absent, a
// restore replaces the show only when it succeeds, and nothing keeps pointing at the objects a
// restore deletes.
#include <algorithm>
#include <new>

#include "model/document.h"
#include "model/filestore.h"
#include "platform/base/ports.h"

namespace ko {

namespace {

// Copies of every person for the memory snapshot, with their places and step instructions, in
// list order. False (and nothing in `out`) when memory runs out.
bool CopyPeople(CKoDoc* doc, const OwnedList<CPerson>& people, OwnedList<CPerson>& out) {
    out.clear();
    try {
        out.reserve(people.size());
        for (const auto& person : people) {
            std::unique_ptr<CPerson> copy = person->Duplicate();
            if (!copy) throw std::bad_alloc();
            copy->m_nIdNumber = person->m_nIdNumber;
            copy->m_pDocument = doc;
            copy->m_strLabel = person->m_strLabel;
            copy->m_bAbsent = person->m_bAbsent;
            copy->m_bMirrorCopy = person->m_bMirrorCopy;
            for (const auto& place : person->m_places) {
                std::unique_ptr<CPlace> placeCopy = place->Clone();
                if (!placeCopy) throw std::bad_alloc();
                // The formation link is made again when the copy is restored; until then the
                // copy must not point into the live show.
                placeCopy->m_pFormation = nullptr;
                placeCopy->m_pPerson = copy.get();
                copy->m_places.push_back(std::move(placeCopy));
            }
            for (const auto& inst : person->m_stepInsts) {
                std::unique_ptr<CStepInst> instCopy = inst->Clone();
                if (!instCopy) throw std::bad_alloc();
                copy->m_stepInsts.push_back(std::move(instCopy));
            }
            out.push_back(std::move(copy));
        }
    } catch (const std::bad_alloc&) {
        out.clear();
        return false;
    }
    return true;
}

// Copies of every formation for the memory snapshot, outside any document's list, in list
// order. False (and nothing in `out`) when memory runs out.
bool CopyFormations(CKoDoc* doc, const OwnedList<CFormation>& formations,
                    OwnedList<CFormation>& out) {
    out.clear();
    try {
        out.reserve(formations.size());
        for (const auto& formation : formations) {
            std::unique_ptr<CFormation> copy(formation->Clone(nullptr));
            if (!copy) throw std::bad_alloc();
            copy->m_nIdNumber = formation->m_nIdNumber;
            copy->m_pDocument = doc;
            copy->m_nPeople = formation->m_nPeople;
            copy->m_nStep = formation->m_nStep;
            copy->m_nEndStep = formation->m_nEndStep;
            copy->m_strName = formation->m_strName;
            copy->m_strLabel = formation->m_strLabel;
            // An arc's handles are stored with it; a copy does not take them over.
            copy->m_ptArcStart = formation->m_ptArcStart;
            copy->m_ptArcEnd = formation->m_ptArcEnd;
            out.push_back(std::move(copy));
        }
    } catch (const std::bad_alloc&) {
        out.clear();
        return false;
    }
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Taking the snapshot

bool CKoDoc::SaveUndoPeople() { return CopyPeople(this, m_people, m_undoPeople); }

bool CKoDoc::SaveUndoFormations() { return CopyFormations(this, m_formations, m_undoFormations); }

void CKoDoc::SaveUndo() {
    if (!m_bUndoEnabled) return;
    if (m_bUndoToMemory) {
        RenumberFormations();
        SetModifiedFlag();
        // Both lists or neither: a snapshot of people without their formations would restore
        // places on formations that are not there.
        OwnedList<CPerson> people;
        OwnedList<CFormation> formations;
        if (CopyPeople(this, m_people, people) && CopyFormations(this, m_formations, formations)) {
            m_undoPeople = std::move(people);
            m_undoFormations = std::move(formations);
            // Undo restores the snapshot taken last: an older one in the file is dropped. (The
            // lists of an empty show are empty: the flag says there is a snapshot all the same.)
            m_undoFile.DiscardSnapshot();
            m_bUndoInMemory = 1;
            m_nUndoLastStep = m_nLastStep;
        } else {
            m_undoPeople.clear();
            m_undoFormations.clear();
            m_bUndoInMemory = 0;
        }
        SetModifiedFlag();
        return;
    }
    // Undo restores the snapshot taken last: an older one in memory is dropped.
    m_undoPeople.clear();
    m_undoFormations.clear();
    m_bUndoInMemory = 0;
    SetModifiedFlag();
    SaveUndoFile();
    SetModifiedFlag();
}

bool CKoDoc::SaveUndoFile() {
    // Writing the show clamps the current step to the last formation or song step; the edit
    // that follows the snapshot must still happen where the user is.
    const int currentStep = m_nCurrentStep;
    const int lastStep = m_nLastStep;
    const std::string pathName = GetPathName();
    bool saved = false;
    m_bWritingUndoSnapshot = true;
    try {
        saved = OnSaveDocument(m_undoFile.Path());
    } catch (...) {
        ShowMessage(LoadSaveErrorText(false));
    }
    m_bWritingUndoSnapshot = false;
    m_nCurrentStep = currentStep;
    m_nLastStep = lastStep;
    SetPathName(pathName);
    if (saved) {
        m_undoFile.SetSnapshotWritten();
        m_nUndoLastStep = lastStep;
    } else {
        // An old snapshot would undo more than the last edit; a failed one is no snapshot.
        m_undoFile.DiscardSnapshot();
    }
    return saved;
}

bool CKoDoc::HasUndoSnapshot() const {
    if (!m_bUndoEnabled) return false;
    return m_bUndoInMemory || m_undoFile.HasSnapshot();
}

CKoDoc::KeptUndo CKoDoc::KeepUndoSnapshot() {
    KeptUndo kept;
    kept.lastStep = m_nUndoLastStep;
    if (m_bUndoInMemory) {
        kept.inMemory = true;
        kept.formations = std::move(m_undoFormations);
        kept.people = std::move(m_undoPeople);
        m_undoFormations.clear();
        m_undoPeople.clear();
        m_bUndoInMemory = 0;
    } else if (m_undoFile.HasSnapshot()) {
        try {
            kept.fileBytes = FileStore().ReadFile(m_undoFile.Path());
            kept.inFile = true;
        } catch (...) {
            // A snapshot that cannot be read back could not be restored either.
        }
    }
    return kept;
}

void CKoDoc::PutBackUndoSnapshot(KeptUndo kept) {
    m_undoFormations.clear();
    m_undoPeople.clear();
    m_bUndoInMemory = 0;
    m_nUndoLastStep = kept.lastStep;
    if (kept.inMemory) {
        m_undoFormations = std::move(kept.formations);
        m_undoPeople = std::move(kept.people);
        m_bUndoInMemory = 1;
        m_undoFile.DiscardSnapshot();
        return;
    }
    if (!kept.inFile) {
        m_undoFile.DiscardSnapshot();
        return;
    }
    try {
        FileStore().ReplaceFile(m_undoFile.Path(), kept.fileBytes);
        m_undoFile.SetSnapshotWritten();
    } catch (...) {
        // No snapshot is better than one that would undo what this command never did.
        m_undoFile.DiscardSnapshot();
    }
}

// ---------------------------------------------------------------------------------------------
// Restoring it

void CKoDoc::ForgetShowObjects() {
    m_selection.clear();
    m_pStepViewPerson = nullptr;
    const std::vector<IDocView*> views = GetViews();
    for (IDocView* view : views) view->OnShowReplaced();
}

void CKoDoc::Undo() {
    if (!m_bUndoEnabled) return;
    // Only the snapshot this show took last is there (taking one drops the other kind), so a
    // switch of Undo To Memory since then never restores an older one.
    bool restored = false;
    if (m_bUndoInMemory) {
        restored = UndoFromMemory();
    } else {
        if (!m_undoFile.HasSnapshot()) return;
        restored = UndoFromFile();
    }
    if (restored) SetModifiedFlag();
}

bool CKoDoc::UndoFromMemory() {
    OwnedList<CFormation> formations = std::move(m_undoFormations);
    OwnedList<CPerson> people = std::move(m_undoPeople);
    m_undoFormations.clear();
    m_undoPeople.clear();
    m_bUndoInMemory = 0;  // used up
    for (const auto& f : formations) {
        f->m_places.assign(static_cast<size_t>(std::max(f->m_nPeople, 0)) + 1, nullptr);
    }

    ForgetShowObjects();
    std::swap(m_formations, formations);
    std::swap(m_people, people);
    try {
        RelinkPlaces();
    } catch (const CArchiveException&) {
        // A snapshot that does not hang together is dropped, and the show stays as it was.
        std::swap(m_formations, formations);
        std::swap(m_people, people);
        return false;
    }
    // `formations` and `people` now hold the replaced show, deleted on return.
    SettleRestoredShow();
    return true;
}

bool CKoDoc::UndoFromFile() {
    // The snapshot is read into a show of its own first; this one is replaced only when the
    // whole file has been read. Only its formations and people are taken: the settings, the
    // comments, the songs and the pictures the file also holds stay as they stand here.
    auto restored = std::make_unique<CKoDoc>();
    try {
        restored->LoadShow(FileStore().ReadFile(m_undoFile.Path()));
    } catch (...) {
        ShowMessage(LoadSaveErrorText(true));
        return false;
    }
    ForgetShowObjects();
    std::swap(m_formations, restored->m_formations);
    std::swap(m_people, restored->m_people);
    // The replaced formations and people go with `restored`, as its own.
    for (const auto& f : restored->m_formations) f->m_pDocument = restored.get();
    for (const auto& p : restored->m_people) p->m_pDocument = restored.get();
    SettleRestoredShow();
    return true;
}

void CKoDoc::SettleRestoredShow() {
    for (const auto& p : m_people) p->m_pDocument = this;
    for (const auto& f : m_formations) f->m_pDocument = this;
    // The last step as it was when the snapshot was taken, but never short of a formation or of
    // the end of a song the show now holds. A current step beyond it was left there by what
    // Undo takes back (a delay, a paste): the show's end is the nearest step it still has.
    RecalcLastStep();
    m_nLastStep = std::max(m_nLastStep, m_nUndoLastStep);
    m_nCurrentStep = std::min(m_nCurrentStep, m_nLastStep);
    for (const auto& f : m_formations)
        if (f->m_nStep == m_nCurrentStep) f->PlacePeople(FALSE);
}

}  // namespace ko
