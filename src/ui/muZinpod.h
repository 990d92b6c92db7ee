// The main window: the input box with its auto-copy, the accent row, the character
// pages, the drop-down lists and greeting presets, and the tray menu.
#pragma once

#include <QString>
#include <QWidget>
#include <array>
#include <string>
#include <string_view>
#include <vector>

class InputBox;
class QToolButton;

// Process-wide tables filled by the creation sequence.
extern std::vector<std::u16string> AccentLetters;
extern bool Terminating;

class TfrmZinpod : public QWidget
{
    Q_OBJECT

public:
    explicit TfrmZinpod(QWidget* parent = nullptr);

    // The one way the program puts text into the box.
    void InsertAtCaret(std::u16string_view text);
    void InsertButtonCaption(QObject* sender);
    void sbtnA1Click(QObject* sender);
    void Memo1Change();

    void ShowAccentRow();
    void AccentRowToUpper();
    void AccentRowToLower();
    void sbtnCapClick();

private:
    void createInputBox();
    void createAccentRow();
    void FormCreate();

    InputBox* Memo1 = nullptr;
    QToolButton* sbtnCap = nullptr;
    std::array<QToolButton*, 13> accentButtons{};
};
