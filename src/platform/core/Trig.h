#pragma once

namespace engine {

// Sine and cosine made of + - * / alone, each of which IEEE rounds the same everywhere, so a run
// computes the same numbers in the desktop build (glibc's libm) and the browser's (musl's), whose
// own sin and cos may differ in the last bit. Good to about 1e-15 for |x| up to 1e6.
double Sin(double x);
double Cos(double x);

}  // namespace engine
