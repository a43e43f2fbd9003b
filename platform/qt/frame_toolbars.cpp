// The frame's toolbars, built from the toolbar tables.
#include "platform/qt/mdi_frame.h"

#include <QToolBar>

#include "platform/qt/qt_ports.h"

namespace ko {

QToolBar* CMDIFrameWnd::CreateToolBar(const ToolbarSpec& table, const QString& objectName) {
    auto* bar = new QToolBar(QString::fromUtf8(table.title), this);
    bar->setObjectName(objectName);
    bar->setIconSize(QSize(16, 16));
    bar->setAllowedAreas(Qt::AllToolBarAreas);
    LoadToolBar(bar, table);
    addToolBar(Qt::TopToolBarArea, bar);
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
