// The stand-ins for the window's controls that the game reads and writes.
#include "game/controls.h"

#include <algorithm>

#include "fields/fields.h"
#include "network/numbers.h"

void CheckBox::SetChecked(bool checked) {
  if (checked == checked_) return;
  checked_ = checked;
  if (OnClick) OnClick();
}

void Label::Repaint() const {
  if (OnRepaint) OnRepaint();
}

// ---------------------------------------------------------------------------------------------

TextList::TextList(bool keepValues) : keepValues_(keepValues) {}

void TextList::Append(std::string_view text) {
  Item item{std::string(text), values_.size(), 0};
  if (keepValues_) {
    // Read as LearnText reads a pattern: up to the first zero byte, field by field. A text with
    // d delimiters has at most d + 1 fields; reading that many is exact, because a piece that is
    // not a field of its own (a delimiter inside quotes) reads as an empty field, 0.0, which is
    // what a field beyond the text reads too.
    const std::string_view readable = UpToZero(item.text);
    FieldWalker fields(readable, '-', '"');
    item.valueCount = static_cast<std::size_t>(std::count(readable.begin(), readable.end(), '-')) + 1;
    for (std::size_t i = 0; i < item.valueCount; ++i) values_.push_back(ReadFloat(fields.Next()));
  }
  items_.push_back(std::move(item));
}

const std::string& TextList::Entry(int index) const {
  static const std::string none;
  return index >= 0 && index < Count() ? items_[deletedItems_ + static_cast<std::size_t>(index)].text : none;
}

int TextList::Count() const { return static_cast<int>(items_.size() - deletedItems_); }

// Deleting from the front only moves a mark; the deleted entries are removed once they are half
// of the storage, so trimming the archive one entry at a time costs O(1) per entry on average.
void TextList::DeleteFirst() {
  if (Count() == 0) return;
  deletedValues_ += items_[deletedItems_].valueCount;
  ++deletedItems_;
  if (deletedItems_ * 2 > items_.size()) RemoveDeleted();
}

void TextList::RemoveDeleted() {
  items_.erase(items_.begin(), items_.begin() + static_cast<std::ptrdiff_t>(deletedItems_));
  values_.erase(values_.begin(), values_.begin() + static_cast<std::ptrdiff_t>(deletedValues_));
  for (Item& item : items_) item.firstValue -= deletedValues_;
  deletedItems_ = 0;
  deletedValues_ = 0;
}

void TextList::Clear() {
  items_.clear();
  values_.clear();
  deletedItems_ = 0;
  deletedValues_ = 0;
}

std::span<const double> TextList::Values(int index) const {
  if (index < 0 || index >= Count()) return {};
  const Item& item = items_[deletedItems_ + static_cast<std::size_t>(index)];
  return {values_.data() + item.firstValue, item.valueCount};
}
