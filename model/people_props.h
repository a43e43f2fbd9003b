// The People Properties dialog as the model sees it: the dialog's bound values, how they are
// filled from a member and written back. The dialog runs through the model's dialog port
// (model/doc_dialogs.h) and never changes the show itself.
#pragma once

#include <string>

#include "model/wintypes.h"

namespace ko {

class CPerson;

struct PeoplePropsValues {
    std::string m_strName;
    int m_bBold = 0;
    std::string m_strLetter;
    std::string m_strHeight;  // inches
    int m_bAbsent = 0;
    int m_nShape = -1;  // 0..3: the kinds Square, Circle, Cross, Flag
    int m_nGroup = -1;  // PersonGroup
    int m_bFill = 0;
    COLORREF m_crFillColor = 0;
    COLORREF m_crColor = 0;  // outline
    std::string m_strCaption = "People Properties";

    void LoadFromPerson(const CPerson& person);
    void ApplyToPerson(CPerson& person) const;
};

// The letter symbol as stored: blanks at either end removed.
std::string TrimLetterSymbol(const std::string& text);

}  // namespace ko
