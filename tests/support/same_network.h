// A test assertion shared by the tests: two networks of the same shape hold bit-for-bit the same
// values in every neuron (outputs, deltas, weights, delta weights, bias weights).
#pragma once

#include <gtest/gtest.h>

#include "network/network.h"

// Use as ASSERT_TRUE(SameNetwork(a, b)); the failure names the first value that differs.
testing::AssertionResult SameNetwork(const ZELK_NETWORK& actual, const ZELK_NETWORK& expected);
