// The main frame's status bar: the message pane, then the lock indicators. Private to the frame's
// own files.
#pragma once

#include <vector>

#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>

namespace ko {

// Builds the frame's status bar and keeps its labels. m_panes[0] is the stretching message pane,
// and 1 to 3 are CAP, NUM and SCRL in that order, so a pane number indexes the vector. The labels
// belong to the bar.
class CStatusBarPanes {
public:
    explicit CStatusBarPanes(QMainWindow* frame) : m_pBar(new QStatusBar(frame)) {
        m_pBar->setObjectName("StatusBar");
        m_pBar->setSizeGripEnabled(true);
        auto* message = new QLabel(m_pBar);
        message->setObjectName("Pane0");
        message->setContentsMargins(4, 0, 4, 0);
        m_pBar->addWidget(message, 1);
        m_panes.push_back(message);
        for (const char* name : {"CAP", "NUM", "SCRL"}) {
            auto* pane = new QLabel(m_pBar);
            pane->setObjectName(name);
            pane->setFrameShape(QFrame::Panel);
            pane->setFrameShadow(QFrame::Sunken);
            pane->setAlignment(Qt::AlignCenter);
            // Every indicator is as wide as the text SCRL plus 12 pixels, so the three match.
            pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance("SCRL") + 12);
            pane->setProperty("indicator", QString(name));
            m_pBar->addPermanentWidget(pane);
            m_panes.push_back(pane);
        }
        // QMainWindow::setStatusBar takes the bar and deletes any status bar the frame had before.
        frame->setStatusBar(m_pBar);
    }

    QStatusBar* m_pBar;
    std::vector<QLabel*> m_panes;
};

}  // namespace ko
