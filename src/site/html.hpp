// What every page of the site shares: text escaped for HTML, dates as a reader writes them, and
// the page's head with its styles for the screen, the phone and the printer. Pages are made as the
// bytes of their files, UTF-8 with CR LF: the list's Windows-1252 names are turned into UTF-8 as
// they are escaped, the one place where text of the list enters a page.
#pragma once

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>

#include "io/pen.hpp"
#include "league/dates.hpp"

/// Appends Windows-1252 text as UTF-8 HTML text or attribute value: & < > " ' as references,
/// control characters left out.
void append_escaped(std::string& out, std::string_view text);

/// A day with its weekday and year: "sab 03/10/2026".
std::string day_text(Date d);

/// The bytes of day_text.
constexpr size_t kDayBytes = 14;

/// Appends day_text(d).
void append_day(std::string& out, Date d);

/// Writes day_text(d) in the kDayBytes bytes at `at`.
void put_day(char* at, Date d);

/// Appends time_text(hour, minute).
void append_time(std::string& out, int hour, int minute);

/// Writes time_text(hour, minute) in the five bytes at `at`.
void put_time(char* at, int hour, int minute);

/// A list item holding a link to href (escaped) with text, already HTML.
void append_link_item(std::string& out, std::string_view href, std::string_view text);

/// Appends the pieces one after another, with room made for them once: a row's many short
/// pieces cost one growth of out, not one each.
void append_pieces(std::string& out, std::initializer_list<std::string_view> pieces);

/// The end of a string written through a pointer: room made ahead a kilobyte at a time (the C
/// library clears that much with a few wide stores; a bigger block would be a byte at a time), and
/// the string cut to what was written when done; the string is not used otherwise meanwhile. Its
/// capacity is best reserved first: growing copies what it holds.
class StringRoom {
 public:
  explicit StringRoom(std::string& out) : out_(out), used_(out.size()) {}
  StringRoom(const StringRoom&) = delete;
  StringRoom& operator=(const StringRoom&) = delete;
  ~StringRoom() { out_.resize(used_); }
  /// Where to write at most `bytes` more.
  Pen room(size_t bytes) {
    if (out_.size() - used_ < bytes) out_.resize(used_ + std::max(bytes, kStep));
    return {&out_[used_]};
  }
  /// What was written in the room, up to the pen.
  void wrote(const Pen& pen) { used_ = static_cast<size_t>(pen.at - out_.data()); }

 private:
  static constexpr size_t kStep = 1024;
  std::string& out_;
  size_t used_;
};

/// A span of days, UTF-8: "sab 24/10\xE2\x80\x93dom 25/10/2026", the year once when both have
/// it; one day alone as day_text.
std::string days_text(Date first, Date last);

/// A time of day: "15:00".
std::string time_text(int hour, int minute);

/// What a page's head needs: its title (Windows-1252, escaped here) and the styles of its kind.
struct PageHead {
  std::string_view title;
  std::string_view styles;  ///< CSS of the page's own, after the shared styles
};

/// Appends everything of a page up to and including <body>.
void open_page(std::string& out, const PageHead& head);

/// Appends the page's end.
void close_page(std::string& out);

/// The styles of the pages whose tables become blocks of lines on a phone.
extern const std::string_view kTableStyles;

/// Which of the league's pages a site has besides its index and rounds, for the links every
/// page carries.
struct SiteLinks {
  bool changes = false;    ///< variazioni.html
  bool standings = false;  ///< classifica.html
};

/// The page's links to the league's pages (but `self`, a file name) and the league's calendar,
/// as its navigation: the one place they are made, so that every page links the same ones.
void append_site_nav(std::string& out, const SiteLinks& links, std::string_view self);

/// The styles that print at the foot of every sheet of a page the day it was published and, when
/// the site's address is known, the page's own (`address` its whole URL, Windows-1252, or empty):
/// a sheet pinned on a noticeboard leads back to the page kept up to date.
std::string sheet_styles(Date published, std::string_view address);

/// How sheet_styles ends, after the address.
constexpr std::string_view kSheetStylesEnd = "\"}}}\r\n";

/// Appends Windows-1252 text as a CSS string in a page's <style> holds it: what could end the
/// string or the element, and every byte beyond ASCII, as its character's escape.
void append_css_text(std::string& out, std::string_view text);
