// The game's model of the window's controls: a check box runs its click reaction only on a change
// of state, nested before the setter returns; a text list keeps its order, answers bad indexes
// with empty text, and reads each entry's fields as a pattern reader does.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fields/fields.h"
#include "game/game.h"
#include "network/numbers.h"

namespace {

TEST(CheckBox, RunsItsReactionOnlyWhenItsStateChanges) {
  CheckBox box;
  std::vector<bool> seen;
  box.OnClick = [&] { seen.push_back(box.Checked()); };
  box.SetChecked(false);  // already cleared
  box.SetChecked(true);
  box.SetChecked(true);
  box.SetChecked(!box.Checked());  // a user's click
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

TEST(CheckBox, RunsItsReactionNestedBeforeTheSetterReturns) {
  CheckBox outer, inner;
  std::vector<std::string> order;
  inner.OnClick = [&] { order.push_back("inner"); };
  outer.OnClick = [&] {
    order.push_back("outer");
    inner.SetChecked(outer.Checked());
    order.push_back("outer done");
  };
  outer.SetChecked(true);
  order.push_back("returned");
  EXPECT_EQ(order, (std::vector<std::string>{"outer", "inner", "outer done", "returned"}));
}

TEST(TextList, KeepsOrderAndAnswersBadIndexesWithEmptyText) {
  TextList list;
  list.DeleteFirst();  // empty: nothing happens
  for (const char* text : {"a", "b", "c"}) list.Append(text);
  list.DeleteFirst();
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Entry(0), "b");
  EXPECT_EQ(list.Entry(1), "c");
  EXPECT_EQ(list.Entry(2), "");
  EXPECT_EQ(list.Entry(-1), "");
  EXPECT_TRUE(list.Values(0).empty());  // a list without values
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
}

TEST(TextList, ValuesReadEachFieldAsAPatternReaderDoes) {
  // Reference: ReadFloat of GetField, field by field; past the values a field reads 0.0.
  const std::vector<std::string> texts = {"0.505562423-0.500000000-1.000000000-0.250000000-0.558659218",
                                          "0.505562423-0.500000000-1.000000000-\"-0.250000000\"-0.558659218",
                                          "1.000000000",
                                          "",
                                          "abc-2e3x- 7-",
                                          "\"0.5\"\"9\"-\"-\"-1e400",
                                          "--0.25"};
  TextList list(true);
  for (const std::string& text : texts) list.Append(text);
  for (int t = 0; t < static_cast<int>(texts.size()); ++t) {
    SCOPED_TRACE(texts[t]);
    const std::span<const double> values = list.Values(t);
    for (int i = 0; i < 8; ++i) {
      std::string field;
      GetField(texts[t], '-', field, i, '"');
      EXPECT_EQ(static_cast<std::size_t>(i) < values.size() ? values[i] : 0.0, ReadFloat(field))
          << "field " << std::to_string(i);
    }
  }
}

TEST(TextList, ValuesFollowTheirTextsThroughDeletesAndClears) {
  TextList list(true);
  for (int i = 0; i < 30000; ++i) list.Append(std::to_string(i) + "-0.5");
  for (int i = 0; i < 25000; ++i) {
    list.DeleteFirst();
    ASSERT_EQ(list.Values(0)[0], ReadFloat(list.Entry(0))) << "after " << std::to_string(i + 1) << " deletes";
  }
  ASSERT_EQ(list.Count(), 5000);
  EXPECT_EQ(list.Values(4999)[0], 29999.0);
  list.Append("7-8");
  EXPECT_EQ(list.Values(5000)[1], 8.0);
  list.Clear();
  list.Append("3-4");
  ASSERT_EQ(list.Values(0).size(), 2u);
  EXPECT_EQ(list.Values(0)[0], 3.0);
  EXPECT_TRUE(list.Values(1).empty());
}

}  // namespace
