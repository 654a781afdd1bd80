#include "dialogue/dialogue.hpp"

#include <string_view>

#include "league/limits.hpp"
#include "league/select.hpp"
#include "run/calendar.hpp"
#include "run/messages.hpp"

namespace {

enum class NameRead { ok, ended, too_long };

// The name as typed, with the line end that ended it; view() leaves the line end out.
struct Name {
  char nome[kNameBuffer];
  int cont = 0;
  std::string_view view() const { return {nome, static_cast<size_t>(cont)}; }
};

// Drops the rest of the line through its line end; the end of the input ends it too.
void drop_line(TextReader& in) {
  for (int c = 0; c != '\n' && c != EOF;) c = in.get();
}

// A one-letter answer: the first byte of its line, the rest of the line dropped, so that a
// stray key never throws the next question out of step. EOF once the input ended.
int read_answer(TextReader& in) {
  int answer = in.get();
  if (answer != '\n' && answer != EOF) drop_line(in);
  return answer;
}

// Asks until a valid letter comes; nullptr when the input ends or the console fails.
const FileFormat* ask_format(ConsoleText& con) {
  for (;;) {
    con.out.write(kFormatQuestion);
    if (!con.out.flush()) return nullptr;
    int formato = read_answer(con.in);
    if (formato == EOF) return nullptr;
    if (const FileFormat* format = dialogue_format(formato)) return format;
    con.out.write(kBadFormat);
  }
}

// The end of the input ends a name begun like a line end; before any byte there is no name.
NameRead read_name(TextReader& in, Name& name) {
  for (int i = 0; i < kNameBuffer; ++i) {
    int c = in.get();
    if (c == EOF && i == 0) return NameRead::ended;
    if (c == EOF || c == '\n') {
      name.nome[i] = '\n';
      name.cont = i;
      return NameRead::ok;
    }
    name.nome[i] = static_cast<char>(c);
  }
  return NameRead::too_long;
}

// Asks until a line of at most kNameBuffer - 1 bytes holds a name once the spaces and tabs at
// either end are dropped; the name, in name's bytes, or nothing when there is none to be had. Enter
// alone, or blanks alone, asks again: an empty name would select nothing.
std::string_view ask_name(ConsoleText& con, Name& name) {
  for (;;) {
    con.out.write(kNameQuestion);
    if (!con.out.flush()) return {};
    NameRead got = read_name(con.in, name);
    if (got == NameRead::ended) return {};
    std::string_view nome = got == NameRead::ok ? trim_name(name.view()) : std::string_view{};
    if (!nome.empty()) return nome;
    if (got == NameRead::too_long) {
      drop_line(con.in);
      con.out.write(kNameTooLongHead);
      con.out.number(kNameBuffer - 1);  // the line end takes the last byte
      con.out.write(kNameTooLongTail);
    }
  }
}

// One pass from the selection to the last word before the offer; false when a file step failed
// or nothing was selected, so nothing was written.
bool run_pass(ConsoleText& con, const DialogueFiles& files, const FileFormat& format,
              std::string_view nome) {
  PassResult result = make_calendar({nome, format, files.list, files.folder});
  if (result.fault) {
    report(con.err, Voice::dialogue, result.fault);
    return false;
  }
  con.out.write(kSummaryHead);
  con.out.number(result.righe);
  con.out.write(kSummaryTail);
  if (result.righe == 0) {
    con.out.write(kNothingFound);
  } else {
    con.out.write(kSignature);
    con.out.write(kSuccess);
    con.out.write(format.dialogue_file);
    con.out.put('\n');
  }
  return result.righe > 0;
}

}  // namespace

int run_dialogue(ConsoleText& con, const DialogueFiles& files) {
  bool ok = true;
  for (int ciclo = 'y'; ciclo == 'y' || ciclo == 'Y';) {
    const FileFormat* format = ask_format(con);
    if (format == nullptr) break;
    Name name;
    std::string_view nome = ask_name(con, name);
    if (nome.empty()) {
      ok = false;
      break;
    }
    ok = run_pass(con, files, *format, nome) && ok;
    con.out.write(kAgain);
    if (!con.out.flush()) break;
    ciclo = read_answer(con.in);
  }
  if (!con.out.flush()) {
    report_console(con.err, Voice::dialogue, ConsoleStep::write, con.out.error());
    return 1;
  }
  // A read that failed ended the dialogue as the end of the input would: it is no answer.
  if (con.in.failed()) {
    report_console(con.err, Voice::dialogue, ConsoleStep::read, con.in.error());
    return 1;
  }
  return ok ? 0 : 1;
}
