#include "ui/muZinpod.h"

#include "core/catalogue.h"
#include "ui/fonts.h"
#include "ui/input_box.h"

#include <QToolButton>

std::vector<std::u16string> AccentLetters;
bool Terminating = false;

TfrmZinpod::TfrmZinpod(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmZinpod"));
    setFont(tahoma(12));
    createInputBox();
    createAccentRow();
    FormCreate();
}

void TfrmZinpod::FormCreate()
{
    AccentLetters.assign(catalogue::kAccentLetters.begin(), catalogue::kAccentLetters.end());
    AccentRowToLower();
    sbtnCap->setCheckable(true);
}
