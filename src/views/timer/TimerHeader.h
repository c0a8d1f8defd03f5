#pragma once

#include <QString>
#include <QWidget>
#include <optional>

class BackButton;
class TextBlock;

// The timer screen's header: the bar (back, the mode's name) and the
// phase's name, centred in the whole width where it has room beside the
// bar, else centred in the room right of the mode's name.
class TimerHeader : public QWidget
{
    Q_OBJECT
public:
    explicit TimerHeader(QWidget *parent = nullptr);

    BackButton *back() const { return m_back; }
    // The phase's name, and the mode's where there is one.
    void setTitles(const QString &title, const std::optional<QString> &modeName);

protected:
    bool event(QEvent *event) override;

private:
    // The phase's name: centred, clear of the bar.
    void placeTitle();

    BackButton *m_back;
    TextBlock *m_modeName;
    TextBlock *m_title;
};
