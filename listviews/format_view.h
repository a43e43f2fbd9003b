// The formation list: one card per formation of the show with its name, number, shape and step,
// beside the field views. From it the user selects formations, edits their properties and their
// people's march modes, copies, cuts, pastes and deletes them, adds people and prints a listing.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "listviews/card_view.h"
#include "platform/base/command_ids.h"

namespace ko {

class CFormatView : public CCardGridView {
public:
    explicit CFormatView(CKoDoc* doc, IListWindow* window = nullptr);
    ~CFormatView() override;

    // ---- The cards
    int CardCount() const override;
    CFormation* Card(int index) const override;
    std::string CaptionText() const override;
    PrintoutKind PrintKind() const override { return PrintoutKind::kFormationList; }
    void MeasureColumns(DrawContext* dc) override;
    void DrawCardContents(DrawContext* dc, CFormation* card) override;

    // ---- Mouse
    // The card becomes the only selection, then Formation Properties.
    void OnCardDoubleClick(CFormation* card) override;
    void OnCardMenu(CFormation* card, CPoint client) override;
    void OnViewOptions() override;
    void OnShowReplaced() override;

    // ---- Commands (listviews/format_cmds.cpp)
    void OnEditClear();
    void OnEditCopy();
    void OnEditCut();
    void OnEditPaste();
    void OnEditSelectAll();
    // Formation Properties for the selected cards.
    void OnFormationProperties();
    // Marching Mode for the people of one card.
    void OnMarchMode(CFormation* formation);
    // The card menu: the right-clicked card alone selected, then the command.
    void OnCardCommand(int id);

    // ---- Printing
    // The listing: a line for each formation in the show's order; `lines` gets their count.
    std::string BuildPrintText(int& lines) const;
    // The footer's title: the show's title and " List Of Formations".
    std::string PrintTitle() const;

    // ---- Options (this view's own; not stored)
    int m_bShowNames = 1;
    int m_bShowShapes = 1;
    CFormation* m_pPopupFormation = nullptr;  // the card under the last card menu

private:
    void RegisterCommands();
};

}  // namespace ko
