#pragma once

// A painted widget that acts as a button without being one (a timeline
// entry, a glossary row): a click, Space and Return run its press(). A
// screen reader meets it as a button (PressableAccessible) whose press
// action runs the same press(), so that what the reader does is what the
// click does.
class Pressable
{
public:
    virtual ~Pressable() = default;
    virtual void press() = 0;
};
