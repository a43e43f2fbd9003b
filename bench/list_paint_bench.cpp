// The list views at 1920 x 1080 through the QPainter drawing context into an image of that
// size: laying out and painting a formation list of 1,000 formations and a people list of 1,000
// members (every paint measures the columns and places every card afresh, and draws the cards
// the window shows), and one selection click on a card, with and without repainting the cards it
// changed. KO_BENCH_IMAGE_DIR keeps one painted image of each list, to look at.
#include <benchmark/benchmark.h>

#include <cstdlib>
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

// A window of a fixed size that scrolls nowhere; it keeps the area marked for repainting.
class BenchWindow : public IListWindow {
public:
    void Invalidate(const CRect* rect, bool) override {
        const CRect r = rect ? *rect : CRect(0, 0, 1920, 1080);
        if (dirty.IsRectEmpty())
            dirty = r;
        else
            dirty.UnionRect(dirty, r);
    }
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
    void CloseFrame() override {}

    CRect dirty;
};

// Paints the view's window into the image: the area `clip` (client pixels) as the window system
// asks for it.
void Paint(CCardView& view, QImage& image, const CRect& clip) {
    QPainter painter(&image);
    QPainterDC dc(&painter, {1920, 1080});
    dc.SetDeviceClip(clip);
    view.OnPrepareDC(&dc);
    view.OnDraw(&dc);
}

void KeepImage(const QImage& image, const char* name) {
    if (const char* dir = std::getenv("KO_BENCH_IMAGE_DIR"))
        image.save(QString(dir) + "/" + name + ".png");
}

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

void Show(CCardView& view, QImage& image) {
    QPainter painter(&image);
    QPainterDC dc(&painter, {1920, 1080});
    view.OnShowWindow(&dc);
}

void PaintLoop(benchmark::State& state, CCardView& view, const char* name) {
    QImage image(1920, 1080, QImage::Format_RGB32);
    Show(view, image);
    view.m_bActive = true;
    for (auto _ : state) {
        Paint(view, image, CRect(0, 0, 1920, 1080));
        benchmark::DoNotOptimize(image.constBits());
    }
    KeepImage(image, name);
}

void BM_FormationList1000LayoutAndPaint(benchmark::State& state) {
    App();
    CKoDoc doc;
    FillFormations(doc, 1000);
    BenchWindow window;
    CFormatView view(&doc, &window);
    PaintLoop(state, view, "formation-list-1000");
}

void BM_PeopleList1000LayoutAndPaint(benchmark::State& state) {
    App();
    CKoDoc doc;
    FillPeople(doc, 1000);
    BenchWindow window;
    CPersonView view(&doc, &window);
    PaintLoop(state, view, "people-list-1000");
}

// A click on the first card of a 1,000-formation list, the one the hit test (from the end of the
// list) reaches last: every other card deselected, the card selected. With `repaint` the area
// the click marked is painted as the window would paint it next.
void SelectionClick(benchmark::State& state, bool repaint) {
    App();
    CKoDoc doc;
    FillFormations(doc, 1000);
    BenchWindow window;
    CFormatView view(&doc, &window);
    QImage image(1920, 1080, QImage::Format_RGB32);
    Show(view, image);
    Paint(view, image, CRect(0, 0, 1920, 1080));
    view.m_bActive = true;
    CFormation* first = doc.m_formations.front().get();
    CFormation* second = doc.m_formations[1].get();
    auto centre = [](const CFormation* f) {
        const CRect& r = f->m_rcListCell;
        return CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    };
    bool flip = false;
    for (auto _ : state) {
        // Clicks alternate between two cards, so each one changes two cards.
        const CPoint at = centre(flip ? second : first);
        flip = !flip;
        window.dirty = CRect();
        view.OnLButtonDown(at, false);
        view.OnLButtonUp(at, false);
        if (repaint && !window.dirty.IsRectEmpty()) Paint(view, image, window.dirty);
        benchmark::DoNotOptimize(image.constBits());
    }
}

void BM_FormationListSelectionClick(benchmark::State& state) { SelectionClick(state, false); }
void BM_FormationListSelectionClickAndRepaint(benchmark::State& state) {
    SelectionClick(state, true);
}

BENCHMARK(BM_FormationList1000LayoutAndPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeopleList1000LayoutAndPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormationListSelectionClick)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FormationListSelectionClickAndRepaint)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ko
