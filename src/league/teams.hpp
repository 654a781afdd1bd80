// The teams a fixture list names, and the lines of each.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "codec/encoding.hpp"
#include "league/fixture.hpp"
#include "league/season.hpp"

/// The teams one line names: none, one or two, trimmed, viewing the line.
struct LineTeams {
  std::string_view names[2];
  int count = 0;
};

/// The teams of a line the fixture parser reads as a match (home and away) or a rest (the resting
/// team); any other line names none.
LineTeams teams_of_line(std::string_view line);

/// A team of the list and the indices of the lines that name it, in list order.
struct Team {
  std::string_view name;
  std::vector<size_t> lines;
};

/// Every team the lines name, in the order of first appearance, in one pass; others, when given,
/// gets the lines that are neither a match nor a rest.
/// parsed, when given, holds the lines already read by the fixture parser, one for each; numbers,
/// when given, gets two a line: the places of its home and away teams in the result,
/// kNoLineTeam for none (the away team of a line that names one team twice too).
std::vector<Team> find_teams(const std::vector<std::string_view>& lines,
                             OtherLines* others = nullptr,
                             const std::vector<PackedFixture>* parsed = nullptr,
                             std::vector<uint32_t>* numbers = nullptr);

/// A name that teams of the list came to share as the decoding made '?' of characters
/// Windows-1252 lacks: the name, and each form the list wrote it in, UTF-8, in the order they
/// first appear.
struct FoldedName {
  std::string_view name;
  std::vector<std::string> forms;
};

/// The names of teams whose lines write them in more than one form: their '?'s stand for
/// different characters, or for one and for '?' itself. lacking: where the decoding made a '?',
/// as places in text, the bytes the lines view.
std::vector<FoldedName> folded_names(const std::vector<Team>& teams,
                                     const std::vector<std::string_view>& lines,
                                     const std::vector<Lacking>& lacking, const char* text);

/// No team of a line, in find_teams's numbers.
constexpr uint32_t kNoLineTeam = UINT32_MAX;
