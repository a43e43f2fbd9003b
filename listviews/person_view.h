// The people list: one card per band member, section by section and by number within a
// section, with the member's symbol, name, number, section and height. From it the user edits
// members' properties and march modes, copies, pastes, adds and deletes members, opens step
// views and drill sheets, and prints a listing.
#pragma once

#include <string>
#include <vector>

#include "listviews/card_view.h"
#include "platform/base/command_ids.h"

namespace ko {

class CPerson;

// The name of a section (PersonGroup); empty for a value outside them.
std::string GetGroupName(int group);

class CPersonView : public CCardGridView {
public:
    explicit CPersonView(CKoDoc* doc, IListWindow* window = nullptr);
    ~CPersonView() override;

    // ---- The cards
    int CardCount() const override;
    CFormation* Card(int index) const override;
    std::string CaptionText() const override;
    PrintoutKind PrintKind() const override { return PrintoutKind::kPeopleList; }
    void MeasureColumns(DrawContext* dc) override;
    // The people sorted by number, then placed section by section (one flow through all
    // sections); members of no section get no card.
    void LayoutCells() override;
    void DrawCardContents(DrawContext* dc, CFormation* card) override;

    // ---- Mouse
    // People Properties of that member alone; the selection stays as it is.
    void OnCardDoubleClick(CFormation* card) override;
    void OnCardMenu(CFormation* card, CPoint client) override;
    void OnViewOptions() override;
    void OnShowReplaced() override;

    // ---- Commands (listviews/person_cmds.cpp)
    void OnEditClear();
    void OnEditCopy();
    void OnEditCut();
    void OnEditPaste();
    void OnPeopleProperties();
    // March Mode applies: someone selected, each with a place on the current step, which is
    // not step 0.
    bool CanMarchMode() const;
    void OnMarchMode();
    void OnReset();
    void OnSelectAll();
    void OnNewStepView();
    void OnShowSteps();
    // The card menu: the right-clicked member alone selected, then the command.
    void OnCardCommand(int id);

    std::vector<CPerson*> SelectedPeople() const;

    // ---- Printing
    // The listing: two lines for each member in the show's order (the second blank); `lines`
    // gets their count.
    std::string BuildPrintText(int& lines) const;
    // The footer's title: the show's title and " List Of Band Members".
    std::string PrintTitle() const;

    // ---- Options (this view's own; not stored)
    int m_bShowNames = 1;
    int m_bShowHeight = 1;
    int m_bShowGroup = 1;
    int m_bGroupBySection = 1;
    CPerson* m_pPopupPerson = nullptr;  // the card under the last card menu

private:
    void RegisterCommands();
    // People Properties for these members, loaded from each in turn.
    void EditProperties(const std::vector<CPerson*>& people);
};

}  // namespace ko
