#pragma once

#include "stores/DayEvent.h"
#include "views/day/DayItem.h"
#include "views/ink/Pressable.h"

#include <functional>

// A deed on the timeline. An own deed opens on a click (or Space, Return)
// and carries the tip "押すと、直す・消す"; a calendar copy takes nothing
// but is reached by Tab and read.
class DeedItem : public DayItem, public Pressable
{
    Q_OBJECT
public:
    DeedItem(const DayDeed &deed, bool enabled, std::function<void()> open, QWidget *parent = nullptr);

    const DayDeed &deed() const { return m_deed; }
    bool opens() const { return m_enabled; }
    // Opens it, as a click does (an own deed only).
    void press() override;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    DayDeed m_deed;
    bool m_enabled;
    std::function<void()> m_open;
};
