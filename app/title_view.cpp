/*
 * Paints the document's title and a line of its step, formation and people counts, centred on
 * white. The view adds itself to the document when built and removes itself when destroyed,
 * repaints on every update, and has the document show its step text when first updated or
 * activated.
 */
#include "app/title_view.h"

#include <QPainter>

#include "model/document.h"
#include "platform/qt/qt_ports.h"

namespace ko {

CTitleView::CTitleView(CKoDoc& doc, QString kind) : m_doc(doc), m_strKind(std::move(kind)) {
    setObjectName("TitleView");
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setMinimumSize(200, 120);
    // The destructor's RemoveView must undo this, so the document never keeps a destroyed view.
    m_doc.AddView(this);
}

CTitleView::~CTitleView() { m_doc.RemoveView(this); }

void CTitleView::OnInitialUpdate() { m_doc.ShowStepText(); }

void CTitleView::OnActivateView(bool active) {
    if (active) m_doc.ShowStepText();
}

void CTitleView::OnUpdate(IDocView*, int, const HintObject&) { update(); }

void CTitleView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect r = rect();
    QFont title = font();
    // The title is width/18 clamped to 16..36 pixels: a 450-wide view gets 25, a 900-wide one 36.
    title.setPixelSize(std::max(16, std::min(r.width() / 18, 36)));
    title.setBold(true);
    p.setFont(title);
    p.setPen(QColor(0, 0, 96));
    const int h = QFontMetrics(title).height();
    // The title sits in a band ending at the vertical centre; the info line starts 4 pixels below
    // it.
    p.drawText(QRect(r.left(), r.center().y() - h, r.width(), h), Qt::AlignCenter,
               FromCp1252(m_doc.GetTitle()));
    QFont small = font();
    // Half the title size, but at least 11: a 16-pixel title gives 11.
    small.setPixelSize(std::max(11, title.pixelSize() / 2));
    p.setFont(small);
    p.setPen(QColor(96, 96, 96));
    const QString info = m_strKind + QString(" \u2014 step %1 of %2, %3 formations, %4 people")
                                         .arg(m_doc.m_nCurrentStep)
                                         .arg(m_doc.m_nLastStep)
                                         .arg(m_doc.m_formations.size())
                                         .arg(m_doc.m_people.size());
    p.drawText(QRect(r.left(), r.center().y() + 4, r.width(), h), Qt::AlignCenter, info);
}

}  // namespace ko
