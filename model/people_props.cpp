/*
 * Moves a member's properties into the People Properties dialog's values and back again.
 * OnEditProperties fills the values from the member and runs the dialog through the model's dialog
 * port. Only when the dialog is accepted does it save an undo state, write the values back, redraw
 * the member and mark it modified.
 */
#include "model/people_props.h"

#include "model/doc_dialogs.h"
#include "model/document.h"
#include "model/person.h"
#include "platform/base/numbers.h"

namespace ko {

namespace {

constexpr int kBoldPen = 16;
constexpr int kFirstPersonKind = kindSquare;
constexpr int kShapeCount = kindFlag - kindSquare + 1;

}  // namespace

// An empty or all-blank text gives an empty string. Only spaces count as blanks, so tabs are kept;
// for example "  A " gives "A".
std::string TrimLetterSymbol(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

void PeoplePropsValues::LoadFromPerson(const CPerson& p) {
    m_bFill = p.m_logbrush.lbStyle == BS_SOLID;
    m_strName = p.m_strName;
    m_strLetter = p.m_strLabel;
    m_nGroup = p.m_nGroup;
    m_bAbsent = p.m_bAbsent;
    m_strHeight = p.m_strHeight;
    // A kind outside Square..Flag leaves m_nShape at its default of -1, and ApplyToPerson then
    // keeps the member's kind unchanged.
    if (p.m_nKind >= kFirstPersonKind && p.m_nKind < kFirstPersonKind + kShapeCount)
        m_nShape = p.m_nKind - kFirstPersonKind;
    if (p.m_nIdNumber > 0) m_strCaption = "People Properties (" + IntToStr(p.m_nIdNumber) + ")";
    m_crFillColor = p.m_logbrush.lbColor;
    m_crColor = p.m_logpen.lopnColor;
    // Any pen width other than 1 reads as bold. On accept, bold writes kBoldPen, so a width of 3
    // comes back as 16.
    m_bBold = p.m_logpen.lopnWidth.x != 1;
}

void PeoplePropsValues::ApplyToPerson(CPerson& p) const {
    p.m_strName = m_strName;
    p.m_strLabel = TrimLetterSymbol(m_strLetter);
    p.m_nGroup = m_nGroup;
    p.m_bAbsent = m_bAbsent;
    p.m_strHeight = m_strHeight;
    // The height is kept in half inches and truncated; for example "5.75" gives 11.
    p.m_nHeight = TruncToInt(ParseDouble(m_strHeight) * 2.0);
    if (m_nShape >= 0 && m_nShape < kShapeCount) p.m_nKind = kFirstPersonKind + m_nShape;
    p.m_logbrush.lbColor = m_crFillColor;
    p.m_logpen.lopnColor = m_crColor;
    p.m_logbrush.lbStyle = m_bFill ? BS_SOLID : BS_HOLLOW;
    const int width = m_bBold ? kBoldPen : 1;
    p.m_logpen.lopnWidth = CPoint(width, width);
}

BOOL CPerson::OnEditProperties(IFieldView*) {
    PeoplePropsValues values;
    values.LoadFromPerson(*this);
    if (!ModelDialogs().RunPeopleProps(values)) return FALSE;
    // The undo state is saved before any field changes, so undo brings back the member as it was
    // before the dialog.
    if (m_pDocument) m_pDocument->SaveUndo();
    values.ApplyToPerson(*this);
    Invalidate();
    MarkModified();
    return FALSE;  // a member is never replaced by another object
}

}  // namespace ko
