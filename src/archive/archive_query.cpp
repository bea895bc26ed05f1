/*
 * Turns a typed search line into a full-text expression and a set of filters, runs them over the
 * archive, and loads a single message by its id. ParseArchiveQuery walks the line once from left
 * to right; its helpers move a shared position past what they read. SearchArchive then builds the
 * SQL, keeping placeholders and their values in step, and copies the rows into hits.
 * ReadArchiveEntry takes the id such a hit carries. Nothing is kept between calls, and SQLite's
 * failures come back as a DbStatus.
 */
#include "archive/archive_query.h"

#include <sqlite3.h>

#include <cctype>

#include "archive/archive_text.h"
#include "platform/text.h"

namespace {

// Control characters (a NUL among them, which would end the full-text
// expression early) separate words as blanks do.
bool IsBlank(char c) {
  // The cast matters for UTF-8: where char is signed, bytes from 0x80 up would be negative and
  // count as blanks.
  return static_cast<unsigned char>(c) <= ' ';
}

// A word the full-text index can find holds a letter or a digit; bytes of
// UTF-8 sequences count as letters.
bool HasTokenCharacter(const std::string& text) {
  for (unsigned char c : text) {
    if (std::isalnum(c) || c >= 0x80) return true;
  }
  return false;
}

// The text as one string of the full-text syntax: in double quotes, with no
// quote inside (the tokenizer splits words at a quote anyway).
std::string QuotedTerm(std::string text, bool prefix) {
  for (char& c : text) {
    // An unquoted word can still hold a quote: sun"day becomes "sun day", two words in a row,
    // instead of ending the string early.
    if (c == '"' || IsBlank(c)) c = ' ';
  }
  return "\"" + text + "\"" + (prefix ? "*" : "");
}

// A quoted value from `pos` (at the quote): up to the next quote or the end.
std::string ReadPhrase(const std::string& text, size_t* pos) {
  size_t start = *pos + 1;
  size_t end = text.find('"', start);
  if (end == std::string::npos) {
    *pos = text.size();
    return text.substr(start);
  }
  *pos = end + 1;
  return text.substr(start, end - start);
}

// Empty when a blank follows the field's colon: "from: sam" gives an empty sender value, which
// addTerm drops, and then the plain word sam.
std::string ReadWord(const std::string& text, size_t* pos) {
  size_t start = *pos;
  while (*pos < text.size() && !IsBlank(text[*pos])) ++*pos;
  return text.substr(start, *pos - start);
}

// True for "YYYY-MM-DD" of a day that can be.
bool IsDay(const std::string& text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  // Checked before std::stoi, which throws on text that does not begin with a number.
  for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
  }
  int month = std::stoi(text.substr(5, 2)), day = std::stoi(text.substr(8, 2));
  return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

enum class Field { kNone, kFrom, kTo, kSubject, kBoard, kArea, kAfter, kBefore };

struct FieldName {
  const char* name;
  Field field;
};
constexpr FieldName kFields[] = {
    {"from", Field::kFrom},       {"to", Field::kTo},         {"subj", Field::kSubject},
    {"subject", Field::kSubject}, {"board", Field::kBoard},   {"area", Field::kArea},
    {"after", Field::kAfter},     {"before", Field::kBefore},
};

// The field a word begins with ("from:"), and where its value begins.
Field FieldAt(const std::string& text, size_t pos, size_t* valueAt) {
  // The size test keeps the colon's index inside the text. "subject:x" fails on "subj", because an
  // e follows instead of a colon, and goes on to "subject". An unknown name, as in "http:", stays
  // part of an ordinary word.
  for (const FieldName& f : kFields) {
    std::string name = f.name;
    if (text.size() - pos > name.size() && EqualsNoCase(text.substr(pos, name.size()), name) &&
        text[pos + name.size()] == ':') {
      *valueAt = pos + name.size() + 1;
      return f.field;
    }
  }
  return Field::kNone;
}

// nullptr means no column filter, so the term may be found in any indexed column.
const char* ColumnOf(Field f) {
  switch (f) {
    case Field::kFrom:
      return "sender";
    case Field::kTo:
      return "recipient";
    case Field::kSubject:
      return "subject";
    default:
      return nullptr;
  }
}

}  // namespace

ArchiveQuery ParseArchiveQuery(const std::string& text) {
  ArchiveQuery q;
  size_t pos = 0;
  // Appends one term to q.match: lun* gives "lun"*, and from:sam after it makes that "lun"* AND
  // sender : "sam". The star of a quoted value stands behind the closing quote, so it is taken
  // from the line itself and pos moves past it.
  auto addTerm = [&](const char* column, std::string value, bool quoted) {
    bool prefix = false;
    if (!quoted) {
      while (!value.empty() && value.back() == '*') {
        value.pop_back();
        prefix = true;
      }
    } else if (pos < text.size() && text[pos] == '*') {
      prefix = true;
      ++pos;
    }
    // Tested after the star is consumed, so it is not read again as a word, and before " AND " is
    // added, so a dropped term leaves no operator without a right side.
    if (!HasTokenCharacter(value)) return;
    if (!q.match.empty()) q.match += " AND ";
    if (column) {
      q.match += column;
      q.match += " : ";
    }
    q.match += QuotedTerm(value, prefix);
  };
  while (pos < text.size()) {
    if (IsBlank(text[pos])) {
      ++pos;
      continue;
    }
    size_t valueAt = 0;
    Field field = FieldAt(text, pos, &valueAt);
    bool quoted = false;
    std::string value;
    if (field != Field::kNone) pos = valueAt;
    // A field name at the very end of the line, such as "from:", leaves pos at text.size().
    if (pos < text.size() && text[pos] == '"') {
      quoted = true;
      value = ReadPhrase(text, &pos);
    } else {
      value = ReadWord(text, &pos);
    }
    switch (field) {
      case Field::kNone:
      case Field::kFrom:
      case Field::kTo:
      case Field::kSubject:
        addTerm(ColumnOf(field), value, quoted);
        break;
      // A second board:, area: or valid day replaces the first, while words add up.
      case Field::kBoard:
        q.board = value;
        break;
      case Field::kArea:
        q.area = value;
        break;
      case Field::kAfter:
      case Field::kBefore:
        // A bad day leaves its bound unset and the first such error is kept. SearchArchive does
        // not look at error, so the caller has to before searching.
        if (!IsDay(value)) {
          if (q.error.empty()) {
            q.error = std::string(field == Field::kAfter ? "after:" : "before:") +
                      " takes a day as YYYY-MM-DD.";
          }
        } else {
          (field == Field::kAfter ? q.after : q.before) = value;
        }
        break;
    }
  }
  return q;
}

DbStatus SearchArchive(const ArchiveDb& db, const ArchiveQuery& query, int64_t offset,
                       int64_t limit, std::vector<ArchiveHit>* hits) {
  hits->clear();
  // The SQL is made of these fixed pieces and parameter numbers only; every
  // value the user typed is bound.
  std::vector<std::string> values;
  // The number in the placeholder is the value's place in the list, counted from 1; the binding
  // loop below relies on it.
  auto param = [&](const std::string& value) {
    values.push_back(value);
    std::string placeholder(1, '?');
    placeholder += std::to_string(values.size());
    return placeholder;
  };
  std::string sql =
      "SELECT m.id, m.kind, m.sortdate, m.board, m.area, m.tag, m.number, m.sender, m.subject, ";
  if (!query.match.empty()) {
    sql +=
        "snippet(message_text, 3, char(2), char(3), '...', 12)"
        " FROM message_text JOIN messages m ON m.id = message_text.rowid"
        " WHERE message_text MATCH " +
        param(query.match);
  } else {
    // unpacked_text is not built into SQLite, so the connection needs it registered before this
    // can be prepared. The "WHERE 1" lets each filter below begin with " AND ".
    sql += "substr(unpacked_text(m.body), 1, 200) FROM messages m WHERE 1";
  }
  if (!query.board.empty()) sql += " AND m.board = " + param(query.board) + " COLLATE NOCASE";
  if (!query.area.empty()) {
    // One value under one number, used twice: 12 is compared with both the area and the tag.
    std::string p = param(query.area);
    sql += " AND (m.area = " + p + " COLLATE NOCASE OR m.tag = " + p + " COLLATE NOCASE)";
  }
  // Ids follow the dates (ArchiveKeyOf): a range of days is a range of
  // ids, and the index hands its hits over newest first.
  std::string id = query.match.empty() ? "m.id" : "message_text.rowid";
  // The first day is included and the last is not: after 2026-03-01 and before 2026-04-01 is the
  // whole of March. The keys are computed integers, so they go into the SQL directly.
  if (!query.after.empty()) {
    sql += " AND " + id + " >= " + std::to_string(ArchiveKeyOf(query.after + " 00:00:00"));
  }
  if (!query.before.empty()) {
    sql += " AND " + id + " < " + std::to_string(ArchiveKeyOf(query.before + " 00:00:00"));
  }
  sql += " ORDER BY " + id + " DESC LIMIT ";
  sql += std::to_string(limit) + " OFFSET " + std::to_string(offset);

  DbStatement s(db, sql.c_str());
  if (!s.ok()) return StatusOfCode(s.prepareCode());
  for (size_t i = 0; i < values.size(); ++i) s.Bind(static_cast<int>(i + 1), values[i]);
  int rc;
  while ((rc = s.Step()) == SQLITE_ROW) {
    ArchiveHit h;
    // Columns count from 0 in the order of the SELECT above, so both must change together.
    h.id = s.Int(0);
    h.kind = static_cast<ArchivedKind>(s.Int(1));
    h.sortDate = s.Text(2);
    h.board = s.Text(3);
    h.area = s.Text(4);
    h.tag = s.Text(5);
    h.number = s.Int(6);
    h.from = s.Text(7);
    h.subject = s.Text(8);
    h.snippet = s.Text(9);
    // Keeps the snippet on one line; the marks around the found words are left in place.
    for (char& c : h.snippet) {
      if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    }
    hits->push_back(std::move(h));
  }
  // After an error, the hits read so far stay in the list.
  return rc == SQLITE_DONE ? DbStatus::kOk : StatusOfCode(rc);
}

DbStatus ReadArchiveEntry(const ArchiveDb& db, int64_t id, ArchiveEntry* out) {
  // The LEFT JOIN keeps a message that has no packet row; its packet name is then "".
  DbStatement s(db,
                "SELECT m.kind, m.board, m.area, m.tag, m.title, m.number, m.sender, m.recipient,"
                " m.subject, m.date, m.sortdate, m.attributes, unpacked_text(m.body), m.kludges,"
                " coalesce(p.name, '') FROM messages m LEFT JOIN packets p ON p.id = m.packet"
                " WHERE m.id = ?1");
  if (!s.ok()) return StatusOfCode(s.prepareCode());
  s.Bind(1, id);
  int rc = s.Step();
  // SQLITE_DONE here means no message has this id, which counts as a failure. *out is untouched up
  // to this point.
  if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? DbStatus::kFailed : StatusOfCode(rc);
  ArchivedMessage& m = out->message;
  out->id = id;
  m.kind = static_cast<ArchivedKind>(s.Int(0));
  m.board = s.Text(1);
  m.area = s.Text(2);
  m.tag = s.Text(3);
  m.title = s.Text(4);
  m.number = s.Int(5);
  m.from = s.Text(6);
  m.to = s.Text(7);
  m.subject = s.Text(8);
  m.date = s.Text(9);
  m.sortDate = s.Text(10);
  m.attributes = static_cast<uint16_t>(s.Int(11));
  m.body = s.Text(12);
  m.kludges = s.Text(13);
  out->packet = s.Text(14);
  return DbStatus::kOk;
}
