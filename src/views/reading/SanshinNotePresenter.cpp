/*
 * Opens the note on a mind in a popover under its anchor. open() first closes the popover it
 * opened before, then wraps a new SanshinNote in a popover that deletes itself when closed. The
 * popover is held through a QPointer, so isOpen() and note() turn false and null once it is gone.
 */
#include "views/reading/SanshinNotePresenter.h"

#include "model/SanshinModel.h"
#include "views/ink/Popover.h"
#include "views/reading/SanshinNote.h"

SanshinNotePresenter::SanshinNotePresenter(SanshinModel &mind, const ViewContext &context, QWidget *anchor)
    : QObject(anchor)
    , m_context(context)
    , m_anchor(anchor)
    , m_mind(mind)
{
}

void SanshinNotePresenter::open(Isshin isshin)
{
    close();
    auto *popover = new Popover(m_anchor);
    popover->setObjectName(QStringLiteral("sanshin.popover"));
    // Deleted on close, which clears m_popover through the QPointer.
    popover->setAttribute(Qt::WA_DeleteOnClose);
    auto *note = new SanshinNote(m_context, isshin, [this] {
        // Closed first, then the glossary asked for.
        close();
        m_mind.askForGlossary();
    });
    popover->setContent(note);
    // Every dismissal, including one caused by close(), is passed on as closed().
    connect(popover, &Popover::dismissed, this, &SanshinNotePresenter::closed);
    m_popover = popover;
    popover->open(Qt::BottomEdge);
}

void SanshinNotePresenter::close()
{
    if (m_popover)
        m_popover->close();
}

bool SanshinNotePresenter::isOpen() const
{
    return m_popover && m_popover->isVisible();
}

SanshinNote *SanshinNotePresenter::note() const
{
    return m_popover ? qobject_cast<SanshinNote *>(m_popover->content()) : nullptr;
}
