#include "console/locale.hpp"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "io/ascii.hpp"

namespace {

const char* ctype_setting() {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return value;
  }
  return nullptr;
}

bool same_letters(const char* a, const char* b, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    if (ascii_lower(a[i]) != b[i]) return false;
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

bool locale_is_utf8() {
  const char* setting = ctype_setting();
  return setting != nullptr && names_utf8(setting);
}
