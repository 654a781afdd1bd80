// The program's fixed limits.
#pragma once

/// Bytes held for one line, its line end included.
constexpr int kLineBuffer = 200;
/// Bytes read at most for the team's name, its line end included.
constexpr int kNameBuffer = 20;
/// Spaces turned into cell breaks per table row; also the empty cells before a rest notice.
constexpr int kExcelColumns = 4;
