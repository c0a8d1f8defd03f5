#include "app/PaperWindow.h"

#include "platform/desktop/WindowActivation.h"
#include "views/ink/InkAccessible.h"
#include "views/ink/KivBackground.h"
#include "views/ink/ReadingOrder.h"
#include "views/ink/ThemeBinding.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QScrollBar>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <cmath>

PaperWindow::PaperWindow(const QString &id, const QString &title, QWidget *content, Paper paper)
    : QWidget(nullptr, Qt::Window)
    , m_content(content)
{
    // A window of its own to a reader (a frame, named by its title), not a
    // nameless pane of the desktop.
    InkAccessible::setRole(this, QAccessible::Window);
    setObjectName(id);
    setWindowTitle(title);
    // The icon is the program's (QApplication::windowIcon), given once the
    // main window shows.
    if (paper == Paper::behindPage)
        m_paper = new KivBackground(this);
    else
        setAttribute(Qt::WA_OpaquePaintEvent);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    content->setParent(this);
    layout->addWidget(content);
    ThemeBinding::applyTo(this);
    // The main window stays: it is the program. The others close as
    // desktop windows do.
    if (id != QLatin1String("timer")) {
        m_closesOnEscape = true;
        auto *close = new QAction(this);
        close->setObjectName(QStringLiteral("window.close"));
        close->setShortcuts(QKeySequence::Close);
        close->setShortcutContext(Qt::WindowShortcut);
        connect(close, &QAction::triggered, this, &QWidget::close);
        addAction(close);
    }
}

void PaperWindow::replaceContent(QWidget *content)
{
    QWidget *old = m_content;
    double down = 0;
    if (auto *area = old->findChild<QAbstractScrollArea *>()) {
        const QScrollBar *bar = area->verticalScrollBar();
        if (bar->maximum() > bar->minimum())
            down = double(bar->value() - bar->minimum()) / (bar->maximum() - bar->minimum());
    }
    QWidget *focus = QApplication::focusWidget();
    const QString focusName = focus && old->isAncestorOf(focus) ? focus->objectName() : QString();

    m_content = content;
    content->setParent(this);
    // The layout hands back the item that held the old page: it is ours to delete.
    delete layout()->replaceWidget(old, content);
    old->hide();
    old->deleteLater();
    content->show();
    // The new page's sizes are settled now, so that its scroll range is
    // known before the position is set.
    layout()->activate();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    if (auto *area = content->findChild<QAbstractScrollArea *>()) {
        QScrollBar *bar = area->verticalScrollBar();
        bar->setValue(bar->minimum() + int(std::lround(down * (bar->maximum() - bar->minimum()))));
    }
    if (!focusName.isEmpty()) {
        if (auto *again = content->findChild<QWidget *>(focusName); again && again->isVisibleTo(this)) {
            again->setFocus(Qt::OtherFocusReason);
            // The page is laid out anew (longer at a larger text): the
            // control keeps the keyboard and stays in sight.
            ReadingOrder::scrollIntoView(again);
        }
    }
    if (m_paper)
        m_paper->lower();
}

void PaperWindow::keyPressEvent(QKeyEvent *event)
{
    if (m_closesOnEscape && event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool PaperWindow::focusNextPrevChild(bool next)
{
    return ReadingOrder::focusNext(this, next);
}

void PaperWindow::bringForward(const QString &activationToken)
{
    const bool onScreen = isVisible();
    show();
    // Made active below, with the token when there is one.
    setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowActive));
    raise();
    WindowActivation::activate(windowHandle(), activationToken,
                               onScreen ? WindowActivation::Showing::onScreen : WindowActivation::Showing::justShown);
}

void PaperWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Opened again, the window gives the keyboard back to the control that
    // had it: the page shows it, wherever it was scrolled to meanwhile.
    if (QWidget *focus = focusWidget(); focus && focus != this)
        ReadingOrder::scrollIntoView(focus);
}

void PaperWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_paper) {
        m_paper->setGeometry(rect());
        m_paper->lower();
    }
}
