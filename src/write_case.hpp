#pragma once

// Writes case k into the current folder: opens ".k.in", seeds the draws
// with seed, draws M and the values and writes them, then writes the
// answer into ".k.out".  False if either file failed, after each that did
// was named on standard error; the other is still written.
bool write_case(int k, void (*seed)());
