#pragma once

#include "views/ink/InkDialog.h"

#include <QStringList>

class InkButton;

// Asks before the program quits while changes still wait to be written:
// why each file could not be saved, then "Keep Running" (the focus, and
// Escape) and "Quit Anyway". Modal over the main window, on the paper.
class QuitAlert : public InkDialog
{
    Q_OBJECT
public:
    QuitAlert(const QStringList &why, QWidget *parent);

    static QString title();
    InkButton *keepRunningButton() const { return m_keep; }
    InkButton *quitButton() const { return m_quit; }

signals:
    void quitChosen();

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    InkButton *m_keep = nullptr;
    InkButton *m_quit = nullptr;
};
