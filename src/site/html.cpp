/*
 * Appends HTML to a string the caller owns and keeps nothing between calls, so a page is
 * open_page, its body and close_page on the same string. Windows-1252 text enters through
 * append_escaped, or through append_css_text inside a style, while append_pieces copies its bytes
 * as they are. Dates and times are written at fixed places in a small buffer by the put_
 * functions, on which the append_ and _text forms are built.
 */
#include "site/html.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "codec/charset.hpp"
#include "sys/version.hpp"

namespace {

// Indexed by weekday(d), so Monday has to be 0. put_day relies on each name being three bytes, as
// it sets the space at place 3.
constexpr std::string_view kWeekdays[7] = {"lun", "mar", "mer", "gio", "ven", "sab", "dom"};

// Black on white, with a grey that keeps its contrast; printed, no links' clutter, and a team's
// season on one A4 sheet.
constexpr std::string_view kSharedStyles =
    "body{font:1rem/1.4 system-ui,sans-serif;color:#111;background:#fff;margin:0 auto;"
    "padding:0 1rem 1rem;max-width:60rem}\r\n"
    "h1{font-size:1.6rem;margin:1rem 0 .5rem}\r\n"
    "h2{font-size:1.2rem;margin:1.2rem 0 .4rem}\r\n"
    "a{color:#0645ad}\r\n"
    "nav ul{list-style:none;padding:0;margin:.5rem 0;display:flex;flex-wrap:wrap;gap:.4rem "
    "1.2rem}\r\n"
    "nav li{white-space:nowrap}\r\n"
    ".nota{color:#8b0000;font-weight:bold}\r\n"
    ".segno{font-style:italic}\r\n"
    ".lettore{position:absolute;width:1px;height:1px;overflow:hidden;clip:rect(0 0 0 0);"
    "white-space:nowrap}\r\n"
    "p.data{color:#444;margin:.2rem 0 1rem}\r\n"

    "@media print{\r\n"
    "@page{size:A4;margin:12mm}\r\n"
    "body{font:9pt/1.25 sans-serif;color:#000;background:#fff;padding:0;max-width:none}\r\n"
    "nav,.schermo{display:none}\r\n"

    "a{color:#000;text-decoration:none}\r\n"
    "h1{font-size:14pt;margin:0 0 2mm}\r\n"
    ".nota{color:#000}\r\n"
    "}\r\n";

// A day, a month, an hour or a minute as its two digits, written at `at`.
void put_two_digits(char* at, int n) {
  // 7 gives "07"; from 100 up only the last two digits are kept, and n must not be negative.
  at[0] = static_cast<char>('0' + n / 10 % 10);
  at[1] = static_cast<char>('0' + n % 10);
}

std::string day_month(Date d) {
  char text[5];
  put_two_digits(text, d.day);
  text[2] = '/';
  put_two_digits(text + 3, d.month);
  // The length is passed because the five bytes have no terminator.
  return {text, sizeof text};
}

}  // namespace

// Outside the unnamed namespace because other files use it; the header's extern declaration is
// what gives this const external linkage. The 1% width with nowrap shrinks columns to their
// content, leaving the rest to the match and the ground.
const std::string_view kTableStyles =
    "table{border-collapse:collapse;width:100%}\r\n"
    "caption{text-align:left;font-weight:bold;padding:.3rem 0}\r\n"
    "th,td{border:1px solid #999;padding:.25rem .5rem;text-align:left;vertical-align:top}\r\n"
    "th{background:#e8e8e8}\r\n"
    "tbody tr:nth-child(even){background:#f4f4f4}\r\n"
    "td{width:1%;white-space:nowrap}\r\n"
    "td.partita,td.campo{width:auto}\r\n"
    "td.partita,td.campo,td.giorni{white-space:normal}\r\n"
    "tr.giocata td{color:#555}\r\n"
    "tbody tr.prossima{background:#fff3c4;font-weight:bold}\r\n"
    "@media screen and (max-width:40rem){\r\n"
    "table,tbody,tr,td,caption{display:block}\r\n"
    "thead{position:absolute;width:1px;height:1px;overflow:hidden;clip:rect(0 0 0 0)}\r\n"
    "tr{border-top:1px solid #999;padding:.4rem 0}\r\n"
    "td{display:inline;border:0;padding:0 .6rem 0 0;white-space:normal}\r\n"
    "td:empty{display:none}\r\n"
    "td.partita{display:block;padding:.1rem 0}\r\n"
    "}\r\n"
    "@media print{th,td{padding:.4mm 1.5mm}tbody tr:nth-child(even){background:#fff}}\r\n";

namespace {

// Which bytes of a name are copied as they are: printable ASCII but what markup reads.
constexpr std::array<bool, 256> kPlain = [] {
  // Control characters, 0x7F and all bytes from 0x80 up stay false, so they reach append_special.
  std::array<bool, 256> plain{};
  for (size_t c = 0x20; c < 0x7F; ++c) plain[c] = true;
  plain['&'] = plain['<'] = plain['>'] = plain['"'] = plain['\''] = false;
  return plain;
}();

void append_special(std::string& out, char c) {
  switch (c) {
    case '&':
      out += "&amp;";
      return;
    case '<':
      out += "&lt;";
      return;
    case '>':
      out += "&gt;";
      return;
    case '"':
      out += "&quot;";
      return;
    case '\'':
      out += "&#39;";
      return;
    default:
      break;
  }
  // Control characters and 0x7F match neither branch below and vanish without a space: a tab
  // between "a" and "b" leaves "ab".
  const auto b = static_cast<unsigned char>(c);
  // The five bytes Windows-1252 leaves undefined would be C1 controls, which a page may not hold.
  if (from_cp1252(b) >= 0x80 && from_cp1252(b) < 0xA0) {
    out += '?';
  } else if (b >= 0x80) {
    // Three bytes are enough for any Windows-1252 character: 0x80, the euro sign, becomes E2 82
    // AC, and 0xE9 becomes C3 A9.
    char utf8[3];
    out.append(utf8, static_cast<size_t>(utf8_of_cp1252(b, utf8)));
  }
}

}  // namespace

// Runs of plain bytes in one append: most names are plain ASCII.
void append_escaped(std::string& out, std::string_view text) {
  // start marks the first byte not yet copied. For "A & B" the loop appends "A " and the
  // reference, then the append after it adds " B"; a text with nothing special is copied whole
  // there.
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (kPlain[static_cast<unsigned char>(text[i])]) continue;
    out.append(text.data() + start, i - start);
    append_special(out, text[i]);
    start = i + 1;
  }
  out.append(text.data() + start, text.size() - start);
}

void put_day(char* at, Date d) {
  const std::string_view name = kWeekdays[weekday(d)];
  std::copy(name.begin(), name.end(), at);
  at[3] = ' ';
  put_two_digits(at + 4, d.day);
  at[6] = '/';
  put_two_digits(at + 7, d.month);
  at[9] = '/';
  // The year is filled from its last digit back: 2026 puts 6 at place 13, then 2, 0 and 2 down to
  // place 10. It has exactly four digits, so a year below 1000 gets leading zeros.
  for (int i = 13, y = d.year; i >= 10; --i, y /= 10) at[i] = static_cast<char>('0' + y % 10);
}

void append_day(std::string& out, Date d) {
  char text[kDayBytes];
  put_day(text, d);
  out.append(text, sizeof text);
}

void put_time(char* at, int hour, int minute) {
  put_two_digits(at, hour);
  at[2] = ':';
  put_two_digits(at + 3, minute);
}

void append_time(std::string& out, int hour, int minute) {
  char text[5];
  put_time(text, hour, minute);
  out.append(text, sizeof text);
}

void append_pieces(std::string& out, std::initializer_list<std::string_view> pieces) {
  // Put together on the stack, then appended whole; a longer run piece by piece.
  char row[512];
  size_t bytes = 0;
  for (std::string_view piece : pieces) {
    // With 500 bytes waiting, a piece of 20 does not fit: the 500 are appended first, then the
    // piece directly, which keeps the order. A piece longer than the buffer takes the same way.
    if (bytes + piece.size() > sizeof row) {
      out.append(row, bytes);
      out.append(piece);
      bytes = 0;
      continue;
    }
    // An empty view may hold a null pointer, which memcpy must not be given even for zero bytes.
    if (!piece.empty()) std::memcpy(row + bytes, piece.data(), piece.size());
    bytes += piece.size();
  }
  out.append(row, bytes);
}

std::string day_text(Date d) {
  std::string text;
  append_day(text, d);
  return text;
}

// The first day gets its year only when the years differ, as in "gio 31/12/2026–ven 01/01/2027".
// The days are not put in order here, so first must not be later than last.
std::string days_text(Date first, Date last) {
  if (first == last) return day_text(first);
  std::string text(kWeekdays[weekday(first)]);
  text += ' ' + day_month(first);
  if (first.year != last.year) text += '/' + std::to_string(first.year);
  return text + "\xE2\x80\x93" + day_text(last);  // an en dash
}

std::string time_text(int hour, int minute) {
  std::string text;
  append_time(text, hour, minute);
  return text;
}

// The page's own styles follow the shared ones so that they win where both set the same thing with
// equal weight. They are written unescaped, and the body is left open for close_page.
void open_page(std::string& out, const PageHead& head) {
  out +=
      "<!DOCTYPE html>\r\n<html lang=\"it\">\r\n<head>\r\n<meta charset=\"utf-8\">\r\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\r\n"
      "<meta name=\"generator\" content=\"calendario ";
  out += program_version();
  out += "\">\r\n<title>";
  append_escaped(out, head.title);
  out += "</title>\r\n<style>\r\n";
  out += kSharedStyles;
  out += head.styles;
  out += "</style>\r\n</head>\r\n<body>\r\n";
}

void close_page(std::string& out) {
  out += "</body>\r\n</html>\r\n";
}

void append_site_nav(std::string& out, const SiteLinks& links, std::string_view self) {
  out += "<nav aria-label=\"Il campionato\">\r\n<ul>\r\n";
  const auto item = [&out, self](std::string_view file, std::string_view text) {
    // The page does not link to itself; a self that matches none of these names leaves every link
    // in.
    if (file != self) append_link_item(out, file, text);
  };
  item("index.html", "Tutte le squadre");
  item("giornate.html", "Tutte le giornate");
  if (links.standings) item("classifica.html", "La classifica");
  if (links.changes) item("variazioni.html", "Le variazioni");
  item("campionato.ics", "Il calendario del campionato (.ics)");
  out += "</ul>\r\n</nav>\r\n";
}

void append_css_text(std::string& out, std::string_view text) {
  for (char c : text) {
    const auto b = static_cast<unsigned char>(c);
    // A bare < could begin the tag that closes the style element, so it is written as an escape
    // too, not only the quote and the backslash.
    if (b >= 0x20 && b < 0x7F && c != '"' && c != '\\' && c != '<' && c != '>' && c != '&') {
      out += c;
    } else if (from_cp1252(b) >= 0x20) {
      char hex[12];
      // The space ends the escape, so that a hex digit after it is not taken in: 0xE9 followed by
      // "a" becomes "\E9 a".
      const int n = std::snprintf(hex, sizeof hex, "\\%X ", static_cast<unsigned>(from_cp1252(b)));
      out.append(hex, static_cast<size_t>(n));
    }
  }
}

std::string sheet_styles(Date published, std::string_view address) {
  // Leaves a string and three braces open, for @media, @page and @bottom-left; kSheetStylesEnd
  // closes them all, so nothing may return before it is added.
  std::string out = "@media print{@page{@bottom-left{font:8pt sans-serif;content:\"Pubblicato il ";
  append_day(out, published);
  if (!address.empty()) {
    // The first space ends the escape and only the second is printed.
    out += " \\B7  ";  // a middle dot
    append_css_text(out, address);
  }
  out += kSheetStylesEnd;
  return out;
}

void append_link_item(std::string& out, std::string_view href, std::string_view text) {
  out += "<li><a href=\"";
  // Escaping reads href as Windows-1252, so a name already in UTF-8 would come out garbled beyond
  // ASCII.
  append_escaped(out, href);
  out += "\">";
  out += text;
  out += "</a></li>\r\n";
}
