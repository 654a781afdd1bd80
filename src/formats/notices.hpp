// The notices of a season's publications: each change a publication made to a game, kept from
// one publication to the next until the game is played, and their lines of text between them.
#pragma once

#include <string>
#include <vector>

#include "formats/publication.hpp"
#include "league/dates.hpp"

/// One change a publication made to a game, names Windows-1252.
struct Notice {
  Date published;     ///< the date of the publication that made it
  GameChange change;  ///< as that publication found it, with the game's UID
};

/// The notices in force at a publication on `today` (Italy's date) that made `changes`: its own
/// changes, then the earlier notices in their order, newest first. A game's notices go once the
/// game is before today: its date now, or for a removed game its date before; so a change of a
/// game already played is not listed at all, but for a result corrected or taken away, listed
/// for the week from the publication that made it. A result added is no notice: results come
/// every week.
std::vector<Notice> notices_in_force(const std::vector<Notice>& earlier,
                                     const std::vector<GameChange>& changes, Date today);

/// The day a notice's game is played on now, as far as the notice knows: its date after the
/// change, or before it for a removed game.
Date game_day(const GameChange& change);

/// Each notice as one line of text, UTF-8, with no line end: its fields between tabs, a
/// backslash, tab, CR or LF of a name written as \\, \t, \r or \n. A corrected result's line
/// ends with two more, the result before and after.
std::vector<std::string> notice_lines(const std::vector<Notice>& notices);

/// The notices of lines notice_lines wrote, into notices; false, taking none, when a line is
/// not one it writes.
bool read_notice_lines(const std::vector<std::string>& lines, std::vector<Notice>& notices);
