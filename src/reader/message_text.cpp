#include "reader/message_text.h"

#include <algorithm>
#include <bit>
#include <new>
#include <vector>

#include "config/reader_config.h"
#include "packet/message_body.h"
#include "packet/packet_state.h"
#include "platform/files.h"
#include "platform/text.h"
#include "reader/reader_state.h"

namespace {

bool Changed(const MessageNode& node) {
  return node.attributes != node.fileAttributes;
}

// Writes the attribute words that differ from the file's, in file order,
// and says whether it wrote any: an area left as it was read costs no
// write. In another reading order each changed node is put at its header's
// place in the area, known from its offset, in one pass over the nodes.
bool StoreChangedWords(AreaSession& session, std::FILE* fti) {
  std::vector<MessageNode>& nodes = session.messages;
  const auto changedCount = static_cast<size_t>(std::count_if(nodes.begin(), nodes.end(), Changed));
  if (changedCount == 0) return false;
  platform::WordPatcher patcher(fti, changedCount);
  auto store = [&patcher](const MessageNode& node) {
    patcher.Store(node.headerOffset + static_cast<int64_t>(kFtiAttributesOffset), node.attributes);
  };
  auto inFileOrder = [](const MessageNode& a, const MessageNode& b) {
    return a.headerOffset < b.headerOffset;
  };
  if (std::is_sorted(nodes.begin(), nodes.end(), inFileOrder)) {
    for (const MessageNode& node : nodes)
      if (Changed(node)) store(node);
  } else {
    const int64_t first = std::min_element(nodes.begin(), nodes.end(), inFileOrder)->headerOffset;
    // The changed word of each place, with a bit for each place that has
    // one. A node off the places (no gathering makes one) is stored after
    // them.
    std::vector<uint16_t> words(nodes.size());
    std::vector<uint64_t> changed((nodes.size() + 63) / 64);
    std::vector<uint32_t> offPlace;
    for (size_t i = 0; i < nodes.size(); ++i) {
      if (!Changed(nodes[i])) continue;
      const auto distance = static_cast<uint64_t>(nodes[i].headerOffset - first);
      const uint64_t place = distance / kFtiRecordSize;
      if (place < words.size() && place * kFtiRecordSize == distance) {
        words[place] = nodes[i].attributes;
        changed[place / 64] |= uint64_t{1} << (place % 64);
      } else {
        offPlace.push_back(static_cast<uint32_t>(i));
      }
    }
    for (size_t w = 0; w < changed.size(); ++w) {
      for (uint64_t bits = changed[w]; bits; bits &= bits - 1) {
        const size_t place = w * 64 + static_cast<size_t>(std::countr_zero(bits));
        patcher.Store(first + static_cast<int64_t>(place * kFtiRecordSize + kFtiAttributesOffset),
                      words[place]);
      }
    }
    for (uint32_t i : offPlace) store(nodes[i]);
  }
  if (patcher.Finish())
    for (MessageNode& node : nodes) node.fileAttributes = node.attributes;
  return true;
}

void ApplyBody(MessageText& m, const MessageBody& body) {
  m.charset = body.charset;
  m.charsetByKludge = body.charsetByKludge;
  m.lineTable.clear();
  // Room for all of it at once, so that no second copy is made growing it;
  // the line rules may look at the byte after the text.
  const size_t size = std::max<size_t>(body.text.size() + 1, 4);
  std::vector<uint8_t>().swap(m.text);
  m.text.reserve(size);
  m.text.assign(body.text.begin(), body.text.end());
  m.text.resize(size, 0);
  m.textLength = static_cast<int32_t>(body.text.size());
  m.header.textLength = m.textLength;
}

}  // namespace

bool ReadHeader(std::FILE* fti, const MessageNode& node, FtiRecord* out) {
  uint8_t bytes[kFtiRecordSize];
  if (std::fseek(fti, node.headerOffset, SEEK_SET) != 0) return false;
  // A short record counts as a failure and leaves out untouched.
  if (std::fread(bytes, 1, kFtiRecordSize, fti) != kFtiRecordSize) return false;
  DecodeFtiRecord(bytes, out);
  return true;
}

int64_t LoadedTextLength(int64_t offset, int64_t length, int64_t fileSize) {
  if (offset < 0 || length <= 0 || offset >= fileSize) return 0;
  return std::min({length, fileSize - offset, kMaxTextLength});
}

bool LoadMessageText(std::FILE* dat, MessageText& m) {
  FtiRecord& header = m.header;
  // A header pointing outside the file shows the part that exists.
  int64_t fileSize = std::max<int64_t>(platform::FileSizeOf(dat), 0);
  const int64_t length = LoadedTextLength(header.textOffset, header.textLength, fileSize);
  header.textLength = static_cast<int32_t>(length);
  m.textLength = header.textLength;
  m.lineTable.clear();
  try {
    m.text.assign(static_cast<size_t>(std::max<int64_t>(length + 1, 4)), 0);
  } catch (const std::bad_alloc&) {
    m.text.clear();
    return false;
  }
  if (length > 0 && std::fseek(dat, header.textOffset, SEEK_SET) == 0) {
    // The byte after the text comes along when there is one.
    size_t want = static_cast<size_t>(std::min<int64_t>(length + 1, fileSize - header.textOffset));
    size_t got = std::fread(m.text.data(), 1, want, dat);
    (void)got;
  }
  return true;
}

bool DecodeMessageText(MessageText& m, bool withControlLines) {
  int32_t length = std::clamp<int32_t>(m.textLength, 0, static_cast<int32_t>(m.text.size()));
  return DecodeMessageBytes(
      m,
      std::string_view(reinterpret_cast<const char*>(m.text.data()), static_cast<size_t>(length)),
      withControlLines);
}

bool DecodeMessageBytes(MessageText& m, std::string_view raw, bool withControlLines) {
  try {
    m.rawText.assign(raw);
  } catch (const std::bad_alloc&) {
    return false;
  }
  // The text as read is rawText now: it goes before the decoded one is made.
  std::vector<uint8_t>().swap(m.text);
  return RedecodeMessageText(m, withControlLines);
}

bool RedecodeMessageText(MessageText& m, bool withControlLines) {
  try {
    ApplyBody(m, DecodeMessageBody(m.rawText, withControlLines));
  } catch (const std::bad_alloc&) {
    FreeLineTable(m);
    return false;
  }
  return true;
}

std::string HeaderFieldText(const MessageText& m, const std::string& field) {
  if (m.charsetByKludge) return platform::DecodeToUtf8(field, m.charset);
  return platform::DecodeFieldToUtf8(field);
}

void WriteBackPointers(AreaSession& session) {
  if (gConfig.cfg.savePointersMode == kAskNever) return;
  ui_open_window(0, 0, 2, 32, 0 | ExplodeStyle(), Colours().windowColour(),
                 Colours().windowColour(), kCentreBoth);
  ui_print_centred("Saving Message Read Pointers");
  ui_flush();
  // Only marks stored change the packet: closing it puts them back.
  if (StoreChangedWords(session, session.fti)) session.packet->pointersWritten = true;
  ui_close_window();
}

bool IsUserName(const InfHeader& inf, const std::string& name) {
  return EqualsNoCase(name, inf.loginName.str()) || EqualsNoCase(name, inf.aliasName.str()) ||
         EqualsNoCase(name, gConfig.cfg.anyName.str());
}
