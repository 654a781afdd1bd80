#include "calendar.hpp"

#include "encoding.hpp"
#include "export.hpp"
#include "filter.hpp"
#include "text.hpp"

namespace {

// Selects from the list into stage, the format's first file, still open under its temporary
// name.
Fault select_stage(const Pass& pass, Replacement& stage, PassResult& result) {
  InputFile list;
  if (Fault f = list.open(pass.list)) return f;
  DecodingSource decoded(list.source(), kDetectWindow);
  TextReader in(decoded);
  if (Fault f = stage.open(pass.folder, pass.format.stage)) return f;
  Selection s = select_lines(in, pass.nome, pass.format.empty_line, NUM, stage.out());
  result.righe = s.righe;
  result.more = s.more;
  return list.close(in);
}

// Read under its temporary name: another run in the folder may have replaced temp.txt by now.
Fault make_table(const Pass& pass, const Replacement& stage, int righe, Replacement& calendar) {
  InputFile selected;
  if (Fault f = selected.open(stage.temporary(), stage.name())) return f;
  TextReader in(selected.source());
  if (Fault f = calendar.open(pass.folder, pass.format.calendar)) return f;
  write_table(pass.format.table, in, righe, calendar.out());
  if (Fault f = selected.close(in)) return f;
  return calendar.finish();
}

}  // namespace

PassResult make_calendar(const Pass& pass) {
  PassResult result;
  Replacement stage;
  Replacement calendar;
  if ((result.fault = select_stage(pass, stage, result))) return result;
  if (result.righe == 0) return result;  // the stage's temporary goes with it
  if ((result.fault = stage.finish())) return result;
  if (pass.format.table == Table::none) {
    result.fault = put_in_place(pass.folder, {&stage});
    return result;
  }
  if ((result.fault = make_table(pass, stage, result.righe, calendar))) return result;
  result.fault = put_in_place(pass.folder, {&stage, &calendar});
  return result;
}
