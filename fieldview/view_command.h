// The pattern every field-view command that changes the show follows: stop playback and refresh
// the Time Line, make the only formation the selection where the command acts on formations,
// refuse when the selection does not fit, ask before destructive or long work, show the progress
// text with the wait cursor, take the undo snapshot, change the model, mark the show modified,
// recompute and repaint, and restore the step text.
//
//     CViewCommand cmd(view, "Align", CViewCommand::kAutoSelect);
//     if (cmd.SelectedFormations().empty()) return cmd.Refuse(kRefuseFormations);
//     if (!cmd.AskYesNo("...?")) return;
//     ... run the dialog; return on Cancel ...
//     cmd.BeginChange("Aligning...");
//     ... change the model ...
//     cmd.Finish();
//
// A command that is refused, declined or finds nothing to change returns before BeginChange and
// before any finish: the show, its undo snapshot and its modified flag stay as they were. The
// variants below differ only in what the command leaves to its finish:
//
//   Finish(hint)          re-work every position, park the people without one, tell every view
//   FinishRedraw(hint)    tell every view; the positions stand as the command left them
//   FinishModifiedOnly()  nothing more: the command repainted what it changed itself
//
// and each marks the show modified and restores the step text when a progress text was shown.
// A change that Undo does not take back (the field's settings, the show's info texts, the 3-D
// eye) goes without BeginChange: it takes no snapshot that would replace the user's last one.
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
    enum Options {
        kNone = 0,
        // Makes the show's only formation, or the current step's only one, the selection.
        kAutoSelect = 1,
        // Leaves playback running and the Time Line as it is: for the commands that act while
        // the show plays (the layout commands, the keyboard nudge, the renumberings, the 3-D
        // eye, Field Options, Document Info, Clear Mirror Status).
        kKeepPlayback = 2,
    };

    // Stops playback and refreshes the Time Line (unless kKeepPlayback) and, with kAutoSelect,
    // makes the only formation the selection.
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

    // After the questions: the progress text with the wait cursor (none when empty), then the
    // undo snapshot (not with saveUndo false: a command that changes nothing Undo restores, or
    // one whose snapshot is taken by an operation it calls or after a later question).
    void BeginChange(const std::string& progressText = {}, bool saveUndo = true);
    // A progress text with the wait cursor, for a command whose change has phases of their own
    // texts, or whose snapshot comes first; EndProgress or the finish ends it. With
    // stopAnimation, playback is stopped once more and the whole view repainted before the
    // text shows (the commands that rework the whole show).
    void ShowProgress(const std::string& text, bool stopAnimation = false);
    // The undo snapshot alone: for a command that asks its last question after its progress
    // text shows, or whose snapshot comes before its text.
    void SaveUndo();

    // The show marked modified, every position re-worked, the people without one parked, every
    // view told with `hint`, the step text restored.
    void Finish(int hint = hintAll);
    // The show marked modified, every view told with `hint` (but `except`, when given), the
    // step text restored: for a command whose change leaves every person's positions as they
    // were, or that placed its people itself.
    void FinishRedraw(int hint = hintAll, IDocView* except = nullptr);
    // The show marked modified and the step text restored: for a command that repainted what it
    // changed itself, or whose change is not drawn.
    void FinishModifiedOnly();
    // The step text restored, when a progress text was shown; for a command that changed
    // nothing after all, or one whose change an operation it called has finished.
    void EndProgress();

private:
    CKoView& m_view;
    bool m_bProgressShown = false;
};

}  // namespace ko
