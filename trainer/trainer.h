// Headless training: plays the game with the automatic opponent as the player and learning on, as
// fast as the machine allows, and keeps the learning curve (the network's return rate per block of
// rallies). The library's whole interface, as the program and the tests use it, by topic: the run,
// the curve's files, a run's result, the comparison of runs, the sweep and the command line.
#pragma once

#include "trainer/command_line.h"
#include "trainer/compare_command.h"
#include "trainer/comparison.h"
#include "trainer/comparison_chart.h"
#include "trainer/comparison_csv.h"
#include "trainer/comparison_table.h"
#include "trainer/curve.h"
#include "trainer/error.h"
#include "trainer/run.h"
#include "trainer/run_result.h"
#include "trainer/sweep.h"
