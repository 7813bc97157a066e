#pragma once
// Floating-point numbers to text and back, the same on every platform: the shortest digits that read
// back as the same value (the compiler of the web build has no floating-point std::to_chars or
// std::from_chars, so nothing else in the game uses them).
#include <optional>
#include <string>
#include <string_view>

// The shortest text that reads back as value: "0.1", "1e+20", "-3.5", "100" (no ".0").
std::string ShortestText(float value);
std::string ShortestText(double value);
// The same digits written out plainly, never with an exponent: 1e20f → "100000000000000000000".
std::string PlainText(float value);
// The whole text as a decimal number ("12", "-0.5", "1e3"); nullopt for anything else, spaces, signs
// other than a leading minus, hexadecimal, "inf" and "nan" included, and for a value out of range.
std::optional<float> ReadFloat(std::string_view text);
// ShortestText into out, which has room for 32 characters; answers the end.
char* WriteShortest(char* out, float value);
char* WriteShortest(char* out, double value);
