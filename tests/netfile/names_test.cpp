// The file-name and "Name" text steps of the window's Save and Load.
#include <string>

#include <gtest/gtest.h>

#include "netfile/netfile.h"

namespace {

// The cases show that only a dot in the last path part counts. "a.b.c" keeps "a.b", while
// "data.old" in a directory name is left alone whether "/" or "\" separates the parts. A trailing
// dot is replaced, and an empty name becomes ".ini" alone.
TEST(ForceIniExtension, ReplacesOrAppendsTheExtension) {
  struct Case {
    const char* chosen;
    const char* saved;
  } cases[] = {
      {"net", "net.ini"},
      {"net.txt", "net.ini"},
      {"net.ini", "net.ini"},
      {"a.b.c", "a.b.ini"},
      {"net.", "net.ini"},
      {"data.old/net", "data.old/net.ini"},
      {"/home/x/data.old/net.v2", "/home/x/data.old/net.ini"},
      {"C:\\data.old\\net", "C:\\data.old\\net.ini"},
      {"C:net", "C:net.ini"},
      {"", ".ini"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen);
    EXPECT_EQ(ForceIniExtension(c.chosen), c.saved);
  }
}

// Each of the four gravity and slowdown pairs must survive BuildNameText and then ReadNameSettings
// unchanged, with gravity in the second field and slowdown in the third.
TEST(NameText, CarriesTheTitleAndBothSettings) {
  EXPECT_EQ(BuildNameText(true, false), "ZelkPing - test environment PingPong;1;0");
  EXPECT_EQ(BuildNameText(false, true), "ZelkPing - test environment PingPong;0;1");
  for (bool gravity : {false, true}) {
    for (bool slowdown : {false, true}) {
      const NameSettings settings = ReadNameSettings(BuildNameText(gravity, slowdown));
      EXPECT_EQ(settings.gravity, gravity);
      EXPECT_EQ(settings.slowdown, slowdown);
    }
  }
}

// Any nonzero leading integer counts as on, so 7, -2 and " 1x" are on. "0.9" reads 0 and is off,
// and text with no leading digits such as "abc" is off.
TEST(NameText, ReadsEachSettingAsALeadingInteger) {
  struct Case {
    const char* name;
    bool gravity;
    bool slowdown;
  } cases[] = {
      {"title;7; -2", true, true},
      {"title;0;0", false, false},
      {"title; 1x;abc", true, false},
      {"title;0.9;+1", false, true},       // an integer stops at the point
      {"\"a;b\";1;0", true, false},        // a quoted title may hold the delimiter
      {"title;1", true, false},            // a missing field reads as 0
      {"title", false, false},
      {"", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const NameSettings settings = ReadNameSettings(c.name);
    EXPECT_EQ(settings.gravity, c.gravity);
    EXPECT_EQ(settings.slowdown, c.slowdown);
  }
}

}  // namespace
