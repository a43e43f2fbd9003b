/*
 * Copies the clipboards' objects out as plain pointers in clipboard order; the clipboards keep
 * owning them.
 */
#include "app/list_clipboards.h"

namespace ko {

std::vector<CFormation*> CAppListClipboards::Formations() const {
    std::vector<CFormation*> out;
    for (const auto& entry : m_formations.Entries()) out.push_back(entry.formation.get());
    return out;
}

std::vector<CPerson*> CAppListClipboards::People() const {
    std::vector<CPerson*> out;
    for (const auto& p : m_people) out.push_back(p.get());
    return out;
}

}  // namespace ko
