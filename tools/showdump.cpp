// showdump: prints a show file as JSON, and can write it back through the model.
//
//   showdump FILE                 the whole show as JSON on standard output
//   showdump FILE --resave OUT    reads FILE and saves it as OUT
//   showdump FILE --positions [--steps A..B]
//                                 every member's position on every step (0 to the last step, or
//                                 A to B), one line "<id> <step> <x> <y>" per member and step:
//                                 members in list order, each with its steps ascending; a member
//                                 without a position shows -999 -999
//
// Exit status 0 on success; 1 with the error text on standard error when the file cannot be
// read or written; 2 for a wrong command line.
#include <charconv>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "model/document.h"
#include "platform/base/numbers.h"
#include "platform/base/ports.h"
#include "platform/base/text1252.h"
#include "tools/json_writer.h"

namespace ko::tools {
namespace {

// Message boxes become lines on standard error.
class StderrMessages : public IMessagePort {
public:
    int MessageBox(const std::string& text, const std::string&, int, int) override {
        std::fprintf(stderr, "showdump: %s\n", Cp1252ToUtf8(text).c_str());
        return IDOK;
    }
};

void Text(JsonWriter& w, std::string_view key, const std::string& cp1252) {
    w.String(key, Cp1252ToUtf8(cp1252));
}

void Point(JsonWriter& w, std::string_view key, const CPoint& p) {
    w.BeginObject(key);
    w.Int("x", p.x);
    w.Int("y", p.y);
    w.EndObject();
}

void Rect(JsonWriter& w, std::string_view key, const CRect& r) {
    w.BeginObject(key);
    w.Int("left", r.left);
    w.Int("top", r.top);
    w.Int("right", r.right);
    w.Int("bottom", r.bottom);
    w.EndObject();
}

void TextList(JsonWriter& w, std::string_view key, const auto& texts) {
    w.BeginArray(key);
    for (const std::string& t : texts) w.String(Cp1252ToUtf8(t));
    w.EndArray();
}

// The members of the formation record (a person's marker included).
void FormationMembers(JsonWriter& w, const CFormation& f) {
    w.String("class", f.GetRuntimeClass()->m_lpszClassName);
    w.Int("m_wVersion", f.m_wVersion);
    Text(w, "m_strName", f.m_strName);
    Text(w, "m_strLabel", f.m_strLabel);
    w.Int("m_nKind", f.m_nKind);
    w.Int("m_bSpreadPeople", f.m_bSpreadPeople);
    w.Int("m_bScaleToFit", f.m_bScaleToFit);
    w.Int("m_bScaleToInterval", f.m_bScaleToInterval);
    w.Int("m_nStep", f.m_nStep);
    w.Int("m_nEndStep", f.m_nEndStep);
    w.Int("m_nIdNumber", f.m_nIdNumber);
    w.Int("m_bAbsent", f.m_bAbsent);
    w.Int("m_nPeople", f.m_nPeople);
    w.Int("m_bMirrorCopy", f.m_bMirrorCopy);
    Rect(w, "m_rcPosition", f.m_rcPosition);
    Point(w, "m_ptPivot", f.m_ptPivot);
    w.Double("m_dInterval", f.m_dInterval);
    w.Double("m_dRotation", f.m_dRotation);
    w.Double("m_dArcStart", f.m_dArcStart);
    w.Double("m_dArcEnd", f.m_dArcEnd);
    Point(w, "m_ptArcStart", f.m_ptArcStart);
    Point(w, "m_ptArcEnd", f.m_ptArcEnd);
    w.Double("m_dSkew", f.m_dSkew);
    w.Int("m_bReversed", f.m_bReversed);
    w.Int("m_bBlock", f.m_bBlock);
    w.Int("m_nRows", f.m_nRows);
    w.BeginObject("m_logpen");
    w.Int("lopnStyle", f.m_logpen.lopnStyle);
    Point(w, "lopnWidth", f.m_logpen.lopnWidth);
    w.Int("lopnColor", f.m_logpen.lopnColor);
    w.EndObject();
    w.BeginObject("m_logbrush");
    w.Int("lbStyle", f.m_logbrush.lbStyle);
    w.Int("lbColor", f.m_logbrush.lbColor);
    w.Int("lbHatch", f.m_logbrush.lbHatch);
    w.EndObject();
    w.Int("m_nPoints", f.m_nPoints);
    w.Int("m_nAllocPoints", f.m_nAllocPoints);
    w.BeginArray("m_points");
    for (int i = 0; i < f.m_nPoints && i < static_cast<int>(f.m_points.size()); ++i) {
        w.BeginObject();
        w.Int("x", f.m_points[static_cast<size_t>(i)].x);
        w.Int("y", f.m_points[static_cast<size_t>(i)].y);
        w.EndObject();
    }
    w.EndArray();
    w.Bool("m_bPoint", f.m_bPoint);
    w.Bool("m_bFillPeople", f.m_bFillPeople);
    w.Bool("m_bArrow", f.m_bArrow);
    w.Int("m_nCurveWeight", f.m_nCurveWeight);
}

void Formation(JsonWriter& w, const CFormation& f) {
    w.BeginObject();
    FormationMembers(w, f);
    // Who stands in each slot, by person number.
    w.BeginArray("m_places");
    for (const CPlace* place : f.CopyPlaces()) {
        if (place && place->m_pPerson)
            w.Int(place->m_pPerson->m_nIdNumber);
        else
            w.Int(-1);
    }
    w.EndArray();
    w.EndObject();
}

void Place(JsonWriter& w, const CPlace& p) {
    w.BeginObject();
    w.Int("m_wVersion", p.m_wVersion);
    w.Int("m_nStep", p.m_nStep);
    w.Int("m_nMode", p.m_nMode);
    w.Bool("m_bAnchor", p.m_bAnchor);
    w.Bool("m_bReverse", p.m_bReverse);
    w.Bool("m_bClockwise", p.m_bClockwise);
    w.Bool("m_bEndClockwise", p.m_bEndClockwise);
    w.Bool("m_bBeginClockwise", p.m_bBeginClockwise);
    w.Int("m_nFormation", p.m_nFormation);
    w.Int("m_nSlot", p.m_nSlot);
    w.Int("m_nWaitBefore", p.m_nWaitBefore);
    w.Int("m_nWaitAfter", p.m_nWaitAfter);
    Point(w, "m_ptPos", p.m_ptPos);
    w.Bool("m_bFlex", p.m_bFlex);
    w.Bool("m_bSimple", p.m_bSimple);
    w.Int("m_nPersonId", p.m_nPersonId);
    w.EndObject();
}

void StepInst(JsonWriter& w, const CStepInst& s) {
    w.BeginObject();
    w.Int("m_wVersion", s.m_wVersion);
    w.Int("m_nCount", s.m_nCount);
    w.Bool("m_bTowardStands", s.m_bTowardStands);
    w.Bool("m_bAwayFromStands", s.m_bAwayFromStands);
    w.Bool("m_bRight", s.m_bRight);
    w.Bool("m_bLeft", s.m_bLeft);
    w.Int("m_nSteps", s.m_nSteps);
    w.Double("m_dStepSize", s.m_dStepSize);
    w.EndObject();
}

void Person(JsonWriter& w, const CPerson& p) {
    w.BeginObject();
    FormationMembers(w, p);
    w.Int("m_wPersonVersion", p.m_wPersonVersion);
    Point(w, "m_ptPos", p.m_ptPos);
    w.Int("m_nGroup", p.m_nGroup);
    Text(w, "m_strHeight", p.m_strHeight);
    w.Int("m_nHeight", p.m_nHeight);
    w.BeginArray("m_places");
    for (const auto& place : p.m_places) Place(w, *place);
    w.EndArray();
    w.BeginArray("m_stepInsts");
    for (const auto& s : p.m_stepInsts) StepInst(w, *s);
    w.EndArray();
    w.EndObject();
}

std::string ShowJson(const CKoDoc& doc) {
    JsonWriter w;
    w.BeginObject();
    w.BeginObject("settings");
#define KO_DUMP_SETTING(type, name, value) Setting(w, #name, doc.name);
    auto Setting = [](JsonWriter& jw, std::string_view key, auto v) {
        if constexpr (std::is_floating_point_v<decltype(v)>)
            jw.Double(key, v);
        else
            jw.Int(key, static_cast<long long>(v));
    };
    KO_DOC_SETTINGS(KO_DUMP_SETTING)
#undef KO_DUMP_SETTING
    w.EndObject();
    w.Int("m_nLastStep", doc.m_nLastStep);
    TextList(w, "m_strPicturePath", doc.m_strPicturePath);
    TextList(w, "m_strInfo", doc.m_strInfo);
    TextList(w, "m_comments", doc.m_comments);
    TextList(w, "m_songs", doc.m_songs);
    w.BeginArray("m_formations");
    for (const auto& f : doc.m_formations) Formation(w, *f);
    w.EndArray();
    w.BeginArray("m_people");
    for (const auto& p : doc.m_people) Person(w, *p);
    w.EndArray();
    w.EndObject();
    return w.Text();
}

struct Options {
    std::string file;
    std::string resaveTo;  // --resave OUT
    bool positions = false;  // --positions
    std::string steps;       // --steps A..B
    std::string drillSheet;  // --drill-sheet ID
};

// "A..B" with A <= B.
bool ParseStepRange(const std::string& text, int& first, int& last) {
    const size_t dots = text.find("..");
    if (dots == std::string::npos) return false;
    const std::string a = text.substr(0, dots), b = text.substr(dots + 2);
    size_t usedA = 0, usedB = 0;
    first = ParseInt(a, &usedA);
    last = ParseInt(b, &usedB);
    return usedA == a.size() && usedB == b.size() && !a.empty() && !b.empty() && first <= last;
}

// One line per member and step: the member's number, the step and the position there.
void PrintPositions(CKoDoc& doc, int first, int last) {
    std::string out;
    out.reserve(1u << 17);
    char number[24];
    auto put = [&](long long v, char after) {
        const auto end = std::to_chars(number, number + sizeof number, v).ptr;
        out.append(number, end);
        out += after;
    };
    for (const auto& person : doc.m_people) {
        for (long long step = first; step <= last; ++step) {
            CPoint p;
            person->GetPosition(p, static_cast<int>(step));
            put(person->m_nIdNumber, ' ');
            put(step, ' ');
            put(p.x, ' ');
            put(p.y, '\n');
            if (out.size() > (1u << 16)) {
                std::fwrite(out.data(), 1, out.size(), stdout);
                out.clear();
            }
        }
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
}

// The member's drill sheet and its line count; false when no member has the ID.
bool PrintDrillSheet(CKoDoc& doc, int id) {
    CPerson* person = doc.FindPerson(id);
    if (!person) {
        std::fprintf(stderr, "showdump: no member has ID %s\n", IntToStr(id).c_str());
        return false;
    }
    int lines = 0;
    const std::string sheet = person->BuildDrillSheet(lines);
    std::fputs(Cp1252ToUtf8(sheet).c_str(), stdout);
    std::fputs(("lines " + IntToStr(lines) + "\n").c_str(), stdout);
    return true;
}

// The options, whether each takes a value, and where it goes. New options go here (and in the
// usage text); what they do goes in Run.
struct OptionSpec {
    std::string_view name;
    bool takesValue;
    std::function<void(Options&, const std::string&)> set;
};

const std::vector<OptionSpec>& OptionSpecs() {
    static const std::vector<OptionSpec> specs = {
        {"--resave", true, [](Options& o, const std::string& v) { o.resaveTo = v; }},
        {"--positions", false, [](Options& o, const std::string&) { o.positions = true; }},
        {"--steps", true, [](Options& o, const std::string& v) { o.steps = v; }},
        {"--drill-sheet", true, [](Options& o, const std::string& v) { o.drillSheet = v; }},
    };
    return specs;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: showdump FILE [--resave OUT] [--positions [--steps A..B] | "
                 "--drill-sheet ID]\n");
    return 2;
}

bool ParseArguments(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.size() > 2 && arg.compare(0, 2, "--") == 0) {
            const OptionSpec* option = nullptr;
            for (const OptionSpec& s : OptionSpecs())
                if (s.name == arg) option = &s;
            if (!option) return false;
            if (!option->takesValue) {
                option->set(options, {});
                continue;
            }
            // An empty value names no file, range or member: it is refused, never taken for
            // the option's absence.
            if (i + 1 >= argc || argv[i + 1][0] == '\0') return false;
            option->set(options, argv[++i]);
        } else if (options.file.empty()) {
            options.file = arg;
        } else {
            return false;
        }
    }
    return !options.file.empty();
}

int Run(int argc, char** argv) {
    Options options;
    if (!ParseArguments(argc, argv, options)) return Usage();
    int firstStep = 0, lastStep = -1;
    if (!options.steps.empty() &&
        (!options.positions || !ParseStepRange(options.steps, firstStep, lastStep)))
        return Usage();
    int drillSheetId = 0;
    if (!options.drillSheet.empty()) {
        size_t used = 0;
        drillSheetId = ParseInt(options.drillSheet, &used);
        if (used != options.drillSheet.size() || options.positions) return Usage();
    }
    StderrMessages messages;
    SetMessagePort(&messages);
    // One show a run: it is left to the end of the process (still reachable), which takes its
    // memory back faster than taking a large show apart member by member.
    static CKoDoc* const show = new CKoDoc;
    CKoDoc& doc = *show;
    const bool ok = doc.OnOpenDocument(options.file) &&
                    (options.resaveTo.empty() || doc.OnSaveDocument(options.resaveTo));
    SetMessagePort(nullptr);
    if (!ok) return 1;
    if (!options.drillSheet.empty())
        return PrintDrillSheet(doc, drillSheetId) ? 0 : 1;
    if (options.positions)
        PrintPositions(doc, firstStep, options.steps.empty() ? doc.m_nLastStep : lastStep);
    else if (options.resaveTo.empty())
        std::fputs(ShowJson(doc).c_str(), stdout);
    return 0;
}

}  // namespace
}  // namespace ko::tools

int main(int argc, char** argv) { return ko::tools::Run(argc, argv); }
