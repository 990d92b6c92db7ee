// The about window: the program's name, version and change log.
#pragma once

#include <QDialog>

class QLabel;

class TfrmAboutZinpod : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmAboutZinpod(QWidget* parent = nullptr);

    // Shows the window and returns when it is closed. While it shows, a second
    // showing is refused and brings it to the front instead. The windows visible now
    // cannot be used meanwhile, and only those: a main window opened from the tray in
    // the meantime answers, as the tray itself always does.
    void ShowModal();
    void FormActivate();
    void Button1Click();

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void bringToFront();

    QLabel* lbVer = nullptr;
    bool placed = false;
};

// Created at start right after the main window; lives until the process ends.
extern TfrmAboutZinpod* frmAboutZinpod;
