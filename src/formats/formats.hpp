// What a table is made as, and where the dialogue stages the lines it is made from.
#pragma once

/// Where the selection goes first when a table is made out of it.
constexpr const char* kStageFile = "temp.txt";

/// What is made out of the selected lines after the selection.
enum class Table { none, sheet, page };
