#pragma once

#include "views/daily/SweepFlow.h"

#include <QWidget>

class InkButton;
class SweepLine;
class TextBlock;

// The review of one quiet task: is it still the user's to carry? Its title,
// why it is quiet, what setting down means, the place among the quiet
// tasks, and the two choices (keep it, set it down). Empty without a task
// under review.
class SweepReviewPage : public QWidget
{
    Q_OBJECT
public:
    explicit SweepReviewPage(QWidget *parent = nullptr);

    void refresh(const SweepFlow::Sweeping &sweeping, const std::optional<LocalTask> &task, const QDateTime &now);
    // The two choices, which the screen keeps in view below the page.
    QWidget *actions() const { return m_actions; }
    // The task's title, drawn smaller while the page gives way.
    SweepLine *heading() const { return m_title; }

signals:
    void answered(bool keep);

private:
    QWidget *m_content = nullptr;
    SweepLine *m_title = nullptr;
    TextBlock *m_reason = nullptr;
    TextBlock *m_position = nullptr;
    QWidget *m_actions = nullptr;
    InkButton *m_keep = nullptr;
    InkButton *m_setDown = nullptr;
};
