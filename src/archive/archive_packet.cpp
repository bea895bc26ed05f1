#include "archive/archive_packet.h"

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "archive/archive_pack.h"
#include "archive/archive_store.h"
#include "archive/archive_text.h"
#include "packet/area_list.h"
#include "packet/fti_format.h"
#include "packet/packet_formats.h"
#include "packet/packet_state.h"
#include "platform/files.h"
#include "platform/text.h"
#include "reader/area_headers.h"
#include "reply/reply_index.h"

namespace {

// A text longer than this is archived cut: a packet's length fields are
// outside input, and the archive's memory stays bounded.
constexpr int32_t kMaxArchivedText = 1024 * 1024;
// How many messages go by between two progress calls.
constexpr int64_t kProgressStep = 250;

std::string PacketDate(const std::string& packetPath) {
  std::vector<platform::DirEntry> found = packetPath.empty()
                                              ? std::vector<platform::DirEntry>{}
                                              : platform::SearchDirectory(packetPath);
  int64_t t = found.empty() ? static_cast<int64_t>(std::time(nullptr)) : found[0].mtime;
  return SortableDateOf(t);
}

struct Counter {
  const ArchiveProgress& progress;
  int64_t total = 0;
  int64_t done = 0;
  void Step() {
    ++done;
    if (progress && (done % kProgressStep == 0 || done == total)) progress(done, total);
  }
};

// The text of a header from the open DAT file; false when the file does not
// hold it.
bool ReadText(std::FILE* dat, const FtiRecord& h, std::string* text) {
  text->clear();
  if (h.textLength <= 0) return h.textLength == 0;
  if (h.textOffset < 0) return false;
  // Straight from the file: the texts are read in the order of their dates,
  // not of their places, and a buffer would be filled for nothing.
  text->resize(static_cast<size_t>(std::min(h.textLength, kMaxArchivedText)));
  text->resize(platform::ReadAt(dat, h.textOffset, text->data(), text->size()));
  return !text->empty();
}

// A header of the packet, as small as it can be: the packet's messages are
// put in in the order of their dates, so that the ids (ArchiveKeyOf) grow
// through the transaction. The full-text index then appends to one
// segment, and the messages table fills its pages in order.
struct Placed {
  int64_t key;
  int64_t headerOffset;
  uint16_t area;  // index into the packet's areas
};

// A message of the packet on its way to the database: read (a header the
// FTI file holds), and whether its header or text was not all there.
struct QueuedMessage {
  ArchivedMessage message;
  bool read = false;
  bool unreadable = false;
};

// The messages read ahead of the database, a few at a time: at most
// kQueued, and no more text than kQueuedBytes (one message always fits),
// so that memory stays bounded whatever the texts' lengths.
class MessageQueue {
 public:
  static constexpr size_t kQueued = 64;
  static constexpr size_t kQueuedBytes = 4 * 1024 * 1024;

  // False when the database side stopped taking messages.
  bool Push(QueuedMessage item) {
    const size_t size = SizeOf(item);
    std::unique_lock<std::mutex> lock(mutex_);
    roomy_.wait(lock, [&] {
      return stopped_ || items_.empty() ||
             (items_.size() < kQueued && bytes_ + size <= kQueuedBytes);
    });
    if (stopped_) return false;
    bytes_ += size;
    items_.push_back(std::move(item));
    ready_.notify_one();
    return true;
  }
  void Finish() {
    std::lock_guard<std::mutex> lock(mutex_);
    finished_ = true;
    ready_.notify_one();
  }
  // False once every message was taken.
  bool Pop(QueuedMessage* item) {
    std::unique_lock<std::mutex> lock(mutex_);
    ready_.wait(lock, [&] { return finished_ || !items_.empty(); });
    if (items_.empty()) return false;
    *item = std::move(items_.front());
    items_.pop_front();
    bytes_ -= SizeOf(*item);
    roomy_.notify_one();
    return true;
  }
  void Stop() {
    std::lock_guard<std::mutex> lock(mutex_);
    stopped_ = true;
    roomy_.notify_one();
  }

 private:
  static size_t SizeOf(const QueuedMessage& item) {
    const ArchivedMessage& m = item.message;
    return m.body.size() + m.kludges.size() + (m.packedBody ? m.packedBody->size() : 0);
  }
  std::mutex mutex_;
  std::condition_variable ready_, roomy_;
  std::deque<QueuedMessage> items_;
  size_t bytes_ = 0;
  bool finished_ = false, stopped_ = false;
};

// Reads the placed messages in their order into the queue: header, text,
// the text decoded and packed.
void ReadMessages(const LeavingPacket& packet, const std::vector<Placed>& placed, std::FILE* fti,
                  std::FILE* dat, const std::string& fallbackDate, MessageQueue& queue) {
  const std::vector<AreaNode>& areas = *packet.areas;
  std::string bytes;
  uint8_t record[kFtiRecordSize];
  FtiRecord h;
  for (const Placed& p : placed) {
    QueuedMessage item;
    ArchivedMessage& m = item.message;
    if (platform::ReadAt(fti, p.headerOffset, record, sizeof record) != sizeof record) {
      item.unreadable = true;
    } else {
      DecodeFtiRecord(record, &h);
      const AreaNode& area = areas[p.area];
      m.board = packet.boardName;
      m.area = area.areaNumber;
      m.tag = ArchiveFieldText(area.echoTag);
      m.title = ArchiveFieldText(area.title);
      item.unreadable = !ReadText(dat, h, &bytes);
      ArchiveText text = DecodeArchiveText(bytes);
      m.number = h.msgNum;
      m.from = ArchiveFieldText(h.from.str());
      m.to = ArchiveFieldText(h.to.str());
      m.subject = ArchiveFieldText(h.subject.str());
      m.date = ArchiveFieldText(h.date.str());
      m.sortDate = SortableDate(h.date.str(), fallbackDate);
      m.attributes = h.attributes;
      m.body = std::move(text.body);
      m.kludges = std::move(text.kludges);
      std::string packed;
      PackArchiveText(m.body, &packed);
      m.packedBody = std::move(packed);
      item.read = true;
    }
    if (!queue.Push(std::move(item))) break;
  }
  queue.Finish();
}

void AddAreas(ArchiveWriter& w, const LeavingPacket& packet, const std::string& fallbackDate,
              Counter& counter, PacketArchiving& result) {
  std::FILE* fti = platform::OpenNoFollow(packet.ftiPath, "rb");
  std::FILE* dat = platform::OpenNoFollow(packet.datPath, "rb");
  if (!fti || !dat) {
    result.unreadable += counter.total;
    if (fti) std::fclose(fti);
    if (dat) std::fclose(dat);
    return;
  }
  std::vector<Placed> placed;
  placed.reserve(static_cast<size_t>(counter.total));
  FtiRecord h;
  const std::vector<AreaNode>& areas = *packet.areas;
  for (size_t a = 0; a < areas.size(); ++a) {
    const AreaNode& area = areas[a];
    AreaHeaders headers(fti, area.ftiOffset, area.totalMessages);
    int64_t at = area.ftiOffset;
    size_t seen = 0;
    while (const uint8_t* record = headers.Next()) {
      DecodeFtiRecord(record, &h);
      placed.push_back(
          {ArchiveKeyOf(SortableDate(h.date.str(), fallbackDate)), at, static_cast<uint16_t>(a)});
      at += static_cast<int64_t>(kFtiRecordSize);
      ++seen;
    }
    // Headers the FTI file ends before are counted as done all the same.
    for (; seen < area.totalMessages; ++seen) {
      ++result.unreadable;
      counter.Step();
    }
  }
  // Messages of one second in the order of their headers. A sort in place:
  // a stable one would want a second list as long as this one.
  std::sort(placed.begin(), placed.end(), [](const Placed& x, const Placed& y) {
    return x.key != y.key ? x.key < y.key : x.headerOffset < y.headerOffset;
  });

  // The texts are read, decoded and packed on a thread of their own while
  // this one puts the messages in: the database is what archiving waits
  // for.
  MessageQueue queue;
  std::thread reader([&] { ReadMessages(packet, placed, fti, dat, fallbackDate, queue); });
  QueuedMessage item;
  while (queue.Pop(&item)) {
    if (item.unreadable) ++result.unreadable;
    if (item.read) {
      if (w.Add(item.message) == AddResult::kFailed) {
        queue.Stop();
        break;
      }
    }
    counter.Step();
  }
  reader.join();
  std::fclose(fti);
  std::fclose(dat);
}

struct WaitingReply {
  ArchivedMessage message;
  std::string fileName;
};

// The board's replies and netmails in its reply folder.
std::vector<WaitingReply> WaitingReplies(const LeavingPacket& packet) {
  std::vector<WaitingReply> found;
  for (ReplyKind kind : {ReplyKind::kReply, ReplyKind::kNetmail}) {
    const IndexLayout& layout = LayoutOf(kind);
    std::string path = IndexPath(*packet.session, kind);
    if (!platform::IsRegularFile(path)) continue;
    VisitIndexRecords(path, layout, [&](int64_t, const std::string& record) {
      const uint8_t* bytes = reinterpret_cast<const uint8_t*>(record.data());
      WaitingReply r;
      ArchivedMessage& m = r.message;
      m.board = packet.boardName;
      uint32_t written = 0;
      std::string tag;
      if (kind == ReplyKind::kReply) {
        UpiRecord u;
        DecodeUpiRecord(bytes, &u);
        m.kind = ArchivedKind::kReply;
        m.from = ArchiveFieldText(u.from.str());
        m.to = ArchiveFieldText(u.to.str());
        m.subject = ArchiveFieldText(u.subject.str());
        tag = u.echoTag.str();
        written = u.written;
        r.fileName = u.fileName.str();
      } else {
        NetRecord n;
        DecodeNetRecord(bytes, &n);
        m.kind = ArchivedKind::kNetmail;
        m.from = ArchiveFieldText(n.fromUserName.str());
        m.to = ArchiveFieldText(n.toUserName.str());
        m.subject = ArchiveFieldText(n.subject.str());
        tag = n.echoTag.str();
        m.attributes = n.attribute;
        written = n.written;
        r.fileName = n.fileName.str();
      }
      m.tag = ArchiveFieldText(tag);
      m.date = DateStamp(written);
      m.sortDate = SortableDateOf(written);
      // The area is the one of the packet with that tag; a reply names its
      // area by its tag only.
      for (const AreaNode& area : *packet.areas) {
        if (EqualsNoCase(area.echoTag, tag)) {
          m.area = area.areaNumber;
          m.title = ArchiveFieldText(area.title);
        }
      }
      found.push_back(std::move(r));
    });
  }
  return found;
}

}  // namespace

PacketArchiving ArchiveLeavingPacketFiles(const ArchiveDb& db, const LeavingPacket& packet,
                                          const ArchiveProgress& progress) {
  PacketArchiving result;
  std::vector<WaitingReply> replies;
  if (packet.repliesPacked && packet.session) replies = WaitingReplies(packet);
  Counter counter{progress};
  if (!packet.packetFile.empty()) {
    for (const AreaNode& area : *packet.areas) counter.total += area.totalMessages;
  }
  counter.total += static_cast<int64_t>(replies.size());

  ArchiveWriter w(db);
  std::string packetDate = PacketDate(packet.packetFile.empty() ? "" : packet.packetPath);
  std::string name = packet.packetFile.empty() ? packet.boardName + ".NEW" : packet.packetFile;
  if (w.Begin({packet.boardName, name, packetDate}) != DbStatus::kOk) {
    result.status = w.status();
    return result;
  }
  if (!packet.packetFile.empty()) AddAreas(w, packet, packetDate, counter, result);
  std::string bytes;
  for (WaitingReply& r : replies) {
    if (w.status() != DbStatus::kOk) break;
    std::string path = ReplyTextPath(*packet.session, r.fileName);
    bytes.clear();
    if (path.empty() || !platform::ReadWholeFile(path, &bytes)) ++result.unreadable;
    if (bytes.size() > static_cast<size_t>(kMaxArchivedText)) bytes.resize(kMaxArchivedText);
    ArchiveText text = DecodeArchiveText(bytes);
    r.message.body = std::move(text.body);
    r.message.kludges = std::move(text.kludges);
    w.Add(r.message);
    counter.Step();
  }
  result.status = w.Commit();
  result.added = w.added();
  result.updated = w.updated();
  return result;
}

PacketArchiving ArchiveUnpackedPacket(const ArchiveDb& db, const std::string& directory,
                                      const std::string& boardName, const std::string& packetFile,
                                      const std::string& packetPath,
                                      const ArchiveProgress& progress) {
  PacketArchiving result;
  std::string base = directory + boardName;
  std::FILE* inf = platform::OpenNoFollow(platform::ResolveCase(base + ".INF"), "rb");
  uint8_t header[kInfHeaderSize];
  if (!inf || std::fread(header, 1, sizeof header, inf) != sizeof header) {
    if (inf) std::fclose(inf);
    result.status = DbStatus::kFailed;
    return result;
  }
  std::vector<AreaNode> areas;
  bool loaded = LoadAreaList(inf, platform::ResolveCase(base + ".MIX"), &areas);
  if (!loaded) {
    result.status = DbStatus::kFailed;
    return result;
  }
  LeavingPacket packet;
  packet.boardName = boardName;
  packet.packetFile = packetFile;
  packet.packetPath = packetPath;
  packet.ftiPath = platform::ResolveCase(base + ".FTI");
  packet.datPath = platform::ResolveCase(base + ".DAT");
  packet.areas = &areas;
  return ArchiveLeavingPacketFiles(db, packet, progress);
}
