// The glyphs of the input box's lines kept between layouts.
#pragma once

class QTextBlock;

// Keeps the block's shaped glyphs until its text changes.
void keepShapes(const QTextBlock& block);
