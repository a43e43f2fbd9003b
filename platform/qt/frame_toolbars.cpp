// The frame's toolbars, built from the toolbar tables.
#include "platform/qt/mdi_frame.h"

#include <algorithm>

#include <QToolBar>

#include "platform/qt/qt_ports.h"

namespace ko {

QToolBar* CMDIFrameWnd::CreateToolBar(const ToolbarSpec& table, const QString& objectName) {
    auto* bar = new QToolBar(QString::fromUtf8(table.title), this);
    bar->setObjectName(objectName);
    bar->setIconSize(QSize(16, 16));
    bar->setAllowedAreas(Qt::AllToolBarAreas);
    LoadToolBar(bar, table);
    // The first bar has the top row to itself; each later bar joins the last row when it fits
    // there whole, else starts a row of its own, so no bar hides its buttons behind an arrow.
    std::erase_if(m_barRows, [](const auto& entry) { return entry.first.isNull(); });
    int row = 0;
    if (!m_barRows.empty()) {
        const int lastRow = m_barRows.back().second;
        int used = bar->sizeHint().width();
        for (const auto& [other, r] : m_barRows)
            if (r == lastRow) used += other->sizeHint().width();
        const bool fits = lastRow > 0 && used <= std::max(width(), 640);
        row = fits ? lastRow : lastRow + 1;
        if (!fits) addToolBarBreak(Qt::TopToolBarArea);
    }
    addToolBar(Qt::TopToolBarArea, bar);
    m_barRows.emplace_back(bar, row);
    return bar;
}

void CMDIFrameWnd::LoadToolBar(QToolBar* bar, const ToolbarSpec& table) {
    for (QAction* a : bar->actions()) {
        bar->removeAction(a);
        if (a->parent() == bar) delete a;
    }
    for (int id : table.layout) {
        if (id == kToolbarSeparator) {
            bar->addSeparator();
            continue;
        }
        QAction* a = MakeAction(id, bar);
        const std::string tip = CommandTooltip(id);
        a->setText(FromCp1252(tip.empty() ? CommandPrompt(id) : tip));
        a->setToolTip(a->text());
        if (m_iconFor) a->setIcon(m_iconFor(id));
        bar->addAction(a);
    }
    bar->setProperty("bitmapId", table.bitmapId);
    UpdateActions([&] {
        const QList<QAction*> list = bar->actions();
        return std::vector<QAction*>(list.begin(), list.end());
    }());
}

std::vector<int> CMDIFrameWnd::ToolBarLayout(const QToolBar* bar) {
    std::vector<int> out;
    for (QAction* a : bar->actions()) out.push_back(a->isSeparator() ? 0 : a->data().toInt());
    return out;
}

}  // namespace ko
