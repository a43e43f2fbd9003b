// The pattern every editing command of a list view follows: stop playback, refuse or ask
// first, run the command's dialog, show the progress text with the wait cursor, take the one
// undo snapshot, change the model, recompute positions and park the people without one, mark
// the show modified, lay the cards out afresh, tell the other views, restore the step text.
//
//     CListCommand cmd(view, "Delete");
//     if (!cmd.AskYesNo("Delete selected formations?")) return;
//     cmd.BeginChange("Deleting selected formations...");
//     ... change the model ...
//     cmd.Finish();
#pragma once

#include <string>

#include "model/docview.h"
#include "platform/base/command_questions.h"

namespace ko {

class CCardView;
class CKoDoc;

// Refuse and AskYesNo come from CCommandQuestions.
class CListCommand : public CCommandQuestions {
public:
    // Stops playback.
    CListCommand(CCardView& view, std::string caption);
    // A command left between BeginChange and Finish (an exception) still restores the step
    // text, so the wait cursor stays balanced.
    ~CListCommand();
    CListCommand(const CListCommand&) = delete;
    CListCommand& operator=(const CListCommand&) = delete;

    CCardView& View() const { return m_view; }
    CKoDoc& Doc() const;

    // The progress text (none when empty) with the wait cursor, then the undo snapshot.
    void BeginChange(const std::string& progressText = {}, bool saveUndo = true);
    // Positions recomputed, people parked, the show marked modified, the cards laid out afresh,
    // the other views told with `hint`, the step text restored.
    void Finish(int hint = hintAll);

private:
    CCardView& m_view;
    bool m_bProgressShown = false;
};

}  // namespace ko
