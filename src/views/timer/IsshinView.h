#pragma once

#include "core/Isshin.h"
#include "views/ink/ViewContext.h"

#include <QWidget>

class RunModel;

// The small card of the day's mind that the running-round screen shows
// during focus: the mind's name and reading on one baseline (cut short
// when too long), its line below, centred, on a second line where the
// width needs it (cut short only past that). It is as large whichever
// mind it shows. One accessible element reads all three. It shows the
// mind of the present moment, turning with the date, unless given one
// (setIsshin).
class IsshinView : public QWidget
{
    Q_OBJECT
public:
    // The run's changes include the turn of the date, which the card follows.
    IsshinView(const RunModel &run, const ViewContext &context, QWidget *parent = nullptr);

    void setIsshin(Isshin isshin);
    Isshin isshin() const { return m_isshin; }

    // Draws the card centred in a box of `size`.
    static void draw(QPainter &painter, QSizeF size, Isshin isshin);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // The mind of the present moment, unless one was given.
    void followToday();

    ViewContext m_context;
    Isshin m_isshin = Isshin::kishin;
    bool m_given = false;
};
