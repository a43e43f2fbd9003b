// The list views at 1920 x 1080 through the QPainter drawing context: laying out and painting a
// formation list of 1,000 formations and a people list of 1,000 members (every paint measures
// the columns and places every card afresh), and one selection click on a card.
#include <benchmark/benchmark.h>

#include <string>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "listviews/format_view.h"
#include "listviews/person_view.h"
#include "model/document.h"
#include "model/person.h"
#include "platform/qt/dc/qpainter_dc.h"

namespace ko {
namespace {

QGuiApplication& App() {
    static int argc = 1;
    static char name[] = "list_paint_bench";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    return *app;
}

// A window of a fixed size that scrolls nowhere.
class BenchWindow : public IListWindow {
public:
    void Invalidate(const CRect*, bool) override {}
    void UpdateWindow() override {}
    CPoint GetScrollPosition() const override { return {}; }
    void SetScrollSizes(CSize) override {}
    bool ScrollBy(CSize) override { return false; }
    CSize GetClientSize() const override { return {1920, 1080}; }
    void SetCapture() override {}
    void ReleaseCapture() override {}
    void SetArrowCursor() override {}
    int TrackPopupMenu(const std::vector<ListMenuItem>&, CPoint) override { return 0; }
    void SetCaption(const std::string&) override {}
    void PumpMessages() override {}
    void OpenStepView(CPerson*) override {}
};

void FillFormations(CKoDoc& doc, int n) {
    for (int i = 0; i < n; ++i) {
        auto* f = new CDrawRect(CRect(720, 360, 1440, 720));
        f->m_nKind = i % 7;
        f->m_strName = "Formation " + std::to_string(i);
        doc.AddFormationAtStep(f, (i / 4) * 8);
    }
}

void FillPeople(CKoDoc& doc, int n) {
    for (int i = 0; i < n; ++i) {
        auto* p = new CPerson(CRect(0, 0, 48, 48), nullptr);
        p->m_pDocument = &doc;
        p->m_nIdNumber = i + 1;
        p->m_nGroup = i % 8;
        p->m_strName = "Member " + std::to_string(i + 1);
        p->m_nKind = kindSquare + i % 4;
        doc.m_people.emplace_back(p);
    }
}

void PaintLoop(benchmark::State& state, CCardView& view) {
    QImage image(1920, 1080, QImage::Format_RGB32);
    {
        QPainter painter(&image);
        QPainterDC dc(&painter, {1920, 1080});
        view.OnShowWindow(&dc);
    }
    view.m_bActive = true;
    for (auto _ : state) {
        QPainter painter(&image);
        QPainterDC dc(&painter, {1920, 1080});
        dc.SetDeviceClip(CRect(0, 0, 1920, 1080));
        view.OnPrepareDC(&dc);
        view.OnDraw(&dc);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}

void BM_FormationList1000LayoutAndPaint(benchmark::State& state) {
    App();
    CKoDoc doc;
    FillFormations(doc, 1000);
    BenchWindow window;
    CFormatView view(&doc, &window);
    PaintLoop(state, view);
}

void BM_PeopleList1000LayoutAndPaint(benchmark::State& state) {
    App();
    CKoDoc doc;
    FillPeople(doc, 1000);
    BenchWindow window;
    CPersonView view(&doc, &window);
    PaintLoop(state, view);
}

// A click on the last card of a 1,000-formation list: the hit test from the end of the list,
// every other card deselected, the card selected.
void BM_FormationListSelectionClick(benchmark::State& state) {
    App();
    CKoDoc doc;
    FillFormations(doc, 1000);
    BenchWindow window;
    CFormatView view(&doc, &window);
    QImage image(1920, 1080, QImage::Format_RGB32);
    {
        QPainter painter(&image);
        QPainterDC dc(&painter, {1920, 1080});
        view.OnShowWindow(&dc);
        view.OnPrepareDC(&dc);
        view.OnDraw(&dc);
    }
    view.m_bActive = true;
    const CRect& r = doc.m_formations.front()->m_rcListCell;
    const CPoint at((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    for (auto _ : state) {
        view.OnLButtonDown(at, false);
        view.OnLButtonUp(at, false);
    }
}

BENCHMARK(BM_FormationList1000LayoutAndPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeopleList1000LayoutAndPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormationListSelectionClick)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ko
