// The game's small model of the window's controls, as far as the game uses them: check boxes whose
// change runs their click reaction, labels, the playfield's panels, the hidden lists of pattern
// texts, and the arrow keys. The window shows this model and forwards clicks and keys into it.
#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A check box. Changing its state from code runs its click reaction at once, nested, exactly as a
// user's click does; setting the state it already has runs nothing. A user's click is
// SetChecked(!Checked()).
class CheckBox {
public:
  bool Checked() const { return checked_; }
  void SetChecked(bool checked);  // on a change of state runs OnClick (if set) before returning

  std::function<void()> OnClick;  // the click reaction; empty for none

private:
  bool checked_ = false;
};

// A label: its caption, and a request to repaint it at once (the window sets the hook).
struct Label {
  explicit Label(std::string caption = "") : Caption(std::move(caption)) {}

  std::string Caption;
  std::function<void()> OnRepaint;  // empty: repainting does nothing
  void Repaint() const;             // runs OnRepaint if set
};

// A panel of the playfield: position relative to the playfield, size, visibility.
struct Panel {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  bool Visible = false;
};

// An ordered list of texts (a hidden list box of the window). Bad indexes are never errors.
// A list made with keepValues also reads every text it takes as a pattern, once, and keeps the
// numbers beside it, so that a learning pass does not read the texts again.
class TextList {
public:
  explicit TextList(bool keepValues = false);

  void Append(std::string_view text);         // at the end
  const std::string& Entry(int index) const;  // "" outside 0 .. Count()-1; valid until a change
  int Count() const;
  void DeleteFirst();  // does nothing on an empty list
  void Clear();

  // Entry `index` read as a pattern exactly as LearnText reads it: the number at the start of
  // field 0, 1, ... (0.0 for an empty or non-numeric field). Fields past the span read 0.0, as a
  // missing field does. Empty outside the list and for a list made without keepValues.
  std::span<const double> Values(int index) const;

private:
  struct Item {
    std::string text;
    std::size_t firstValue;  // its values in values_
    std::size_t valueCount;
  };
  void RemoveDeleted();

  bool keepValues_;
  std::vector<Item> items_;       // the entries from deletedItems_ on, in order
  std::vector<double> values_;    // the entries' values, in the same order
  std::size_t deletedItems_ = 0;  // deleted from the front, kept until they are half the list
  std::size_t deletedValues_ = 0;
};

// The arrow keys: per call, whether the key is down now or was pressed since the previous call.
class KeySource {
public:
  virtual ~KeySource() = default;
  virtual bool UpPressed() = 0;
  virtual bool DownPressed() = 0;
};
