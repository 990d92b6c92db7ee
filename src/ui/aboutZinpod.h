// The about window: the program's name, version and change log.
#pragma once

#include <QDialog>

class QLabel;

class TfrmAboutZinpod : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmAboutZinpod(QWidget* parent = nullptr);

    void FormActivate();
    void Button1Click();

protected:
    bool event(QEvent* event) override;

private:
    QLabel* lbVer = nullptr;
};

// Created at start right after the main window; lives until the process ends.
extern TfrmAboutZinpod* frmAboutZinpod;
