// Formation Properties: the name, steps, shape, block, size, skew, rotation, sides and star of
// a formation or prop, the spacing of its people, its colours and pivot. The values, with their
// load and apply steps, are the model's (model/formation_props.h); this is the dialog over them.
#pragma once

#include "dialogs/engine/dialog_base.h"
#include "model/formation_props.h"

namespace ko::dlg {

class CFormationPropsDlg : public DialogBase, public FormationPropsValues {
public:
    enum { IDD = 101 };
    enum : int {
        kIdName = 163,
        kIdStep = 102, kIdStepPlus = 107, kIdStepMinus = 115, kIdStepPlus8 = 110,
        kIdStepMinus8 = 111,
        kIdWidth = 239, kIdWidthS = 261, kIdHeight = 173, kIdHeightS = 262,
        kIdScaleToFit = 215, kIdScaleToInterval = 218,
        kIdInterval = 159, kIdIntervalS = 260, kIdPeopleCount = 270, kIdSpreadPeople = 160,
        kIdFillPeople = 360, kIdReverse = 378,
        kIdFill = 120, kIdFillColor = 219, kIdEndStep = 304, kIdEndStepSpin = 364, kIdArrow = 121,
        kIdRectangle = 204, kIdEllipse = 198, kIdLine = 199, kIdPolygon = 201, kIdCurve = 203,
        kIdClosedPolygon = 202, kIdArc = 200,
        kIdBlock = 165, kIdRows = 166, kIdColor = 217, kIdSides = 319, kIdStar = 320,
        kIdSkew = 249, kIdRotation = 177, kIdRotationSpin = 363, kIdUnrotate = 380,
        kIdCenterPivot = 379, kIdCornerPivot = 161,
    };

    CFormationPropsDlg();

protected:
    bool OnInitDialog() override;
    void DeclareBindings(Bindings& b) override;
    void OnNotify(int id, Event event) override;
    std::vector<OkCheck> Checks() override;
    void AfterOk() override;
    double DocumentStepSize() const override;

private:
    void ResetSidesAndStar();
};

}  // namespace ko::dlg
