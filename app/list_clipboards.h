// The list views' view of the application's two clipboards.
#pragma once

#include "model/clipboards.h"
#include "listviews/list_ports.h"

namespace ko {

// Adapts the application's formation and people clipboards to the list views' port. It holds
// references only, so both clipboards must outlive it. Each call goes straight to the clipboard it
// names.
class CAppListClipboards : public IListClipboards {
public:
    CAppListClipboards(CFormationClipboard& formations, CPeopleClipboard& people)
        : m_formations(formations), m_people(people) {}

    bool FormationsEmpty() const override { return m_formations.IsEmpty(); }
    void EmptyFormations() override { m_formations.RemoveAll(); }
    void AddFormation(std::unique_ptr<CFormation> formation) override {
        m_formations.AddTail(std::move(formation));
    }
    std::vector<CFormation*> Formations() const override;

    // The people clipboard is used as a standard container here: emptiness, clear and push_back.
    // Added people go in at its end.
    bool PeopleEmpty() const override { return m_people.empty(); }
    void EmptyPeople() override { m_people.clear(); }
    void AddPerson(std::unique_ptr<CPerson> person) override {
        m_people.push_back(std::move(person));
    }
    std::vector<CPerson*> People() const override;

private:
    CFormationClipboard& m_formations;
    CPeopleClipboard& m_people;
};

}  // namespace ko
