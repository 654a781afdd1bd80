/*
 * Builds the fixed parts of an HTML page and the short Italian texts for dates, times and seasons.
 * The page functions append to a string the caller owns: open_page writes up to the start of the
 * body, the caller adds its content, passing plain text through append_escaped, and close_page
 * ends the document. The text functions return new strings and share two_digits for their zero
 * padding.
 */
#include "html.hpp"

#ifndef CALENDARIO_VERSION
#error "CALENDARIO_VERSION comes from the build"
#endif

namespace {

// Indexed by what weekday() returns, so the order, Monday first, must match its numbering.
constexpr std::string_view kWeekdays[7] = {"lun", "mar", "mer", "gio", "ven", "sab", "dom"};

// Black on white, with a grey that keeps its contrast; printed, no links' clutter, and a team's
// season on one A4 sheet.
constexpr std::string_view kSharedStyles =
    "body{font:1rem/1.4 system-ui,sans-serif;color:#111;background:#fff;margin:0 auto;"
    "padding:0 1rem 1rem;max-width:60rem}\n"
    "h1{font-size:1.6rem;margin:1rem 0 .5rem}\n"
    "h2{font-size:1.2rem;margin:1.2rem 0 .4rem}\n"
    "a{color:#0645ad}\n"
    "nav ul{list-style:none;padding:0;margin:.5rem 0;display:flex;flex-wrap:wrap;gap:.4rem "
    "1.2rem}\n"
    ".nota{color:#8b0000;font-weight:bold}\n"
    "p.data{color:#444;margin:.2rem 0 1rem}\n"
    "@media print{\n"
    "@page{size:A4;margin:12mm}\n"
    "body{font:9pt/1.25 sans-serif;color:#000;background:#fff;padding:0;max-width:none}\n"
    "nav,.schermo{display:none}\n"
    "a{color:#000;text-decoration:none}\n"
    "h1{font-size:14pt;margin:0 0 2mm}\n"
    ".nota{color:#000}\n"
    "}\n";

// Keeps the last two digits of n, which must not be negative: 7 gives "07" and 2026 gives "26".
std::string two_digits(int n) {
  return {static_cast<char>('0' + n / 10 % 10), static_cast<char>('0' + n % 10)};
}

std::string day_month(Date d) {
  return two_digits(d.day) + '/' + two_digits(d.month);
}

}  // namespace

// On a narrow screen each row becomes a block with its cells run together inline. The head is
// clipped to a pixel, not hidden with display:none, so that screen readers still find it.
const std::string_view kTableStyles =
    "table{border-collapse:collapse;width:100%}\n"
    "caption{text-align:left;font-weight:bold;padding:.3rem 0}\n"
    "th,td{border:1px solid #999;padding:.25rem .5rem;text-align:left;vertical-align:top}\n"
    "th{background:#e8e8e8}\n"
    "tbody tr:nth-child(even){background:#f4f4f4}\n"
    "@media screen and (max-width:40rem){\n"
    "table,tbody,tr,td,caption{display:block}\n"
    "thead{position:absolute;width:1px;height:1px;overflow:hidden;clip:rect(0 0 0 0)}\n"
    "tr{border-top:1px solid #999;padding:.4rem 0}\n"
    "td{display:inline;border:0;padding:0 .6rem 0 0}\n"
    "td:empty{display:none}\n"
    "td.partita{display:block;padding:.1rem 0}\n"
    "}\n"
    "@media print{th,td{padding:.4mm 1.5mm}tbody tr:nth-child(even){background:#fff}}\n";

// Both kinds of quote are escaped too, so the result also fits inside a quoted attribute.
void append_escaped(std::string& out, std::string_view text) {
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        // Control characters, tabs and line ends among them, are dropped. Without the cast, bytes
        // from 0x80 up would be negative where char is signed, and accented letters would be lost.
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) out += c;
    }
  }
}

// 2026 gives "2026/27", and 1999 gives "1999/00".
std::string season_label(int first_year) {
  return std::to_string(first_year) + '/' + two_digits((first_year + 1) % 100);
}

std::string day_text(Date d) {
  return std::string(kWeekdays[weekday(d)]) + ' ' + day_month(d) + '/' + std::to_string(d.year);
}

std::string days_text(Date first, Date last) {
  if (first == last) return day_text(first);
  std::string text(kWeekdays[weekday(first)]);
  text += ' ' + day_month(first);
  // The first day shows its year only when the run crosses into another: "sab 05/09" before "dom
  // 06/09/2026", but "gio 31/12/2026" before "ven 01/01/2027".
  if (first.year != last.year) text += '/' + std::to_string(first.year);
  // The byte 0x96 is the en dash in Windows-1252; alone it is not valid UTF-8, the charset
  // open_page declares.
  return text + '\x96' + day_text(last);
}

std::string time_text(int hour, int minute) {
  return two_digits(hour) + ':' + two_digits(minute);
}

void open_page(std::string& out, const PageHead& head) {
  out +=
      "<!DOCTYPE html>\n<html lang=\"it\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      "<meta name=\"generator\" content=\"calendario " CALENDARIO_VERSION "\">\n<title>";
  append_escaped(out, head.title);
  out += "</title>\n<style>\n";
  out += kSharedStyles;
  // Added unescaped, since entities are not decoded inside a style element; coming after the
  // shared rules, these win at equal specificity.
  out += head.styles;
  out += "</style>\n</head>\n<body>\n";
}

void close_page(std::string& out) {
  out += "</body>\n</html>\n";
}
