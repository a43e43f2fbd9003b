// View Options and Set Bitmaps.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "dialogs/engine/fake_host.h"
#include "dialogs/set_bitmaps_dlg.h"
#include "dialogs/tests/valid_presets.h"
#include "dialogs/view_options_dlg.h"
#include "model/document.h"
#include "model/formation.h"
#include "model/pictures.h"

namespace ko::dlg {
namespace {

using testing::DialogDriver;
using testing::FakeDialogHost;
using V = CViewOptionsDlg;

// Values every check accepts.
void Valid(CViewOptionsDlg& dlg) { testing::ValidViewOptions(dlg); }

// With every snap check off, a snap of 6 inches passes OK. Once Show Snap Points is clicked, which
// also checks Formation Snap On Move, the same 6 is refused and the dialog stays open.
TEST(ViewOptionsTest, SnapInchesCountOnlyWhileSnapping) {
    FakeDialogHost host;
    CViewOptionsDlg dlg;
    Valid(dlg);
    DialogDriver d = host.Open(dlg);
    d.ClickOk();
    EXPECT_EQ(d.Result(), IDOK);

    CViewOptionsDlg again;
    Valid(again);
    DialogDriver d2 = host.Open(again);
    d2.Click(V::kIdShowSnapPoints);
    EXPECT_EQ(d2.Check(V::kIdSnapOnMove), 1);
    d2.ClickOk();
    EXPECT_EQ(host.BoxTexts(), std::vector<std::string>{"Snap must be at least 12 inches."});
    // Message boxes carry the template's message caption.
    EXPECT_EQ(host.boxes[0].caption, "View Options");
    EXPECT_FALSE(d2.Ended());
}

// The upper limit holds even with snapping off and comes from the document's field. 7200
// half-inches gives 3600 inches. A 1e300 side is clamped to the largest field and a NaN side
// counts as 0, giving 4320. A 0 by -5 field still allows the 12-inch minimum.
TEST(ViewOptionsTest, SnapInchesAtMostTheFieldsLongerSideWhetherSnappingOrNot) {
    struct Case {
        double width, height;  // the show's field, in half-inches
        const char* snap;
        bool snapping;
        const char* refusal;  // nothing: accepted
    } cases[] = {
        {7200, 3780, "3600", true, nullptr},
        {7200, 3780, "3600.01", true, "Snap must be at most 3600.00 inches."},
        {7200, 3780, "9999999999", false, "Snap must be at most 3600.00 inches."},
        {7200, 3780, "1e300", true, "Snap must be at most 3600.00 inches."},
        {2000, 5000, "2500", true, nullptr},
        {1e300, std::nan(""), "4320", true, nullptr},  // damaged: the largest field drawn
        {1e300, std::nan(""), "4321", true, "Snap must be at most 4320.00 inches."},
        {0, -5, "12", true, nullptr},  // never below the smallest snap
    };
    for (const Case& c : cases) {
        CKoDoc doc;
        doc.m_dFieldWidth = c.width;
        doc.m_dFieldHeight = c.height;
        // Each case gets its own host, so message boxes from earlier cases do not pile up.
        FakeDialogHost host;
        CViewOptionsDlg dlg;
        dlg.SetDocument(&doc);
        Valid(dlg);
        dlg.m_strSnapInches = c.snap;
        dlg.m_bSnapOnMove = c.snapping;
        DialogDriver d = host.Open(dlg);
        d.ClickOk();
        if (c.refusal) {
            EXPECT_EQ(host.BoxTexts(), std::vector<std::string>{c.refusal}) << c.snap;
            EXPECT_FALSE(d.Ended()) << c.snap;
        } else {
            EXPECT_EQ(d.Result(), IDOK) << c.snap << " " << c.width;
        }
    }
}

// The steps run in order on one dialog, so each expectation depends on the checks the earlier
// steps left. Rechecking Show IDs does not bring back As Index, and unchecking Show Snap Points
// leaves Snap On Move checked.
TEST(ViewOptionsTest, DependentChecks) {
    struct Step {
        int click;
        std::vector<std::pair<int, int>> expect;  // id, checked
    };
    const Step steps[] = {
        {V::kIdIdAsIndex, {{V::kIdShowIds, 1}, {V::kIdIdAsIndex, 1}}},
        {V::kIdShowIds, {{V::kIdShowIds, 0}, {V::kIdIdAsIndex, 0}}},
        {V::kIdShowIds, {{V::kIdShowIds, 1}, {V::kIdIdAsIndex, 0}}},
        {V::kIdShowMarchMode, {{V::kIdShowMarchMode, 1}, {V::kIdShowStepSize, 0}}},
        {V::kIdShowStepSize, {{V::kIdShowMarchMode, 0}, {V::kIdShowStepSize, 1}}},
        {V::kIdSnapOnSizeDraw, {{V::kIdSnapOnMove, 1}, {V::kIdSnapOnSizeDraw, 1}}},
        {V::kIdShowSnapPoints, {{V::kIdSnapOnMove, 1}, {V::kIdShowSnapPoints, 1}}},
        {V::kIdShowSnapPoints, {{V::kIdSnapOnMove, 1}, {V::kIdShowSnapPoints, 0}}},
        {V::kIdSnapOnMove, {{V::kIdSnapOnMove, 0}, {V::kIdSnapOnSizeDraw, 0}}},
    };
    FakeDialogHost host;
    CViewOptionsDlg dlg;
    Valid(dlg);
    DialogDriver d = host.Open(dlg);
    for (const Step& s : steps) {
        d.Click(s.click);
        for (const auto& [id, checked] : s.expect)
            EXPECT_EQ(d.Check(id), checked) << "after " << s.click << ": " << id;
    }
}

// Each field is typed into a fresh valid dialog, and an empty message means OK is accepted. Letter
// size 0 draws the binding's 1 to 100 text rather than the check's own message. The snap field
// keeps its first 10 characters: 1000.000009 becomes 1000.00000, and 12345678901 becomes
// 1234567890, above the 4320 limit that applies with no show.
TEST(ViewOptionsTest, TheChecksAndRangesInOrder) {
    struct Case {
        int field;
        const char* typed;
        const char* message;
    };
    const Case cases[] = {
        {V::kIdDefaultInterval, "11.9", "Interval must be at least 12 inches."},
        {V::kIdDefaultInterval, "12", ""},
        {V::kIdIdSize, "0", "ID number size must be at least 1."},
        {V::kIdIdSize, "65536", "Please enter an integer between 1 and 65535."},
        {V::kIdShapeSize, "70000", "Please enter an integer between 0 and 65535."},
        {V::kIdLetterSize, "0", "Please enter an integer between 1 and 100."},
        {V::kIdShapeHandleSize, "19", "Please enter an integer between 20 and 200."},
        {V::kIdControlHandleSize, "201", "Please enter an integer between 20 and 200."},
        {V::kIdSnapInches, "1000.000009", ""},  // the field holds 10 characters
        {V::kIdSnapInches, "12345678901", "Snap must be at most 4320.00 inches."},
    };
    FakeDialogHost host;
    for (const Case& c : cases) {
        CViewOptionsDlg dlg;
        Valid(dlg);
        // The host is shared, so its boxes are cleared before each case.
        host.boxes.clear();
        DialogDriver d = host.Open(dlg);
        d.Type(c.field, c.typed);
        d.ClickOk();
        if (*c.message) {
            EXPECT_EQ(host.BoxTexts(), std::vector<std::string>{c.message}) << c.typed;
            EXPECT_FALSE(d.Ended());
        } else {
            EXPECT_TRUE(host.boxes.empty()) << c.typed;
            EXPECT_EQ(d.Result(), IDOK);
        }
    }
}

// The spin's floor of 5 lies below the range: a handle spun below 20 is refused on OK.
TEST(ViewOptionsTest, AHandleSpunBelowItsRangeIsRefused) {
    FakeDialogHost host;
    CViewOptionsDlg dlg;
    Valid(dlg);
    dlg.m_nShapeHandleSize = 21;
    DialogDriver d = host.Open(dlg);
    d.Spin(V::kIdShapeHandleSizeSpin, false);
    d.Spin(V::kIdShapeHandleSizeSpin, false);
    // Spinning to 19 raises no message; the refusal comes on OK.
    EXPECT_EQ(d.Text(V::kIdShapeHandleSize), "19");
    EXPECT_TRUE(host.boxes.empty());
    d.ClickOk();
    EXPECT_EQ(host.BoxTexts(),
              std::vector<std::string>{"Please enter an integer between 20 and 200."});
    EXPECT_FALSE(d.Ended());
}

// The first script drives View Options, and the second drives the Set Bitmaps dialog it opens from
// Bitmaps. The trimmed paths reach the document and mark it changed before View Options is
// cancelled.
TEST(ViewOptionsTest, BitmapsApplyAtOnceEvenWhenViewOptionsIsCancelled) {
    FakeDialogHost host;
    CKoDoc doc;
    doc.m_strPicturePath[groupDrums] = "drum.bmp";
    host.Script([](DialogDriver& d) {
        d.Click(V::kIdBitmaps);
        d.ClickCancel();
    });
    host.Script([](DialogDriver& bitmaps) {
        EXPECT_EQ(bitmaps.Text(CSetBitmapsDlg::kIdPaths[groupDrums]), "drum.bmp");
        bitmaps.Type(CSetBitmapsDlg::kIdPaths[groupHorns], "  horn.bmp ");
        bitmaps.ClickOk();
    });
    doc.DoViewOptions();
    EXPECT_EQ(doc.m_strPicturePath[groupHorns], "horn.bmp");
    EXPECT_EQ(doc.m_strPicturePath[groupDrums], "drum.bmp");
    EXPECT_TRUE(doc.IsModified());
    // host.opened lists the dialogs' template ids in the order they opened.
    EXPECT_EQ(host.opened, (std::vector<int>{CViewOptionsDlg::IDD, CSetBitmapsDlg::IDD}));
}

// What the document's pictures see when they are loaded: the show already marked changed, the
// new paths in place, the old pictures gone, and the snapshot Undo restores still the one the
// user's last edit took.
class WitnessPictures : public IPictureLoader {
public:
    // One record per load, taken at the moment the loader is called.
    struct Load {
        std::string what;  // the file, or "built-in"
        bool modified, lastEditUndoable, oldPicturesFreed;
        std::string hornsPath;
    };
    // Installs itself through SetPictureLoader on construction and clears it with nullptr on
    // destruction, so loads reach it only while it lives.
    explicit WitnessPictures(const CKoDoc& doc) : m_doc(doc) { SetPictureLoader(this); }
    ~WitnessPictures() override { SetPictureLoader(nullptr); }
    std::unique_ptr<CTransparentBitmap> LoadFile(const std::string& path) override {
        Witness(path);
        return std::make_unique<CTransparentBitmap>(0, path);
    }
    std::unique_ptr<CTransparentBitmap> LoadBuiltIn(int id) override {
        Witness("built-in");
        return std::make_unique<CTransparentBitmap>(id, "built-in");
    }
    std::vector<Load> loads;

private:
    // The old pictures count as freed only if every slot of m_pictures is empty at this load; the
    // undo flag reads HasUndoSnapshot.
    void Witness(const std::string& what) {
        bool freed = true;
        for (const auto& p : m_doc.m_pictures) freed = freed && !p;
        loads.push_back({what, m_doc.IsModified(), m_doc.HasUndoSnapshot(), freed,
                         m_doc.m_strPicturePath[groupHorns]});
    }
    const CKoDoc& m_doc;
};

// New pictures take no undo snapshot: Undo does not bring pictures back, so a snapshot would
// only replace the one of the user's last edit, and Undo would then take back nothing. The
// edit before them stays the one Undo takes back, from memory and from the file alike.
TEST(ViewOptionsTest, BitmapsMarkSetPathsFreeAndReloadInThatOrderAndLeaveTheLastEditToUndo) {
    // All four combinations are covered: undo kept in memory or through the file, and View Options
    // confirmed or cancelled. The bitmaps are expected to apply the same way in each.
    for (const int toMemory : {1, 0}) {
        for (const bool viewOptionsOk : {true, false}) {
            SCOPED_TRACE(std::string(viewOptionsOk ? "View Options confirmed"
                                                   : "View Options cancelled") +
                         (toMemory ? ", undo in memory" : ", undo through the file"));
            FakeDialogHost host;
            CKoDoc doc;
            WitnessPictures pictures(doc);
            doc.m_bUndoToMemory = toMemory;
            doc.m_strPicturePath[groupDrums] = "drum.bmp";
            // Loads the starting pictures, so there are old ones to free.
            doc.LoadBitmaps();
            // The user's last edit: a formation renamed.
            auto* f = new CDrawRect(CRect(1000, 1000, 1400, 1400));
            doc.AddFormationAtStep(f, 0);
            f->m_strName = "before";
            // The snapshot holds the name "before", and the rename after it is the edit Undo must
            // take back. Clearing the modified flag lets the loads show the mark set by the
            // bitmaps.
            doc.SaveUndo();
            f->m_strName = "renamed";
            doc.SetModifiedFlag(false);
            // Drops the records of the starting loads.
            pictures.loads.clear();
            host.Script([viewOptionsOk](DialogDriver& d) {
                d.Click(V::kIdBitmaps);
                if (viewOptionsOk)
                    d.ClickOk();
                else
                    d.ClickCancel();
            });
            host.Script([](DialogDriver& bitmaps) {
                bitmaps.Type(CSetBitmapsDlg::kIdPaths[groupHorns], "horn.bmp");
                bitmaps.ClickOk();
            });
            doc.DoViewOptions();
            ASSERT_EQ(host.opened, (std::vector<int>{CViewOptionsDlg::IDD, CSetBitmapsDlg::IDD}));

            // One load of every group, each after the mark, the new paths and the freeing of
            // the old pictures.
            ASSERT_EQ(pictures.loads.size(), static_cast<size_t>(kPersonGroupCount));
            // Loads run in group order, one per group: the drum and horn groups from their files,
            // the others built in.
            for (int g = 0; g < kPersonGroupCount; ++g) {
                const WitnessPictures::Load& load = pictures.loads[static_cast<size_t>(g)];
                EXPECT_EQ(load.what, g == groupDrums   ? "drum.bmp"
                                     : g == groupHorns ? "horn.bmp"
                                                       : "built-in")
                    << g;
                EXPECT_TRUE(load.lastEditUndoable) << g;
                EXPECT_TRUE(load.modified) << g;
                EXPECT_EQ(load.hornsPath, "horn.bmp") << g;
                // Only the first load finds every slot empty; later loads see the pictures loaded
                // before them.
                EXPECT_EQ(load.oldPicturesFreed, g == 0) << g;
            }
            EXPECT_EQ(doc.m_pictures[groupHorns]->Path(), "horn.bmp");
            EXPECT_TRUE(doc.IsModified());
            // Undo takes back the renaming; the pictures, like the other settings of the show,
            // stay as they are now.
            doc.Undo();
            ASSERT_EQ(doc.m_formations.size(), 1u);
            EXPECT_EQ(doc.m_formations.front()->m_strName, "before");
            EXPECT_EQ(doc.m_strPicturePath[groupHorns], "horn.bmp");
            EXPECT_EQ(doc.m_strPicturePath[groupDrums], "drum.bmp");
        }
    }
}

// With no script queued, the host cancels Set Bitmaps, and the callback runs only on OK.
TEST(ViewOptionsTest, BitmapsCancelledChangeNothing) {
    FakeDialogHost host;
    CViewOptionsDlg dlg;
    Valid(dlg);
    int calls = 0;
    dlg.m_onBitmaps = [&](const CViewOptionsDlg::PicturePaths&) { ++calls; };
    DialogDriver d = host.Open(dlg);
    d.Click(V::kIdBitmaps);  // nothing queued: Set Bitmaps is cancelled
    EXPECT_EQ(calls, 0);
}

// Both runs type and browse the same way. Browse fills path 3 with the file the host answers, OK
// trims leading and trailing spaces, and Cancel ends with IDCANCEL.
TEST(SetBitmapsTest, OkTrimsEveryPathAndCancelKeepsThem) {
    FakeDialogHost host;
    for (bool ok : {true, false}) {
        CSetBitmapsDlg dlg;
        DialogDriver d = host.Open(dlg);
        d.Type(CSetBitmapsDlg::kIdPaths[0], " a.bmp");
        d.Type(CSetBitmapsDlg::kIdPaths[7], "b.bmp  ");
        host.AnswerFile("/pics/flag.bmp");
        d.Click(CSetBitmapsDlg::kIdBrowse[3]);
        EXPECT_EQ(d.Text(CSetBitmapsDlg::kIdPaths[3]), "/pics/flag.bmp");
        if (ok) {
            d.ClickOk();
            EXPECT_EQ(dlg.m_strPath[0], "a.bmp");
            EXPECT_EQ(dlg.m_strPath[7], "b.bmp");
            EXPECT_EQ(dlg.m_strPath[3], "/pics/flag.bmp");
        } else {
            d.ClickCancel();
            EXPECT_EQ(d.Result(), IDCANCEL);
        }
    }
}

}  // namespace
}  // namespace ko::dlg
