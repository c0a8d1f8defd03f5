/*
 * Applies the pager's rules to a page index kept within the page count: each move clears the
 * finish request, Begin on the last page and Skip set it, and only finishInto writes settings.
 */
#include "views/reading/IntroPager.h"

#include "core/AppSettings.h"
#include "core/L.h"

IntroPager::IntroPager(int pageCount)
    : m_pageCount(pageCount)
{
}

bool IntroPager::go(int step)
{
    // Even a refused move withdraws an earlier request to finish.
    m_finishAsked = false;
    const int target = current() + step;
    if (target < 0 || target >= m_pageCount)
        return false;
    const int before = current();
    m_index = target;
    // While a page is forced, current() stays put, so this returns false although the pager's own
    // index moved.
    return current() != before;
}

void IntroPager::advance()
{
    if (isLast())
        m_finishAsked = true;
    else
        go(+1);
}

void IntroPager::skip()
{
    m_finishAsked = true;
}

bool IntroPager::swipe(double dx)
{
    m_finishAsked = false;
    // A leftward drag turns forward: dx = -50 goes on, -40 does nothing.
    if (dx < -kSwipeDistance)
        return go(+1);
    if (dx > kSwipeDistance)
        return go(-1);
    return false;
}

bool IntroPager::arrowKey(int direction)
{
    // The key counts as handled even at either end.
    go(direction < 0 ? -1 : +1);
    return true;
}

QString IntroPager::mainLabel() const
{
    return isLast() ? L(QStringLiteral("はじめる")) : L(QStringLiteral("次へ"));
}

QString IntroPager::backLabel()
{
    return L(QStringLiteral("戻る"));
}

QString IntroPager::skipLabel()
{
    return L(QStringLiteral("読み飛ばす"));
}

bool IntroPager::showsIntro(const AppSettings &settings, bool isSnapshot)
{
    return !settings.hasSeenIntro() && !isSnapshot;
}

void IntroPager::finishInto(AppSettings &settings)
{
    settings.setHasSeenIntro(true);
}
