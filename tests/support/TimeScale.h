#pragma once

// How many times longer a test waits for a program it started: a build that
// runs everything several times slower (under the sanitizers) says so.
#ifndef QUILLMERE_TEST_TIME_SCALE
#define QUILLMERE_TEST_TIME_SCALE 1
#endif

constexpr int scaledWait(int ms)
{
    return ms * QUILLMERE_TEST_TIME_SCALE;
}
