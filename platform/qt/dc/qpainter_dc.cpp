#include "platform/qt/dc/qpainter_dc.h"

#include <QGuiApplication>
#include <QImage>
#include <QPaintEngine>
#include <QGlyphRun>
#include <QTextLayout>
#include <QString>
#include <algorithm>
#include <cmath>
#include <mutex>

#include "platform/base/numbers.h"
#include "platform/base/text1252.h"

namespace ko {

namespace {

// The widest pen QPen takes, in device pixels.
constexpr int kMaxQtPenWidth = (1 << 15) - 1;

QString ToQString(const std::string& text) {
    std::u16string u = Cp1252ToUtf16(text);
    QString s = QString::fromUtf16(u.data(), static_cast<qsizetype>(u.size()));
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return s;
}

Qt::PenStyle QtPenStyle(uint32_t style) {
    switch (style) {
        case PS_DASH: return Qt::DashLine;
        case PS_DOT: return Qt::DotLine;
        case PS_DASHDOT: return Qt::DashDotLine;
        case PS_DASHDOTDOT: return Qt::DashDotDotLine;
        case PS_NULL: return Qt::NoPen;
        default: return Qt::SolidLine;
    }
}

Qt::BrushStyle QtHatch(int hatch) {
    switch (hatch) {
        case HS_HORIZONTAL: return Qt::HorPattern;
        case HS_VERTICAL: return Qt::VerPattern;
        case HS_FDIAGONAL: return Qt::FDiagPattern;
        case HS_BDIAGONAL: return Qt::BDiagPattern;
        case HS_CROSS: return Qt::CrossPattern;
        default: return Qt::DiagCrossPattern;
    }
}

// Short one-line texts (ID labels, yard numbers) are drawn again with every paint, each paint on
// a new context: their measured extents and laid-out glyphs are kept across paints, per font and
// text, so a frame of a large band shapes no text it has shaped before. The kept glyphs are drawn
// only where the painter makes pixels (windows, images): a recording (a picture, print preview)
// stores the text with its font, which glyphs alone do not carry, and a PDF file keeps the text
// itself.
class TextCache {
public:
    static TextCache& Shared() {
        static TextCache* cache = new TextCache;  // lives until the process ends, as the fonts do
        return *cache;
    }
    static bool Suits(const std::string& text) {
        return !text.empty() && text.size() <= 32 && text.find_first_of("\r\n") == std::string::npos;
    }

    // The extents of one font's texts; the table lives as long as the cache.
    using Extents = std::unordered_map<std::string, CSize>;
    Extents* ExtentsOf(const std::string& fontKey) {
        std::lock_guard<std::mutex> guard(m_lock);
        std::unique_ptr<Extents>& table = m_extents[fontKey];
        if (!table) table = std::make_unique<Extents>();
        return table.get();
    }

    template <typename Measure>
    CSize Extent(Extents& extents, const std::string& text, Measure measure) {
        std::lock_guard<std::mutex> guard(m_lock);
        auto it = extents.find(text);
        if (it != extents.end()) return it->second;
        if (extents.size() >= kMaxEntries) extents.clear();
        const CSize ext = measure();
        extents.emplace(text, ext);
        return ext;
    }

    // The glyphs of the text shaped in `font`, placed on a baseline at 0.
    struct LaidOut {
        QList<QGlyphRun> runs;
    };
    LaidOut Layout(const std::string& fontKey, int pixelSize, const QFont& font,
                   const std::string& text) {
        std::lock_guard<std::mutex> guard(m_lock);
        std::string key = fontKey + '\x1f' + std::to_string(pixelSize) + '\x1f' + text;
        auto it = m_layouts.find(key);
        if (it != m_layouts.end()) return it->second;
        if (m_layouts.size() >= kMaxEntries) m_layouts.clear();
        QTextLayout layout(ToQString(text), font);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        layout.endLayout();
        LaidOut laidOut;
        if (line.isValid()) {
            laidOut.runs = layout.glyphRuns();
            for (QGlyphRun& run : laidOut.runs) {
                QList<QPointF> positions = run.positions();
                for (QPointF& at : positions) at.ry() -= line.ascent();
                run.setPositions(positions);
            }
        }
        m_layouts.emplace(std::move(key), laidOut);
        return laidOut;
    }

private:
    static constexpr size_t kMaxEntries = 8192;
    std::mutex m_lock;
    std::unordered_map<std::string, std::unique_ptr<Extents>> m_extents;
    std::unordered_map<std::string, LaidOut> m_layouts;
};

// The font of a face name. No face (the ID numbers' and the people's letters) means the default
// face: Qt is given that face by its name, since a font without a family cannot be recorded in a
// picture (print preview records every page so).
QFont FaceFont(const std::string& face) {
    QFont font(QString::fromStdString(face));
    if (font.families().isEmpty()) {
        QString fallback = QGuiApplication::font().family();
        if (fallback.isEmpty()) fallback = QStringLiteral("Sans Serif");
        font.setFamily(fallback);
    }
    return font;
}

struct TransparentCache {
    COLORREF key = 0;
    QImage image;
};

}  // namespace

QPainterDC::QPainterDC(QPainter* painter, CSize deviceSize)
    : m_painter(painter), m_deviceSize(deviceSize) {
    m_painter->setRenderHint(QPainter::Antialiasing, false);
    m_painter->setRenderHint(QPainter::TextAntialiasing, true);
    m_painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
}

QPainterDC::~QPainterDC() = default;

void QPainterDC::DoSetClip(const CRect& r) {
    m_painter->setClipRect(QRect(r.left, r.top, r.Width(), r.Height()));
}

QRect QPainterDC::DeviceRect(const CRect& logical) const {
    CRect d = logical;
    LPtoDP(d);
    d.NormalizeRect();
    return QRect(d.left, d.top, d.Width(), d.Height());
}

void QPainterDC::ApplyPen() {
    const PenSpec& pen = GetPen();
    const double scale = DeviceScale();
    if (m_penSet && pen == m_appliedPen && scale == m_appliedPenScale) return;
    m_penSet = true;
    m_appliedPen = pen;
    m_appliedPenScale = scale;
    const uint32_t style = EffectiveStyle(pen);
    if (style == PS_NULL) {
        m_painter->setPen(Qt::NoPen);
        return;
    }
    QPen qp(ToQColor(pen.color));
    qp.setStyle(QtPenStyle(style));
    if (const int width = DevicePenWidth(pen); width == 0) {
        qp.setWidth(0);  // one device pixel
    } else {
        qp.setWidth(width);
        qp.setCapStyle(Qt::RoundCap);
        qp.setJoinStyle(Qt::RoundJoin);
    }
    m_painter->setPen(qp);
}

int QPainterDC::DevicePenWidth(const PenSpec& pen) const {
    if (pen.width <= 1) return 0;
    const int width = std::max(1, LengthToDevice(pen.width));
    // Wider than QPen takes (a damaged show's pen): one pixel, as Qt itself would draw it, so
    // that the show stays to be seen and the refusal is not logged at every paint.
    return width > kMaxQtPenWidth ? 0 : width;
}

void QPainterDC::ApplyBrush(const BrushSpec& brush) {
    if (m_brushSet && brush == m_appliedBrush) return;
    m_brushSet = true;
    m_appliedBrush = brush;
    if (brush.style == BS_HOLLOW || !IsValidBrush(brush))
        m_painter->setBrush(Qt::NoBrush);
    else if (brush.style == BS_HATCHED)
        m_painter->setBrush(QBrush(ToQColor(brush.color), QtHatch(brush.hatch)));
    else
        m_painter->setBrush(QBrush(ToQColor(brush.color)));
}

void QPainterDC::ApplyNoBrush() { ApplyBrush(BrushSpec{BS_HOLLOW, 0, 0}); }

void QPainterDC::DoLine(CPoint from, CPoint to) {
    ApplyPen();
    const CPoint a = LPtoDP(from), b = LPtoDP(to);
    m_painter->drawLine(a.x, a.y, b.x, b.y);
}

void QPainterDC::DoPolyline(const CPoint* points, int count) {
    ApplyPen();
    m_scratch.resize(count);
    for (int i = 0; i < count; ++i) {
        const CPoint d = LPtoDP(points[i]);
        m_scratch[i] = QPoint(d.x, d.y);
    }
    m_painter->drawPolyline(m_scratch.data(), count);
}

void QPainterDC::DoPolygon(const CPoint* points, int count) {
    ApplyPen();
    ApplyBrush(GetBrush());
    m_scratch.resize(count);
    for (int i = 0; i < count; ++i) {
        const CPoint d = LPtoDP(points[i]);
        m_scratch[i] = QPoint(d.x, d.y);
    }
    m_painter->drawPolygon(m_scratch.data(), count, Qt::OddEvenFill);
}

bool QPainterDC::PrepareShape(const CRect& box, QRect& out) {
    ApplyPen();
    ApplyBrush(GetBrush());
    out = DeviceRect(box);
    const PenSpec& pen = GetPen();
    if (pen.style == PS_INSIDEFRAME) {
        const int w = DevicePenWidth(pen) / 2;
        out.adjust(w, w, -w, -w);
    }
    if (out.width() <= 0 || out.height() <= 0) return false;
    out.adjust(0, 0, -1, -1);  // the right and bottom edges stay outside
    return true;
}

void QPainterDC::DoEllipse(const CRect& box) {
    QRect r;
    if (PrepareShape(box, r)) m_painter->drawEllipse(r);
}

void QPainterDC::DoRectangle(const CRect& box) {
    QRect r;
    if (PrepareShape(box, r)) m_painter->drawRect(r);
}

void QPainterDC::DoFillRect(const CRect& rect, const BrushSpec& brush) {
    const QRect r = DeviceRect(rect);
    if (brush.style == BS_HATCHED)
        m_painter->fillRect(r, QBrush(ToQColor(brush.color), QtHatch(brush.hatch)));
    else
        m_painter->fillRect(r, ToQColor(brush.color));
}

void QPainterDC::DoSetPixel(CPoint p, COLORREF color) {
    const CPoint d = LPtoDP(p);
    m_painter->fillRect(QRect(d.x, d.y, 1, 1), ToQColor(color));
}

namespace {

// The font `want` describes, with its em at `height` pixels.
QFont SizedFont(const FontSpec& want, int height) {
    QFont font = FaceFont(want.face);
    font.setPixelSize(std::max(1, height));
    font.setWeight(want.weight >= 600 ? QFont::Bold : QFont::Normal);
    font.setItalic(want.italic);
    font.setStyleStrategy(QFont::PreferDefault);
    return font;
}

// How many pixels of em each unit of the asked height gives: 1 for an em height (negative),
// the em over the character cell for a cell height (positive), measured on the face the name
// resolves to at that height.
double EmPerHeight(const FontSpec& want) {
    if (want.height <= 0) return 1.0;
    const QFontMetricsF metrics(SizedFont(want, want.height));
    const double cell = metrics.ascent() + metrics.descent();
    return cell > 0.0 ? want.height / cell : 1.0;
}

int EmPixels(const FontSpec& want, double emPerHeight, double scale) {
    return std::max(1, TruncToInt(std::abs(want.height) * emPerHeight * scale + 0.5));
}

// The stretch that narrows or widens the font's average character to the asked width; 0 for
// the face's own width.
int Stretch(const FontSpec& want, const QFont& font) {
    if (want.width <= 0) return 0;
    const int natural = QFontMetrics(font).averageCharWidth();
    return natural > 0 ? std::clamp(want.width * 100 / natural, 1, 4000) : 0;
}

}  // namespace

QFont QPainterDC::QtFont(const FontSpec& want, double scale) {
    const double emPerHeight = EmPerHeight(want);
    QFont logical = SizedFont(want, EmPixels(want, emPerHeight, 1.0));
    const int stretch = Stretch(want, logical);
    QFont font = SizedFont(want, EmPixels(want, emPerHeight, scale));
    if (stretch > 0) font.setStretch(stretch);
    return font;
}

QPainterDC::FontEntry& QPainterDC::Font(const FontSpec& want) const {
    const bool same = m_pLastFont && want == m_lastFontSpec;
    std::string key;
    if (!same) {
        key = want.face;
        key += '|' + std::to_string(want.height) + '|' + std::to_string(want.width) + '|' +
               std::to_string(want.weight) + (want.italic ? "|i" : "|n");
    }
    FontEntry& e = same ? *m_pLastFont : m_fonts[key];
    if (!same) {
        m_pLastFont = &e;  // the entries of an unordered map stay where they are
        m_lastFontSpec = want;
    }
    if (!e.metrics) {
        e.key = key;
        e.emPerHeight = EmPerHeight(want);
        e.logical = SizedFont(want, EmPixels(want, e.emPerHeight, 1.0));
        if (const int stretch = Stretch(want, e.logical); stretch > 0) e.logical.setStretch(stretch);
        e.metrics = std::make_unique<QFontMetrics>(e.logical);
        e.extents = TextCache::Shared().ExtentsOf(e.key);
    }
    const double scale = DeviceScale();
    if (e.scale != scale) {
        e.scale = scale;
        e.device = e.logical;
        e.device.setPixelSize(EmPixels(want, e.emPerHeight, scale));
        e.ascent = QFontMetrics(e.device).ascent();
    }
    return e;
}

CSize QPainterDC::DoTextExtent(const std::string& text, const FontSpec& font) const {
    const FontEntry& e = Font(font);
    auto measure = [&e, &text]() -> CSize {
        return {e.metrics->horizontalAdvance(ToQString(text)), e.metrics->height()};
    };
    if (!TextCache::Suits(text)) return measure();
    return TextCache::Shared().Extent(*static_cast<TextCache::Extents*>(e.extents), text, measure);
}

bool QPainterDC::PaintsPixels() const {
    const QPaintEngine* engine = m_painter->paintEngine();
    return engine && engine->type() == QPaintEngine::Raster;
}

void QPainterDC::DoTextOut(CPoint p, const std::string& text) {
    const FontEntry& e = Font(EffectiveFont());
    const CPoint d = LPtoDP(p);
    if (GetBkMode() == OPAQUE) {
        const CSize ext = DoTextExtent(text, EffectiveFont());
        m_painter->fillRect(DeviceRect(CRect(p.x, p.y, p.x + ext.cx, p.y + ext.cy)),
                            ToQColor(GetBkColor()));
    }
    m_painter->setFont(e.device);
    m_painter->setPen(ToQColor(GetTextColor()));
    m_penSet = false;
    if (TextCache::Suits(text) && PaintsPixels()) {
        const TextCache::LaidOut laidOut =
            TextCache::Shared().Layout(e.key, e.device.pixelSize(), e.device, text);
        const QPointF baseline(d.x, d.y + e.ascent);
        for (const QGlyphRun& run : laidOut.runs) m_painter->drawGlyphRun(baseline, run);
        return;
    }
    m_painter->drawText(QPoint(d.x, d.y + e.ascent), ToQString(text));
}

void QPainterDC::DoDrawText(const std::string& text, const CRect& rect, unsigned format) {
    const FontEntry& e = Font(EffectiveFont());
    const QRect r = DeviceRect(rect);
    if (GetBkMode() == OPAQUE) m_painter->fillRect(r, ToQColor(GetBkColor()));
    m_painter->setFont(e.device);
    m_painter->setPen(ToQColor(GetTextColor()));
    m_penSet = false;
    int flags = Qt::AlignTop | ((format & DT_CENTER) ? Qt::AlignHCenter : Qt::AlignLeft);
    if (format & DT_WORDBREAK) flags |= Qt::TextWordWrap;
    m_painter->drawText(r, flags, ToQString(text));
}

void QPainterDC::DoInvertRect(const CRect& rect) {
    QPaintEngine* engine = m_painter->paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster) return;  // only pixels can be inverted
    const QPainter::CompositionMode old = m_painter->compositionMode();
    m_painter->setCompositionMode(QPainter::RasterOp_NotDestination);
    m_painter->fillRect(DeviceRect(rect), Qt::black);
    m_painter->setCompositionMode(old);
}

void QPainterDC::DoTransparentImage(const RasterImage& image, const CRect& dest, COLORREF key) {
    auto cache = std::static_pointer_cast<TransparentCache>(image.backendCache);
    if (!cache || cache->key != key) {
        cache = std::make_shared<TransparentCache>();
        cache->key = key;
        cache->image = QImage(image.width, image.height, QImage::Format_ARGB32);
        for (int y = 0; y < image.height; ++y) {
            auto* line = reinterpret_cast<QRgb*>(cache->image.scanLine(y));
            for (int x = 0; x < image.width; ++x) {
                const COLORREF c = image.At(x, y);
                line[x] = (c & 0xFFFFFF) == (key & 0xFFFFFF)
                              ? qRgba(0, 0, 0, 0)
                              : qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
            }
        }
        image.backendCache = cache;
    }
    m_painter->drawImage(DeviceRect(dest), cache->image);
}

}  // namespace ko

// Fontconfig keeps what it loads for text until the process ends, and Qt never frees the keyboard
// device that key events made up by tests create; a leak-checking build is told so, else every
// program that draws text would report it at exit.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\nleak:QInputDevice::primaryKeyboard\n";
}
