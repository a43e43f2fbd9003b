/*
 * The command scaffold works as follows. The constructor stops playback and refreshes the Time
 * Line unless kKeepPlayback is given, then auto-selects when asked. BeginChange, ShowProgress and
 * SaveUndo prepare the change, and one of the finishes marks the show modified before EndProgress.
 * The status text is cleared only while m_bProgressShown is set, so a finish followed by the
 * destructor clears it once. The destructor also has the Time Line follow the show on every exit,
 * swallowing whatever that throws.
 */
#include "fieldview/view_command.h"

#include <algorithm>

#include "fieldview/koview.h"
#include "fieldview/timeline.h"
#include "model/document.h"
#include "platform/base/ports.h"

namespace ko {

const char* RefusalText(CommandRefusal refusal) {
    switch (refusal) {
    case kRefuseFormations: return "To use this command, first select one or more formations.";
    case kRefusePeople: return "To use this command, first select one or more people.";
    case kRefusePeopleAndOneFormation:
        return "To use this command, first select one or more people and one formation.";
    case kRefuseTwoFormations: return "To use this command, first select two or more formations.";
    case kRefuseAtMostOneFormation:
        return "To use this command, first select only one formation or no formations.";
    case kRefuseOnePerson: return "To use this command, first select one person.";
    case kRefusePeopleOnFormations:
        return "To use this command, first select one or more people who are on formations.";
    case kRefuseFormationsWithPeople:
        return "To use this command, first select one or more formations with people on them.";
    }
    // Reached only by a value outside the enum, since every enumerator returns in the switch.
    return "";
}

CViewCommand::CViewCommand(CKoView& view, std::string caption, int options)
    : CCommandQuestions(std::move(caption)), m_view(view) {
    // Playback stops only when there is a show, but the Time Line is refreshed regardless.
    if (!(options & kKeepPlayback)) {
        if (CKoDoc* doc = view.GetDocument()) doc->SetAnimate(FALSE);
        view.RefreshTimeLine();
    }
    // Auto-selection comes after playback has stopped.
    if (options & kAutoSelect) view.AutoSelectSingleFormation();
}

CViewCommand::~CViewCommand() {
    if (m_bProgressShown) m_view.SetStatusText("");
    // Whatever the command changed of the steps shows on the Time Line, also when it told only
    // some views, or none.
    try {
        if (CTimeLineDlg* timeLine = ViewHost().TimeLine()) timeLine->FollowShow();
    } catch (...) {
        // Out of memory for the comparison: the strip catches up at its next repaint.
    }
}

CKoDoc& CViewCommand::Doc() const { return *m_view.GetDocument(); }

std::vector<CFormation*> CViewCommand::SelectedFormations() const {
    return m_view.CommandFormations();
}

size_t CViewCommand::SelectedPeopleCount() const { return m_view.m_peopleSelection.size(); }

void CViewCommand::BeginChange(const std::string& progressText, bool saveUndo) {
    if (!progressText.empty()) ShowProgress(progressText);
    if (saveUndo) SaveUndo();
}

void CViewCommand::ShowProgress(const std::string& text, bool stopAnimation) {
    m_view.SetStatusText(text, stopAnimation);
    m_bProgressShown = true;
}

void CViewCommand::SaveUndo() {
    if (CKoDoc* doc = m_view.GetDocument()) doc->SaveUndo();
}

void CViewCommand::Finish(int hint) {
    if (CKoDoc* doc = m_view.GetDocument()) {
        doc->SetModifiedFlag();
        // Positions are re-worked after the modified flag is set; without a show, only the
        // progress text ends.
        doc->RepositionPeople(&m_view, hint);
    }
    EndProgress();
}

void CViewCommand::FinishRedraw(int hint, IDocView* except) {
    if (CKoDoc* doc = m_view.GetDocument()) {
        doc->SetModifiedFlag();
        doc->UpdateAllViews(except, hint, nullptr);
    }
    EndProgress();
}

void CViewCommand::FinishModifiedOnly() {
    if (CKoDoc* doc = m_view.GetDocument()) doc->SetModifiedFlag();
    EndProgress();
}

void CViewCommand::EndProgress() {
    if (m_bProgressShown) m_view.SetStatusText("");
    // Cleared even when no text was shown, so a later finish or the destructor does nothing.
    m_bProgressShown = false;
}

}  // namespace ko
