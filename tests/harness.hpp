#pragma once

// What every test shares: runs the built gen or gen-check in fresh
// folders, and knows to the byte what each of gen's files must hold for a
// given clock second.

#include "gen_bytes.hpp"
#include "made_inputs.hpp"
#include "processes.hpp"
#include "scratch.hpp"
