// The eight drop-down lists: each entry but the header goes into the box at the caret.
#include "ui/controls.h"
#include "ui/muZinpod.h"
#include "ui/qt_text.h"

#include <QComboBox>

void TfrmZinpod::createDropDownLists()
{
    for (const catalogue::DropDownList& entry : catalogue::kDropDownLists) {
        auto* list = new QComboBox(this);
        list->setObjectName(controlName(entry.name));
        list->setGeometry(entry.x, entry.y, entry.width, 22);
        for (std::u16string_view text : entry.entries)
            list->addItem(toQString(text));
        // activated, unlike currentIndexChanged, comes from the user only.
        connect(list, &QComboBox::activated, this, [this, list] { dropDownListChange(list); });
        dropDownLists.push_back(list);
    }
}

void TfrmZinpod::setUpDropDownLists()
{
    for (QComboBox* list : dropDownLists) {
        list->setCurrentIndex(0);
        list->setMaxVisibleItems(list->count());
    }
}

void TfrmZinpod::dropDownListChange(QComboBox* list)
{
    if (const int picked = list->currentIndex(); picked > 0)
        InsertAtCaret(toU16(list->itemText(picked)));
}
