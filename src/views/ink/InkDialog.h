#pragma once

#include <QDialog>

// The program's dialogs and sheets: dialogs of the window they open over
// (transient for it, kept above it, with no buttons to minimise or
// maximise them, whatever window type was asked for); Tab goes in reading
// order (ReadingOrder), and Escape or Ctrl+W closes them (Escape as any
// dialog's rejection).
class InkDialog : public QDialog
{
    Q_OBJECT
public:
    explicit InkDialog(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

protected:
    bool focusNextPrevChild(bool next) override;
};
