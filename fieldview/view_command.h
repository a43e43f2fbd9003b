// The pattern every editing command of the field view follows: stop playback and refresh the Time
// Line, make the only formation the selection where the command acts on formations, refuse when
// the selection does not fit, ask before destructive or long work, show the progress text with
// the wait cursor, take the undo snapshot, change the model, recompute and repaint, and restore
// the step text.
//
//     CViewCommand cmd(view, "Align", CViewCommand::kAutoSelect);
//     if (cmd.SelectedFormations().empty()) return cmd.Refuse(kRefuseFormations);
//     if (!cmd.AskYesNo("...?")) return;
//     ... run the dialog; return on Cancel ...
//     cmd.BeginChange("Aligning...");
//     ... change the model ...
//     cmd.Finish();
#pragma once

#include <string>
#include <vector>

#include "model/docview.h"
#include "platform/base/command_questions.h"

namespace ko {

class CFormation;
class CKoDoc;
class CKoView;

// The refusals of commands whose selection does not fit.
enum CommandRefusal {
    kRefuseFormations,              // one or more formations
    kRefusePeople,                  // one or more people
    kRefusePeopleAndOneFormation,   // one or more people and one formation
    kRefuseTwoFormations,           // two or more formations
    kRefuseAtMostOneFormation,      // only one formation or no formations
    kRefuseOnePerson,               // one person
    kRefusePeopleOnFormations,      // people who are on formations
    kRefuseFormationsWithPeople,    // formations with people on them
};

const char* RefusalText(CommandRefusal refusal);

class CViewCommand : public CCommandQuestions {
public:
    enum Options { kNone = 0, kAutoSelect = 1 };

    // Steps 1 and 2: stops playback, refreshes the Time Line and, with kAutoSelect, makes the
    // only formation the selection.
    CViewCommand(CKoView& view, std::string caption, int options = kNone);
    // A command left between BeginChange and Finish (an exception) still restores the step text,
    // so the wait cursor stays balanced.
    ~CViewCommand();
    CViewCommand(const CViewCommand&) = delete;
    CViewCommand& operator=(const CViewCommand&) = delete;

    CKoView& View() const { return m_view; }
    CKoDoc& Doc() const;

    // The formations the command acts on (CKoView::CommandFormations): the selected formations
    // of the current step, in selection order, or the show's only formation when it is selected.
    std::vector<CFormation*> SelectedFormations() const;
    // The view's selected people.
    size_t SelectedPeopleCount() const;

    // The refusal box (OK, no icon, the command's caption); nothing is changed. Refuse(text)
    // and AskYesNo come from CCommandQuestions.
    using CCommandQuestions::Refuse;
    void Refuse(CommandRefusal refusal) const { Refuse(std::string(RefusalText(refusal))); }

    // Steps 6 and 7: the progress text with the wait cursor, then the undo snapshot.
    void BeginChange(const std::string& progressText, bool saveUndo = true);
    // Steps 9 and 10: positions recomputed, people parked, the show marked modified, the views
    // told with `hint`, and the step text restored.
    void Finish(int hint = hintAll);
    // Step 10 alone, for commands that recompute and tell the views themselves.
    void EndProgress();

private:
    CKoView& m_view;
    bool m_bProgressShown = false;
};

}  // namespace ko
