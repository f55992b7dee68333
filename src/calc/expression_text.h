#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velmora::calc {

// Lower-cases the text, replaces full-width forms of ASCII characters (U+FF01 to U+FF5E, and the
// ideographic space U+3000) by their ASCII forms and removes blanks. Full-width letters are
// lower-cased too, so "ＳＩＮ" reads as "sin". Line breaks, tabs and every other ASCII control
// character count as blanks: a pasted multi-line expression is one expression.
std::string NormaliseExpression(std::string_view expression);
// As above; `origins` (when given) receives, for every byte of the result, the offset in
// `expression` of the character it was made from.
std::string NormaliseExpression(std::string_view expression, std::vector<std::size_t>* origins);

// True when the text holds as many "(" as ")".
bool ParenthesesBalanced(std::string_view text);

// Writes the multiplications a user leaves out: "*" after a digit or ")" unless a digit (after a
// digit only), ")", ".", an operator or the end follows. "2(3)" becomes "2*(3)", "2sin(30)"
// becomes "2*sin(30)", "(1)(2)" becomes "(1)*(2)".
std::string InsertImpliedProducts(std::string_view text);
// As above; `origins` (when given) holds one entry per byte of `text` and is rewritten to hold one
// per byte of the result, a written "*" taking the entry of the character in front of it.
std::string InsertImpliedProducts(std::string_view text, std::vector<std::size_t>* origins);

// True when the text (normalised, with its implied products written) is made only of numbers
// (digits with at most one point, or the texts "∞" and "nan" of computed values pasted back),
// operators, function names directly followed by their "(", and parentheses that never close more
// groups than are open. Anything else ("pi", "abc", "%", the "e3" of "1e3", "1.2.3", a ")" without
// its "(", a value directly followed by another value or by "(") is no expression: evaluating it
// must fail rather than read the stray text as 0.
bool IsWellFormedExpression(std::string_view text);

// The offset of the first piece IsWellFormedExpression refuses, or npos for a well-formed text.
std::size_t MalformedPosition(std::string_view text);

// How many bytes from `position` a user would read as the refused piece: a word or number
// ("pi", "e3", "1.2.3"), a run of characters outside ASCII ("你好"), or else one character.
std::size_t MalformedPieceLength(std::string_view text, std::size_t position);

}  // namespace velmora::calc
