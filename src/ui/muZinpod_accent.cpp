// The accent row: thirteen letters and the toggle between small letters and capitals.
#include "platform/desktop/case_mapping.h"
#include "platform/qt_text.h"
#include "ui/controls.h"
#include "ui/fonts.h"
#include "ui/muZinpod.h"

#include <QToolButton>

namespace {

constexpr std::array<const char*, 13> kAccentButtonNames = {
    "sbtnA1", "sbtnA2", "sbtnA3", "sbtnA4", "sbtnE1", "sbtnE2", "sbtnI1",
    "sbtnO1", "sbtnO2", "sbtnO3", "sbtnU1", "sbtnU2", "sbtnC1"};

} // namespace

void TfrmZinpod::createAccentRow()
{
    sbtnCap = flatButton(this, "sbtnCap", QRect(36, 155, 52, 26), QStringLiteral("대문자"));
    sbtnCap->setCursor(Qt::PointingHandCursor);
    connect(sbtnCap, &QToolButton::clicked, this, &TfrmZinpod::sbtnCapClick);

    for (std::size_t i = 0; i < accentButtons.size(); ++i) {
        QToolButton* button =
            flatButton(this, kAccentButtonNames[i], QRect(94 + 28 * int(i), 155, 27, 26));
        button->setFont(verdana(13));
        connect(button, &QToolButton::clicked, this, [this, button] { sbtnA1Click(button); });
        accentButtons[i] = button;
    }
}

void TfrmZinpod::ShowAccentRow()
{
    for (std::size_t i = 0; i < accentButtons.size(); ++i)
        accentButtons[i]->setText(toQString(AccentLetters[i]));
}

void TfrmZinpod::AccentRowToUpper()
{
    for (std::u16string& letter : AccentLetters)
        letter = toUpperUnits(letter);
    ShowAccentRow();
}

void TfrmZinpod::AccentRowToLower()
{
    for (std::u16string& letter : AccentLetters)
        letter = toLowerUnits(letter);
    ShowAccentRow();
}

// The button latches by itself before the click arrives, so its pressed state
// already tells which case the row is to show.
void TfrmZinpod::sbtnCapClick()
{
    if (sbtnCap->isChecked())
        AccentRowToUpper();
    else
        AccentRowToLower();
}
