// The dialogs the field view's commands open, as Qt windows: each command reaches its dialog
// with the caption it gives it and the values it put in. With KO_DIALOG_PICTURES set to a folder,
// each window is also saved there as a PNG named after the command.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLineEdit>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/engine/dialog_base.h"
#include "dialogs/engine/dialog_host.h"
#include "dialogs/qt/qt_dialog_host.h"
#include "fieldview/koview.h"
#include "fieldview/testing/view_harness.h"
#include "model/document.h"
#include "model/testing/small_shows.h"
#include "platform/base/testing_ports.h"
#include "platform/qt/qt_ports.h"
#include "platform/qt/tests/qt_app.h"

namespace ko {
namespace {

// Opens each dialog as its Qt window, notes what it shows, saves its picture and cancels it.
class PictureHost : public dlg::IDialogHost {
public:
    PictureHost() { dlg::SetDialogHost(this); }
    ~PictureHost() override { dlg::SetDialogHost(nullptr); }

    int DoModal(dlg::DialogBase& dialog) override {
        dlg::QtDialogWindow w(dialog, nullptr);
        w.Prepare();
        w.show();
        QApplication::processEvents();
        captions.push_back(ToCp1252(w.windowTitle()));
        std::vector<std::string> texts;
        for (QLineEdit* edit : w.findChildren<QLineEdit*>())
            if (edit->isVisible()) texts.push_back(ToCp1252(edit->text()));
        fields.push_back(texts);
        if (const char* folder = std::getenv("KO_DIALOG_PICTURES"))
            w.grab().save(QDir(folder).filePath(QString::fromStdString(name) + ".png"));
        return IDCANCEL;
    }

    std::string name;
    std::vector<std::string> captions;
    std::vector<std::vector<std::string>> fields;
};

struct CommandDialog {
    const char* name;
    int command;
    const char* caption;
    const char* field;  // a text one of its fields shows ("" for none)
};

struct QtDialogCommands : ::testing::Test, test::BasicViewHarness<test::kMessagePort> {
    PictureHost pictures;
};

TEST_F(QtDialogCommands, EachCommandOpensItsDialogWithItsCaptionAndValues) {
    testing::TestApp();
    // Two formations at steps 0 and 8 with people 1 to 3 on both; step 8 is current.
    CFormation* from = test::AddRect(doc, 0, CRect(1000, 1000, 1800, 1400));
    CFormation* to = test::AddRect(doc, 8, CRect(3000, 1000, 3800, 1400));
    from->m_strName = "Opener";
    from->RecalcOutline();
    to->RecalcOutline();
    for (int id = 1; id <= 3; ++id) test::AddMember(doc, id, {from, to});
    doc.m_people[0]->m_strName = "Ann";
    doc.m_strInfo[7] = "Autumn show";
    doc.SetCurrentStep(8);

    const CommandDialog rows[] = {
        {"FormationProperties", ID_FORMATION_PROPERTIES, "Formation / Prop Properties", "8"},
        {"PeopleProperties", ID_PEOPLE_PROPERTIES, "People Properties -- Multiple Selected", ""},
        {"AddPeople", ID_PEOPLE_ADD, "Add People", "45.00"},
        {"MarchMode", ID_PEOPLE_MARCH_MODE, "Marching Mode (multiple people selected)", "0"},
        {"StepMode", ID_PEOPLE_STEP_MODE, "Step Instruction", "22.50"},
        {"SelectByMarchMode", ID_PEOPLE_SELECT_BY_MARCH_MODE, "Select People By Marching Mode",
         ""},
        {"AdvancedSelect", ID_PEOPLE_ADVANCED_SELECT, "Select People", ""},
        {"MasterList", ID_VIEW_MASTER_LIST, "Master List", ""},
        {"AnimationOptions", ID_ANIMATE_OPTIONS, "Animation Options", "22.50"},
        {"ViewOptions", ID_VIEW_OPTIONS, "View Options", ""},
        {"FieldOptions", ID_VIEW_FIELD_OPTIONS, "Grid Properties", "3600.00"},
        {"SetBitmaps", ID_VIEW_SET_BITMAPS, "Set Bitmaps", ""},
        {"DocumentInfo", ID_FILE_DOCUMENT_INFO, "Document Information", "Autumn show"},
        {"ShowSteps", ID_PEOPLE_SHOW_STEPS, "Step Instructions for Ann (1)", ""},
    };
    for (const CommandDialog& r : rows) {
        doc.m_selection = {to};
        view->m_peopleSelection = {doc.m_people[0].get(), doc.m_people[1].get()};
        if (r.command == ID_PEOPLE_SHOW_STEPS) view->m_peopleSelection.resize(1);
        pictures.name = r.name;
        const size_t before = pictures.captions.size();
        ASSERT_TRUE(view->RunCommand(r.command)) << r.name;
        ASSERT_EQ(pictures.captions.size(), before + 1) << r.name << ": no dialog";
        EXPECT_EQ(pictures.captions.back(), r.caption) << r.name;
        if (*r.field) {
            const std::vector<std::string>& shown = pictures.fields.back();
            EXPECT_NE(std::find(shown.begin(), shown.end(), r.field), shown.end())
                << r.name << " shows no \"" << r.field << "\"";
        }
    }
    EXPECT_TRUE(messages.shown.empty());
}

}  // namespace
}  // namespace ko
