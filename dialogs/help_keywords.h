// The help keywords of the dialogs' Help buttons: each names the topic of the command.
#pragma once

namespace ko::dlg::help {

// Each string names a help topic and is set as a dialog template's helpKeyword; for example, Go To
// Step uses kGoToStep.
inline constexpr const char* kAddPeople = "The People Add People Command";
inline constexpr const char* kAnimationOptions = "The Animation Options Command";
// The two comment dialogs open different topics. The current-step one opens the View Comments
// topic, and the other opens People Show Steps.
inline constexpr const char* kCommentsCurrentStep = "The View Comments Command";
inline constexpr const char* kCommentsOther = "The People Show Steps Command";
inline constexpr const char* kCopyShow = "The Edit Copy Show Command";
inline constexpr const char* kFormationProperties = "The Formation Properties Command";
inline constexpr const char* kGoToStep = "The Go To Step Command";
// Used by Grid Properties, so the topic's name differs from that dialog's caption.
inline constexpr const char* kGridProperties = "The View Field Properties Command";
inline constexpr const char* kInsertDeleteSteps = "The Edit Insert Or Delete Steps Command";
inline constexpr const char* kManeuver = "The Formation Maneuver Command";
inline constexpr const char* kManeuverPeople = "The People Maneuver Command";
inline constexpr const char* kMarchingMode = "The People March Mode Command";
inline constexpr const char* kMirrorShow = "The Edit Mirror Show Command";
inline constexpr const char* kMirrorFormation = "The Edit Mirror Formation Command";
// Paste Formations opens the plain Edit Paste topic, while pasting a show has its own topic.
inline constexpr const char* kPasteFormations = "The Edit Paste Command";
inline constexpr const char* kPasteShow = "The Edit Paste Show Command";
inline constexpr const char* kPeopleProperties = "The People Properties Command";
inline constexpr const char* kSelectPeople = "The People Advanced Select Command";
inline constexpr const char* kSelectByMarchMode = "The People Select By March Mode Command";
inline constexpr const char* kSongList = "The Song List Command";  // Song and Song List
// The only keyword here that does not end in "Command".
inline constexpr const char* kStepCalculator = "The Step Calculator";
inline constexpr const char* kStepInstruction = "The People Step Mode Command";
inline constexpr const char* kStepSizeCheck = "The Step Size Check Command";
// View Options, Set Bitmaps and the three list-view option dialogs.
inline constexpr const char* kViewOptions = "The View Options Command";

// Every keyword above: each opens a page of the help.
inline constexpr const char* kAllKeywords[] = {
    kAddPeople,        kAnimationOptions, kCommentsCurrentStep, kCommentsOther,
    kCopyShow,         kFormationProperties, kGoToStep,       kGridProperties,
    kInsertDeleteSteps, kManeuver,        kManeuverPeople,      kMarchingMode,
    kMirrorShow,       kMirrorFormation,  kPasteFormations,     kPasteShow,
    kPeopleProperties, kSelectPeople,     kSelectByMarchMode,   kSongList,
    kStepCalculator,   kStepInstruction,  kStepSizeCheck,       kViewOptions,
};

}  // namespace ko::dlg::help
