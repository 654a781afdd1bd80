/*
 * Works on copies of the text, and reads files in binary so that their line ends arrive unchanged.
 */
#include "support.hpp"

#include <fstream>
#include <iterator>

std::string crlf(std::string_view text) {
  std::string s;
  for (char c : text) {
    if (c == '\n') s += '\r';
    s += c;
  }
  return s;
}

std::string lf(std::string_view text) {
  std::string s;
  // A CR goes only when an LF follows: a lone one, even at the end, stays.
  for (size_t i = 0; i < text.size(); ++i)
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) s += text[i];
  return s;
}

std::string replaced(std::string text, std::string_view from, std::string_view to) {
  // The search resumes past the inserted text, so "a" to "aa" turns "aba" into "aabaa" and ends.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

std::string slurp(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}
