// The eight drop-down lists: each entry but the header goes into the box at the caret.
#include "platform/qt_text.h"
#include "ui/controls.h"
#include "ui/handler_table.h"
#include "ui/muZinpod.h"

#include <QComboBox>

namespace {

using ChangeHandler = void (TfrmZinpod::*)(QObject*);

constexpr HandlerTable<ChangeHandler, 8> kChangeHandlers{{
    {"cbSimpleEmoticons", &TfrmZinpod::cbSimpleEmoticonsChange},
    {"cbDescEmoticons", &TfrmZinpod::cbDescEmoticonsChange},
    {"cbNumbers", &TfrmZinpod::cbNumbersChange},
    {"cbMath", &TfrmZinpod::cbMathChange},
    {"cbMusical", &TfrmZinpod::cbMusicalChange},
    {"cbArrows", &TfrmZinpod::cbArrowsChange},
    {"cbLines", &TfrmZinpod::cbLinesChange},
    {"cbShapes", &TfrmZinpod::cbShapesChange},
}};
static_assert(namesEachInOrder(kChangeHandlers, catalogue::kDropDownLists),
              "kChangeHandlers must name the drop-down lists in the catalogue's order");

} // namespace

void TfrmZinpod::createDropDownLists()
{
    for (std::size_t row = 0; row < catalogue::kDropDownLists.size(); ++row) {
        const catalogue::DropDownList& entry = catalogue::kDropDownLists[row];
        const ChangeHandler handler = kChangeHandlers[row].second;
        QComboBox* list =
            dropDownList(this, entry.name, QRect(entry.x, entry.y, entry.width, 22), entry.entries);
        // activated, unlike currentIndexChanged, comes from the user only.
        connect(list, &QComboBox::activated, this,
                [this, list, handler] { (this->*handler)(list); });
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

void TfrmZinpod::dropDownListChange(QObject* sender)
{
    auto* list = qobject_cast<QComboBox*>(sender);
    if (const int picked = list ? list->currentIndex() : -1; picked > 0)
        InsertAtCaret(toU16(list->itemText(picked)));
}

void TfrmZinpod::cbSimpleEmoticonsChange(QObject* sender)
{
    dropDownListChange(sender);
}

void TfrmZinpod::cbDescEmoticonsChange(QObject* sender)
{
    dropDownListChange(sender);
}

void TfrmZinpod::cbNumbersChange(QObject* sender)
{
    dropDownListChange(sender);
}

void TfrmZinpod::cbMathChange(QObject* sender)
{
    dropDownListChange(sender);
}

void TfrmZinpod::cbMusicalChange(QObject* sender)
{
    dropDownListChange(sender);
}

void TfrmZinpod::cbArrowsChange(QObject* sender)
{
    dropDownListChange(sender);
}

void TfrmZinpod::cbLinesChange(QObject* sender)
{
    dropDownListChange(sender);
}

void TfrmZinpod::cbShapesChange(QObject* sender)
{
    dropDownListChange(sender);
}
