/*
 * Carries a list command through its lifetime. Construction stops animation, and BeginChange shows
 * progress and takes the undo snapshot. Finish republishes the model to every view. The destructor
 * clears a progress text that Finish never cleared.
 */
#include "listviews/list_command.h"

#include "listviews/card_view.h"
#include "model/document.h"
#include "platform/base/ports.h"

namespace ko {

CListCommand::CListCommand(CCardView& view, std::string caption)
    : CCommandQuestions(std::move(caption)), m_view(view) {
    if (CKoDoc* doc = view.GetDocument()) doc->SetAnimate(FALSE);
}

CListCommand::~CListCommand() {
    if (m_bProgressShown) m_view.SetStatusText("");
}

CKoDoc& CListCommand::Doc() const { return *m_view.GetDocument(); }

void CListCommand::BeginChange(const std::string& progressText, bool saveUndo) {
    if (!progressText.empty()) {
        m_view.SetStatusText(progressText);
        m_bProgressShown = true;
    }
    // Doc() dereferences the document unchecked, so the snapshot needs one present.
    if (saveUndo && m_view.GetDocument()) Doc().SaveUndo();
}

void CListCommand::Finish(int hint) {
    if (CKoDoc* doc = m_view.GetDocument()) {
        // Positions are recomputed before people without one are parked, and this view is laid out
        // before the other views are told.
        doc->InvalidateAllPositions();
        doc->ParkPeople(nullptr);
        doc->SetModifiedFlag();
        m_view.Relayout();
        doc->UpdateAllViews(&m_view, hint, nullptr);
    }
    if (m_bProgressShown) m_view.SetStatusText("");
    m_bProgressShown = false;
}

}  // namespace ko
