// View Options: how the show is drawn and printed. "Bitmaps" changes the group pictures at
// once, through the callback the caller gives.
#pragma once

#include <array>
#include <functional>

#include "dialogs/engine/dialog_base.h"
#include "model/doc_dialogs.h"
#include "model/wintypes.h"

namespace ko {
class CKoDoc;
}

namespace ko::dlg {

class CViewOptionsDlg : public DialogBase, public ViewOptionsValues {
public:
    enum { IDD = 120 };
    enum : int {
        kId3DOutlineFill = 294,
        kIdShowPaths = 336,
        kId3DFill = 295,
        kIdStepBeep = 194,
        kId3DHeight = 173,
        kIdLetterFill = 326,
        kIdSticky = 193,
        kIdBitmap = 334,
        kIdFlags = 296,
        kIdIdNumbersColor = 214,
        kIdPersonDefaultColor = 350,
        kIdFlagColor = 218,
        kIdPersonFillColor = 351,
        kIdShapeSize = 318,
        kIdShapeSizeSpin = 367,
        kIdBitmaps = 354,
        kIdSnapOnMove = 195,
        kIdShowSnapPoints = 191,
        kIdSnapOnSizeDraw = 197,
        kIdSnapInches = 159,
        kIdSnapInchesS = 260,
        kIdPrintCurrentStep = 221,
        kIdPrintSteps = 219,
        kIdPrintPictures = 220,
        kIdPrintColor = 254,
        kIdShowIds = 272,
        kIdLabelRight = 273,
        kIdLabelLeft = 240,
        kIdLabelTop = 242,
        kIdLabelBottom = 243,
        kIdIdSize = 274,
        kIdIdSizeSpin = 372,
        kIdIdAsIndex = 308,
        kIdShowMarchMode = 317,
        kIdShowStepSize = 172,
        kIdLetterSize = 339,
        kIdLetterSizeSpin = 366,
        kIdOutlineFuture = 185,
        kIdOutlinePast = 184,
        kIdDrawOnAnimate = 207,
        kIdDirectionalIndicators = 321,
        kIdShapeHandleSize = 341,
        kIdShapeHandleSizeSpin = 364,
        kIdControlHandleSize = 340,
        kIdControlHandleSizeSpin = 365,
        kIdDefaultInterval = 382,
        kIdDefaultIntervalS = 381,
        kIdPastColor = 217,
        kIdFormationDefaultColor = 222,
        kIdFutureColor = 216,
        kIdSelectedColor = 215,
    };
    static constexpr int kMaxSnapChars = 10;
    static constexpr int kMaxWordSize = 65535;  // sizes are stored as 16-bit words
    using PicturePaths = std::array<std::string, kPersonGroupCount>;
    CViewOptionsDlg();

    void SetDocument(CKoDoc* doc) { m_pDoc = doc; }
    CKoDoc* m_pDoc = nullptr;
    // The largest snap distance OK accepts: the field's longer side, in inches.
    double MaxSnapInches() const;
    // Called when Set Bitmaps, opened by "Bitmaps", ends with OK: the new paths.
    std::function<void(const PicturePaths&)> m_onBitmaps;

protected:
    void DeclareBindings(Bindings& b) override;
    void OnNotify(int id, Event event) override;
    std::vector<OkCheck> Checks() override;
    double DocumentStepSize() const override;

private:
    void RunSetBitmaps();
};

}  // namespace ko::dlg
