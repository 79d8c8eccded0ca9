// The window program's start-up arguments: what each places, and what the
// window program refuses to start with.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/startup_arguments.h"

using tarnwick::app::ReadStartupArguments;

TEST(StartupArguments, WhatEachArgumentPlaces) {
  struct Case {
    std::vector<std::string> args;
    int port;
    std::string document;
    std::vector<std::string> problems;  // each found in the sentence of its place
  };
  const Case cases[] = {
      {{}, 0, "", {}},
      {{"/2"}, 2, "", {}},
      {{"office.TWK"}, 0, "office.TWK", {}},
      {{"/4", "office.TWK"}, 4, "office.TWK", {}},
      {{"office.TWK", "/3"}, 3, "office.TWK", {}},
      {{"notes"}, 0, "notes", {}},
      {{"/home/user/notes"}, 0, "/home/user/notes", {}},
      {{"/settings.TWK"}, 0, "/settings.TWK", {}},
      {{"-"}, 0, "-", {}},
      // "--" ends the switches: whatever follows is the file.
      {{"--"}, 0, "", {}},
      {{"--", "-lead.TWK"}, 0, "-lead.TWK", {}},
      {{"/1", "--", "-lead.TWK"}, 1, "-lead.TWK", {}},
      {{"--", "/1"}, 0, "/1", {}},
      {{"--", "/5"}, 0, "/5", {}},
      {{"--", "--"}, 0, "--", {}},
      {{"--", "--help"}, 0, "--help", {}},
      // What cannot be placed.
      {{"-lead.TWK"},
       0,
       "",
       {"unknown option -lead.TWK (a file whose name begins with \"-\" goes after --)"}},
      {{"--help-me"}, 0, "", {"unknown option --help-me"}},
      {{"--verbose"}, 0, "", {"unknown option --verbose"}},
      {{"-x", "office.TWK"}, 0, "office.TWK", {"unknown option -x"}},
      {{"/5"}, 0, "", {"unknown switch /5: the ports are /1 to /4"}},
      {{"/01"}, 0, "", {"unknown switch /01"}},
      {{"/1 "}, 0, "", {"unknown switch /1 "}},
      {{"/1", "/2"}, 1, "", {"one port switch only: /1 and /2"}},
      {{"/1", "/1"}, 1, "", {"one port switch only: /1 and /1"}},
      {{"a.TWK", "b.TWK"}, 0, "a.TWK", {"more than one file (a.TWK, b.TWK)"}},
      {{"a.TWK", "--", "-b.TWK"}, 0, "a.TWK", {"more than one file (a.TWK, -b.TWK)"}},
      {{"--", "a.TWK", "/2"}, 0, "a.TWK", {"more than one file (a.TWK, /2)"}},
      {{""}, 0, "", {"an empty argument names no file"}},
      {{"--", ""}, 0, "", {"an empty argument names no file"}},
      {{"-x", "/9", "a", "b"},
       0,
       "a",
       {"unknown option -x", "unknown switch /9", "more than one file (a, b)"}},
  };
  for (const Case& c : cases) {
    std::string name;
    for (const auto& arg : c.args)
      name += "'" + arg + "' ";
    const auto read = ReadStartupArguments(c.args);
    EXPECT_EQ(read.port, c.port) << name;
    EXPECT_EQ(read.document, c.document) << name;
    ASSERT_EQ(read.problems.size(), c.problems.size()) << name;
    for (size_t i = 0; i < c.problems.size(); ++i) {
      EXPECT_NE(read.problems[i].find(c.problems[i]), std::string::npos)
          << name << ": " << read.problems[i];
    }
  }
}
