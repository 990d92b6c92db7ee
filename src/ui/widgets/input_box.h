// The input box: a plain-text editor whose text is read and written in the core's
// model (lines joined by CR LF), and which never holds more than the limit, however
// text comes in: keys, input-method commits, paste keys, drag and drop. The model's
// text is kept beside the document, changed with it, never read back whole.
#pragma once

#include "core/input_text.h"

#include <QPlainTextEdit>
#include <string>
#include <vector>

class InputBox : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit InputBox(QWidget* parent = nullptr);

    const std::u16string& modelText() const { return keptText; }
    input_text::Selection modelSelection() const;
    // One replacement, one edit of the document, that the box's undo does not record.
    void replaceModelRange(const input_text::Replacement& replacement);
    void setModelCaret(std::size_t position);
    void setBackground(const QColor& colour);
    // Keys that go to the window's commands instead of the box's own handling.
    void handOverKeys(QList<QKeyCombination> keys);

signals:
    // A right click, or the context-menu key: where the box's menu should open.
    void contextMenuWanted(const QPoint& globalPosition);

protected:
    bool event(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    void dropEvent(QDropEvent* event) override;

private:
    struct Change
    {
        int position;
        int removed;
        int added;
    };

    // Keeps the model's text and lineStarts in step with the document: only what the
    // change touched is read again.
    void followChange(int position, int removed, int added);
    Change withinBothTexts(int position, int removed, int added) const;
    void followText(const Change& change);
    void followLineStarts(const Change& change);
    int documentPosition(std::size_t modelPosition) const;
    std::size_t modelPosition(int documentPosition) const;
    std::u16string fitReplacingSelection(std::u16string_view text) const;
    // Replaces the selection with what fits of the text, as the box's own editing does.
    void insertFitted(std::u16string_view text);

    QList<QKeyCombination> handedOverKeys;
    // The document's text in the model: each block separator as a CR LF.
    std::u16string keptText;
    // The document position at which each of its blocks starts; the model's line i
    // starts i units later, for the break it counts two.
    std::vector<int> lineStarts{0};
};
