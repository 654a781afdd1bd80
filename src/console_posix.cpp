#include "console_posix.hpp"

#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace {

// The setting that decides the character set, as the C library takes it: the first one set.
const char* ctype_setting() {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return value;
  }
  return nullptr;
}

bool same_letters(const char* a, const char* b, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
    if (x != b[i]) return false;
  }
  return true;
}

}  // namespace

// The codeset follows the dot, up to an "@" modifier; a setting without a dot is all codeset,
// as macOS has "UTF-8" alone.
bool names_utf8(const char* locale) {
  const char* dot = std::strchr(locale, '.');
  const char* codeset = dot != nullptr ? dot + 1 : locale;
  size_t len = std::strcspn(codeset, "@");
  return (len == 5 && same_letters(codeset, "utf-8", 5)) ||
         (len == 4 && same_letters(codeset, "utf8", 4));
}

// The locale is looked at only when some stream is a terminal.
PosixConsole::PosixConsole() {
  bool tty_in = isatty(0) != 0;
  bool tty_out = isatty(1) != 0;
  bool tty_err = isatty(2) != 0;
  if (!tty_in && !tty_out && !tty_err) return;
  const char* setting = ctype_setting();
  if (setting == nullptr || !names_utf8(setting)) return;
  if (tty_in) in_ = &in_utf8_;
  if (tty_out) out_ = &out_utf8_;
  if (tty_err) err_ = &err_utf8_;
}
